#pragma once

#include "letters/Alphabet.h"
#include "teaching/Evaluation.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;


// The 33 by 33 confusion counts as a heat map: rows the right letter,
// columns the answer, labelled with letters. A click on a cell reports it.
class TConfusionMap : public QWidget {
    Q_OBJECT

public:
    explicit TConfusionMap(QWidget *parent = nullptr);
    void SetCounts(const std::array<std::array<int, LetterCount>, LetterCount> &confusion);
    QSize sizeHint() const override;
    // The cell (right, answer) at a point of the widget; (0, 0) outside the table.
    std::pair<int, int> CellAt(QPoint point) const;
    // The centre of cell (right, answer).
    QPoint CellCentre(int right, int answer) const;

signals:
    void cellClicked(int right, int answer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::array<std::array<int, LetterCount>, LetterCount> counts_{};
    int most_ = 0;
    std::pair<int, int> selected_{0, 0};
};

// The window of a folder's test: its accuracy, the confusion table, and the
// files of the chosen cell; choosing a file asks for it to be opened.
class TConfusionView : public QWidget {
    Q_OBJECT

public:
    explicit TConfusionView(QWidget *parent = nullptr);
    void SetEvaluation(const QString &folder, const TEvaluation &evaluation);
    // Lists the files of cell (right, answer), as a click on it does.
    void ChooseCell(int right, int answer);

    TConfusionMap *Map() const { return map_; }
    QListWidget *Files() const { return files_; }
    QString Summary() const;
    // Says that the test shown was of a network that has since been replaced.
    void MarkOfAnotherNetwork();

signals:
    // A file of the list was chosen (double click or Enter).
    void sampleChosen(const QString &path);

private:
    TEvaluation evaluation_;
    QLabel *summary_;
    TConfusionMap *map_;
    QLabel *cellTitle_;
    QListWidget *files_;
};
