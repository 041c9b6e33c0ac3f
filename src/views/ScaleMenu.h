#pragma once

#include "app/Settings.h"

#include <QList>
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

// "Вид" → "Масштаб": one checkable item per scale of Scales, in their order,
// and a note that a new scale applies from the next start, when the program
// is laid out afresh. A scale at which the main window would not fit its
// screen is offered disabled, with a note saying so.
class TScaleMenu : public QObject {
public:
    TScaleMenu(QMainWindow &window, QMenu &menu, const QList<QAction *> &items, QAction &note);

    // The scale the program runs at, as QT_SCALE_FACTOR set it.
    int Running() const { return running_; }
    // Chooses the scale of the next start.
    void Choose(int percent);
    // Marks the scales at which the main window would not fit its screen.
    void MarkFits();

private:
    void showChosen();

    QMainWindow &window_;
    QList<QAction *> items_;
    QAction &note_;
    TSettings settings_;
    int running_;
};
