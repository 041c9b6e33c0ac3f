#pragma once

#include <QWidget>

// A lowered (etched) line along one edge of the control's box: a line in the
// shadow colour with one in the highlight colour after it, the full length of
// that edge. Nothing else is drawn and it takes no input.
class TBevel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Edge edge READ edge WRITE setEdge)

public:
    enum Edge { BottomLine, RightLine };
    Q_ENUM(Edge)

    explicit TBevel(QWidget *parent = nullptr);

    Edge edge() const { return edge_; }
    void setEdge(Edge edge);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Edge edge_ = BottomLine;
};
