/*
 * Offers the scales for the next start and, each time the menu is about to open, works out which
 * of them the main window would fit the screen at. Choose stores the scale through settings_ and
 * showChosen reads it back, so the check mark and the note follow the stored value, while running_
 * keeps what the environment gave at construction. Items and Scales are paired by index, and the
 * loops stop at the shorter of the two.
 */
#include "views/ScaleMenu.h"

#include "app/Scale.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>

TScaleMenu::TScaleMenu(QMainWindow &window, QMenu &menu, const QList<QAction *> &items, QAction &note)
    : QObject(&window), window_(window), items_(items), note_(note),
      running_(ScaleOfFactor(qgetenv("QT_SCALE_FACTOR")))
{
    // The group is exclusive by default, so checking one scale clears the others.
    auto *group = new QActionGroup(this);
    for (int i = 0; i < items_.size() && i < int(Scales.size()); ++i) {
        group->addAction(items_[i]);
        const int percent = Scales[std::size_t(i)];
        connect(items_[i], &QAction::triggered, this, [this, percent] { Choose(percent); });
    }
    connect(&menu, &QMenu::aboutToShow, this, &TScaleMenu::MarkFits);
    showChosen();
}

void TScaleMenu::Choose(int percent)
{
    settings_.SetScale(percent);
    showChosen();
    // Choosing the running scale again needs no restart, so no message is shown.
    if (percent != running_)
        window_.statusBar()->showMessage(
            QCoreApplication::translate("ScaleMenu", "Масштаб %1 % будет применён при следующем запуске программы.").arg(percent), 10000);
}

void TScaleMenu::showChosen()
{
    const int chosen = settings_.Scale();
    for (int i = 0; i < items_.size() && i < int(Scales.size()); ++i)
        items_[i]->setChecked(Scales[std::size_t(i)] == chosen);
    note_.setText(chosen == running_ ? QCoreApplication::translate("ScaleMenu", "Новый масштаб — со следующего запуска")
                                     : QCoreApplication::translate("ScaleMenu", "Масштаб %1 % — со следующего запуска").arg(chosen));
}

void TScaleMenu::MarkFits()
{
    const QScreen *screen = window_.screen();
    if (!screen)
        return;
    // Both in the screen's own pixels: the window's size at 100 % does not
    // change with the scale it runs at.
    const QSize free = screen->availableGeometry().size() * screen->devicePixelRatio();
    const QSize main = window_.frameGeometry().size();
    for (int i = 0; i < items_.size() && i < int(Scales.size()); ++i) {
        const int percent = Scales[std::size_t(i)];
        const bool fits = ScaleFits(main, free, percent);
        // The chosen scale stays enabled even when it does not fit, though its text still says so.
        // With 100 % checked and 150 % too large, only 150 % is disabled.
        items_[i]->setEnabled(fits || items_[i]->isChecked());
        items_[i]->setText(fits ? QStringLiteral("%1 %").arg(percent)
                                : QCoreApplication::translate("ScaleMenu", "%1 % — окно не поместится на этом экране").arg(percent));
    }
}
