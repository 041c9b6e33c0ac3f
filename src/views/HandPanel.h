#pragma once

#include "lessons/HandArithmetic.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <vector>

class QLabel;

// The panel beside a page's maps that works out a pixel by hand: the pixel
// under the mouse, or the one last clicked, which stays until another pixel
// is clicked so that a class can read it off a projector's screen.
class THandPanel : public QFrame {
public:
    // The calculation of pixel (0..) of map (the page's map number); for
    // pixel -1, what the panel says before a pixel is pointed at.
    using TSource = std::function<THandCalculation(int map, int pixel)>;

    explicit THandPanel(QWidget *parent = nullptr);
    // Under a page's maps instead of beside them: as wide as the page, its
    // lines wrapped to it, rather than of the fixed width beside them.
    void FillWidth();
    // Works pixels out with source from now on (null: nothing to work out);
    // the pixel kept by a click is worked out afresh.
    void SetSource(TSource source);
    // Follows the mouse over tile, map map of the page: valueAt gives the
    // pixel under a point of tile (-1 for none), outline marks the pixel
    // worked out (-1 for none). A tile destroyed is forgotten.
    void Watch(QWidget *tile, int map, std::function<int(const QPoint &)> valueAt, std::function<void(int)> outline);
    // Whether pixel p is the same place on every map watched (the whole-glyph
    // kind's why page): the pixel worked out is then outlined on all of them.
    void SetSamePlaces(bool same);
    // What the mouse does over map's pixel: a hover shows it unless a
    // click keeps another; a click keeps it.
    void Point(int map, int pixel, bool click);
    // The calculation shown, heading first.
    QString Text() const;
    // The map and pixel a click keeps, -1 for none.
    int KeptMap() const { return keptMap_; }
    int KeptPixel() const { return keptPixel_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Watched {
        QPointer<QWidget> tile;
        int map = 0;
        std::function<int(const QPoint &)> valueAt;
        std::function<void(int)> outline;
    };
    void showCalculation(int map, int pixel);
    void showHint();
    Watched *find(const QObject *tile);
    // Outlines on every map watched the pixel of map worked out (-1: none).
    void outline(int map, int pixel);

    QLabel *label_;
    TSource source_;
    std::vector<Watched> watched_;
    THandCalculation shown_;
    int keptMap_ = -1;
    int keptPixel_ = -1;
    bool samePlaces_ = false;
};
