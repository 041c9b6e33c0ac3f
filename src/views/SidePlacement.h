#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Pixels between the main window's frame and a side window's.
constexpr int SideGap = 8;

// Where a side window opens, and where the main window goes to make room.
struct TSidePlace {
    QRect view;
    // The main window frame's top left, its old one when it stays.
    QPoint main;
};

// The one rule every side window (the views, the folder check, robustness,
// samples, the guide, a collection round) opens by, on a screen's free area
// beside the main window's frame main. It opens at the place remembered for
// this screen size, else at size to the main window's right; always wholly
// on the screen. A place over the main window moves the main window aside
// when both fit side by side (a remembered place that allows no such
// arrangement gives way to a fresh one); when they cannot, the side window narrows
// to the room left at the screen's left edge and the main window goes to the
// right edge, so that a side window that can be that narrow (the views on a
// 1024-pixel screen) covers none of it. One that cannot, or a room under 220
// pixels, narrows to whole (the narrowest that shows a scrolling window's
// content whole), narrowest or 220 and covers only the main window's left
// part, never its "Действия" column. While other side windows
// are open the main window stays where they left it, and the new one takes
// the side with more room, narrowed likewise. A place all but that of a window in
// open (their top left corners less than 24 pixels apart) is moved on, so
// that no window hides another.
TSidePlace SidePlace(const QRect &screen, const QRect &main, const QSize &size, int narrowest, const QRect &remembered,
                     const QList<QRect> &open, int whole = 0);

// The settings key a side window's place is remembered under on a screen of
// that size: a place chosen on a large monitor is not the one for a projector.
QString SidePlaceKey(const QString &window, const QSize &screen);

// Places side (not yet shown) by SidePlace beside main at size, the main
// window moving when the rule says so, and from then on remembers where side
// is moved or resized to, under its object name and the screen's size.
// whole: the narrowest side shows its content at without scrolling, when
// it can be narrower (the views, whose pages scroll); 0 when its minimum is
// that width. A window whose minimum is wider than the room beside the main
// window on this screen, where that room is of use, is given a scroll area
// round its content, once, so that it narrows to the room.
void PlaceSideWindow(QWidget &main, QWidget &side, const QSize &size, int whole = 0);

// The width left for a side window's own area (its frame apart) beside
// main's frame on main's screen.
int SideRoom(const QWidget &main);

// Shows window, restored when minimised, raised and active.
void BringForward(QWidget &window);
