#pragma once

#include "lessons/HandArithmetic.h"
#include "lessons/TeachingStep.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class TNetworkView;
class TStepView;
class TViewsHost;
class TWeightsExport;
class TWhyView;

// The lessons in the views window: "Почему эта буква?" (the maps that make
// the answer for the window's glyph), "Шаг обучения" with the undo of every
// step taken on the network since stepping began, and the export of the
// weights. The views controller hands it the
// window when it is made and asks it to refresh with the other pages.
class TLessonsController : public QObject {
public:
    // openView shows the views window, making it when first asked, and gives
    // it; refreshSoon asks for the open view to be refreshed.
    TLessonsController(TViewsHost &host, std::function<TNetworkView &()> openView, std::function<void()> refreshSoon);
    ~TLessonsController() override;

    // Adds "Почему эта буква?" to viewMenu and "Шаг обучения", "Отменить шаг"
    // to netMenu, each before the given item (at the end for null).
    void InstallItems(QMenu &viewMenu, QAction *viewBefore, QMenu &netMenu, QAction *netBefore);
    // Adds the pages and the export button to view, once made.
    void Attach(TNetworkView &view);

    // Whether the page that explains the window's glyph is in sight: a new
    // glyph then needs a refresh.
    bool ExplainsGlyph() const;
    // Explains the window's glyph on its page when that page is in sight; the
    // network is given the glyph again for it, which changes no weight.
    void Refresh();
    // Another network took the place of the last, or a run taught it: no
    // step can be undone any more.
    void NetworkReplaced();

    // Handlers of the items and buttons.
    void ShowWhy();
    void TakeStep();
    void UndoStep();

    TWhyView *WhyView() const { return whyView_; }
    TStepView *StepView() const { return stepView_; }
    TWeightsExport *Export() const { return export_; }
    QAction *WhyItem() const { return whyItem_; }
    QAction *StepItem() const { return stepItem_; }
    QAction *UndoItem() const { return undoItem_; }
    bool HoldsStep() const { return !steps_.empty(); }
    // The undo of the page in sight in window: "Отменить шаг" on the step
    // page of the views window; null elsewhere.
    QAction *PageUndo(const QWidget *window) const;
    // The steps that can be undone, the last taken last.
    int Steps() const { return int(steps_.size()); }

private:
    void explain();
    // Lets the why page work its pixels out by hand from arithmetic.
    void showArithmetic(TWhyArithmetic arithmetic);
    void showStep(const QString &note);
    // Shows the views window at the page that member holds.
    void openAt(const int TLessonsController::*page);
    // "Шаг обучения" can be taken only when there is a network.
    void followNetwork();
    // Keeps step on top of those that can be undone.
    void keep(TTeachingStep step);
    // The most bytes of weights the steps keep for their undo: 32 steps of
    // the pixel network, far more of the whole-glyph one.
    static constexpr std::size_t StepBudget = std::size_t(256) << 20;

    TViewsHost &host_;
    std::function<TNetworkView &()> openView_;
    std::function<void()> refreshSoon_;
    TNetworkView *view_ = nullptr;
    TWhyView *whyView_ = nullptr;
    TStepView *stepView_ = nullptr;
    TWeightsExport *export_ = nullptr;
    int whyPage_ = -1;
    int stepPage_ = -1;
    QAction *whyItem_ = nullptr;
    QAction *stepItem_ = nullptr;
    QAction *undoItem_ = nullptr;
    // Each step keeps the weights before it; only the last keeps the
    // weights after it too, which are the next one's before.
    std::vector<TTeachingStep> steps_;
};
