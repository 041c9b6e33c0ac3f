/*
 * Runs the lessons on the network held by the host's session: it explains the answer for the
 * window's glyph, takes single teaching steps and takes them back. The menu items exist only after
 * InstallItems and the two pages only after Attach, so the methods that can run before either
 * check their pointers. TakeStep pushes onto a stack of steps that UndoStep pops, and both then
 * tell the session through NetworkStepped and redraw the page through showStep. The stack is good
 * only while nothing else changes the weights, so NetworkReplaced and a failure half-way through a
 * change empty it.
 */
#include "views/LessonsController.h"
#include "glyph/GlyphInputs.h"

#include "lessons/DeepMaps.h"
#include "lessons/Explanation.h"
#include "lessons/HandArithmetic.h"
#include "lessons/LessonMaps.h"
#include "lessons/NetworkMaps.h"
#include "network/DeepNetwork.h"
#include "network/PixelNetwork.h"
#include "platform/Exception.h"
#include "platform/widgets/ErrorBox.h"
#include "views/HandPanel.h"
#include "views/LessonViews.h"
#include "views/GuessField.h"
#include "views/NetworkView.h"
#include "views/ViewsHost.h"
#include "views/WeightsExport.h"

#include <QCoreApplication>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <cstring>
#include <memory>

namespace {

// One neuron's share of the flat weight vector: a weight for each glyph pixel.
constexpr std::size_t Row = GlyphPixels;

// Cuts one neuron's weights out of the flat vector. Neurons count from 1, so neuron 3 takes the
// values from 2 * Row up to, but not including, 3 * Row; a neuron outside the vector gives an
// empty result.
std::vector<double> neuronWeights(const std::vector<double> &all, int neuron)
{
    // For neuron 0 the unsigned product wraps round, which has no effect because the test of
    // neuron below comes first.
    const std::size_t first = std::size_t(neuron - 1) * Row;
    if (neuron < 1 || first + Row > all.size())
        return {};
    return std::vector<double>(all.begin() + std::ptrdiff_t(first), all.begin() + std::ptrdiff_t(first + Row));
}

// Compares bytes, not values: a NaN weight equals itself here, and 0.0 differs from -0.0, both
// unlike ==.
bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

TLessonsController::TLessonsController(TViewsHost &host, std::function<TNetworkView &()> openView,
                                       std::function<void()> refreshSoon)
    : host_(host), openView_(std::move(openView)), refreshSoon_(std::move(refreshSoon))
{
}

TLessonsController::~TLessonsController() = default;

void TLessonsController::InstallItems(QMenu &viewMenu, QAction *viewBefore, QMenu &netMenu, QAction *netBefore)
{
    whyItem_ = new QAction(QCoreApplication::translate("Lessons", "Почему эта буква?"), &viewMenu);
    whyItem_->setObjectName(QStringLiteral("WhyItem"));
    viewMenu.insertAction(viewBefore, whyItem_);
    stepItem_ = new QAction(QCoreApplication::translate("Lessons", "Шаг обучения"), &netMenu);
    stepItem_->setObjectName(QStringLiteral("StepItem"));
    undoItem_ = new QAction(QCoreApplication::translate("Lessons", "Отменить шаг"), &netMenu);
    undoItem_->setObjectName(QStringLiteral("UndoStepItem"));
    undoItem_->setEnabled(false);
    netMenu.insertSeparator(netBefore);
    netMenu.insertActions(netBefore, {stepItem_, undoItem_});
    connect(whyItem_, &QAction::triggered, this, [this] { Guard([this] { ShowWhy(); }); });
    connect(stepItem_, &QAction::triggered, this, [this] { Guard([this] { TakeStep(); }); });
    connect(undoItem_, &QAction::triggered, this, [this] { Guard([this] { UndoStep(); }); });
    // A step needs a network: the item follows whether there is one, and a
    // run's teaching ends what can be undone.
    TLessonSession &session = host_.Session();
    auto follow = [this] { followNetwork(); };
    connect(&session, &TLessonSession::networkReplaced, this, follow);
    connect(&session, &TLessonSession::passStarted, this, [this] { NetworkReplaced(); });
    // The signals tell only of later changes, so the state of now is taken up by hand.
    follow();
}

void TLessonsController::Attach(TNetworkView &view)
{
    view_ = &view;
    // Made without a parent; the scroll area that AddPage puts around each page takes it over.
    whyView_ = new TWhyView;
    stepView_ = new TStepView;
    whyPage_ = view.AddPage(whyView_, QCoreApplication::translate("Lessons", "Почему?"));
    stepPage_ = view.AddPage(stepView_, QCoreApplication::translate("Lessons", "Шаг"));
    // Reads the session whenever it is called, so a network that has replaced another is the one
    // exported.
    export_ = new TWeightsExport(&view, [this] {
        TLetterNetwork &network = host_.Session().Network();
        return std::pair(network.Kind(), network.Exists() ? network.AllWeights() : std::vector<double>());
    });
    // The class of the letter with the greatest output, or 0 when there is no network or nothing
    // ranked.
    export_->Highlighted = [this] {
        TLetterNetwork &network = host_.Session().Network();
        if (!network.Exists())
            return 0;
        const std::vector<std::pair<int, double>> ranked = RankedOutputs(network.State().letterOutputs);
        return ranked.empty() ? 0 : ranked.front().first;
    };
    view.AddMapsTool(export_->Button());
    connect(stepView_->StepButton(), &QPushButton::clicked, this, [this] { Guard([this] { TakeStep(); }); });
    connect(stepView_->UndoButton(), &QPushButton::clicked, this, [this] { Guard([this] { UndoStep(); }); });
    connect(whyView_->Against(), &QComboBox::currentIndexChanged, this, [this] { Guard([this] { Refresh(); }); });
    connect(view.Pages(), &QTabWidget::currentChanged, this, [this](int page) {
        if (page == whyPage_)
            refreshSoon_();
    });
    // The stack may already hold a step: the first one taken from the menu is kept before the
    // window is made.
    showStep(QString());
    followNetwork();
}

bool TLessonsController::ExplainsGlyph() const
{
    return view_ && view_->isVisible() && view_->Pages()->currentIndex() == whyPage_;
}

void TLessonsController::Refresh()
{
    if (ExplainsGlyph())
        explain();
}

// Fills the why page from the glyph and the network as they are now. Each way out leaves either
// maps or a sentence there, so the page doesn't go on showing an earlier answer.
void TLessonsController::explain()
{
    TLetterNetwork &network = host_.Session().Network();
    const TBitmap *glyph = host_.Glyph();
    if (!network.Exists()) {
        whyView_->SetMessage(QCoreApplication::translate("Lessons", "Сети нет: создайте её кнопкой «Создать сеть» или загрузите из файла."));
        return;
    }
    if (!glyph) {
        whyView_->SetMessage(QCoreApplication::translate("Lessons", "В окне нет точечного рисунка: объяснять нечего."));
        return;
    }
    try {
        // State and the layers read below must belong to this glyph, not to whatever was
        // recognised last.
        network.Recognize(*glyph);
    } catch (const Exception &error) {
        whyView_->SetMessage(QCoreApplication::translate("Lessons", "Сеть не может прочитать этот рисунок: %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    const TNetworkState state = network.State();
    // The single layer's answer is explained exactly, pixel by pixel; the
    // deep network's only estimated.
    if (const auto *deep = dynamic_cast<const TDeepNetwork *>(&network)) {
        // With nothing chosen in the box, currentData is invalid and toInt gives 0, which asks for
        // the next best letter.
        const TDeepReasons reasons = ExplainDeepAnswer(deep->Net(), deep->Net().Last(), whyView_->Against()->currentData().toInt());
        if (!reasons.known)
            whyView_->SetMessage(QCoreApplication::translate("Lessons", "Выходы сети не вычисляются: в весах есть не числа."));
        else
            whyView_->SetWhy(DeepWhyMaps(reasons, state.inputs), TNetKind::Deep);
        // An empty arithmetic takes the place of the one an earlier explanation of another kind of
        // network may have left.
        whyView_->Hand()->SetSource([](int map, int pixel) { return WhyCalculation(TWhyArithmetic(), map, pixel); });
        return;
    }
    const TReasons reasons = ExplainAnswer(state, *glyph, whyView_->Against()->currentData().toInt());
    if (!reasons.known) {
        whyView_->SetMessage(QCoreApplication::translate("Lessons", "Выходы сети не вычисляются: в весах есть не числа."));
        return;
    }
    if (reasons.kind == TNetKind::Whole) {
        whyView_->SetWhy(WhyMaps(reasons, state.inputs), reasons.kind);
        showArithmetic(WhyArithmetic(reasons, state));
        return;
    }
    std::vector<double> weights = network.AllWeights();
    whyView_->SetWhy(WhyMaps(reasons, GlyphInk(*glyph), neuronWeights(weights, reasons.winner.neuron),
                             neuronWeights(weights, reasons.runnerUp.neuron)),
                     reasons.kind);
    // Filled from neuron 1 on, so neuron n's input is at n - 1; stays empty if the network is not
    // a TPixelNetwork.
    std::vector<double> inputs;
    if (auto *pixel = dynamic_cast<TPixelNetwork *>(&network))
        for (int n = 1; n <= TNet::Size; ++n)
            inputs.push_back(pixel->Net().Input(n));
    // The weights are moved out only here, after the maps above have been cut from them.
    showArithmetic(WhyArithmetic(reasons, state, std::move(weights), std::move(inputs)));
}

// The source holds the arithmetic through a shared pointer, so copying the function does not copy
// the numbers, and they live as long as the last copy.
void TLessonsController::showArithmetic(TWhyArithmetic arithmetic)
{
    whyView_->Hand()->SetSource([held = std::make_shared<const TWhyArithmetic>(std::move(arithmetic))](int map, int pixel) {
        return WhyCalculation(*held, map, pixel);
    });
}

// Takes the member, not its value: before the window is made the index is still -1, and an
// argument read at the call would stay so.
void TLessonsController::openAt(const int TLessonsController::*page)
{
    // Made when first asked for, the window has its pages only from then on.
    TNetworkView &view = openView_();
    view.ShowPage(this->*page);
}

void TLessonsController::ShowWhy()
{
    openAt(&TLessonsController::whyPage_);
    // ShowPage raises currentChanged only if the page really turns, so with the page already open
    // nothing else would explain the glyph.
    explain();
}

void TLessonsController::TakeStep()
{
    TLetterNetwork &network = host_.Session().Network();
    const TBitmap *glyph = host_.Glyph();
    if (!glyph)
        throw Exception(QCoreApplication::translate("Lessons", "Шаг обучения: в окне нет точечного рисунка.").toStdString());
    // Kept to tell a refusal from a failure half-way, in the catch below.
    const std::vector<double> before = network.Exists() ? network.AllWeights() : std::vector<double>();
    TTeachingStep step;
    try {
        step = TakeTeachingStep(network, *glyph, host_.Session().RightAnswer());
    } catch (...) {
        // A refusal changes nothing; a failure half-way may have changed
        // weights, and then no step can be taken back.
        if (network.Exists() && !sameBits(before, network.AllWeights())) {
            steps_.clear();
            host_.Session().NetworkStepped(false);
            showStep(QString());
        }
        throw;
    }
    // With no window yet there is no field to read, and the step goes without a guess.
    if (stepView_) {
        step.guess = stepView_->GuessField()->Guess();
        stepView_->GuessField()->Clear();
    }
    // Kept before openAt, so that a window made there already finds the step.
    keep(std::move(step));
    host_.Session().NetworkStepped(false);
    openAt(&TLessonsController::stepPage_);
    // Needed when the window was there before, since Attach does not run again.
    showStep(QString());
    refreshSoon_();
}

QAction *TLessonsController::PageUndo(const QWidget *window) const
{
    if (view_ && window == view_ && view_->Pages()->currentIndex() == stepPage_)
        return undoItem_;
    return nullptr;
}

void TLessonsController::followNetwork()
{
    const bool exists = host_.Session().Network().Exists();
    if (stepItem_)
        stepItem_->setEnabled(exists);
    if (stepView_)
        stepView_->StepButton()->setEnabled(exists);
}

// Pushes step and drops the oldest ones over the budget. Of three steps with w weights each, the
// first two count w and the last 2w, for its before and after; dropping the first frees w.
void TLessonsController::keep(TTeachingStep step)
{
    // The step before gave its weights after to this one as its before.
    if (!steps_.empty())
        steps_.back().weightsAfter.clear();
    steps_.push_back(std::move(step));
    // The oldest steps go once the weights kept pass the budget.
    std::size_t bytes = 0;
    for (const TTeachingStep &kept : steps_)
        bytes += (kept.weightsBefore.size() + kept.weightsAfter.size()) * sizeof(double);
    std::size_t first = 0;
    // The newest step stays even if it alone is over the budget, so the last step can be undone.
    while (bytes > StepBudget && first + 1 < steps_.size()) {
        bytes -= steps_[first].weightsBefore.size() * sizeof(double);
        ++first;
    }
    steps_.erase(steps_.begin(), steps_.begin() + qsizetype(first));
}

void TLessonsController::UndoStep()
{
    if (steps_.empty())
        throw Exception(QCoreApplication::translate("Lessons", "Отменять нечего: шага обучения не было.").toStdString());
    // Taken off the stack first; if the undo then fails, the weights match no step, and the rest
    // are dropped as well.
    TTeachingStep last = std::move(steps_.back());
    steps_.pop_back();
    try {
        UndoTeachingStep(host_.Session().Network(), last);
    } catch (...) {
        steps_.clear();
        showStep(QString());
        throw;
    }
    // The weights now held are those the step before left.
    if (!steps_.empty())
        steps_.back().weightsAfter = std::move(last.weightsBefore);
    host_.Session().NetworkStepped(true);
    showStep(steps_.empty() ? QCoreApplication::translate("Lessons", "Шаг отменён: веса снова те же, что были до него.")
                            : QCoreApplication::translate("Lessons", "Шаг отменён; отменить можно ещё шагов: %1.")
                                  .arg(steps_.size()));
    refreshSoon_();
}

// With no steps it returns at once and leaves the step page as it is, with any note on it.
void TLessonsController::NetworkReplaced()
{
    if (steps_.empty())
        return;
    steps_.clear();
    showStep(QString());
}

// Sets the undo item and the page from the stack, so it must follow each change of steps_. The
// pointer passed reaches into steps_ and ends with the next push or pop.
void TLessonsController::showStep(const QString &note)
{
    if (undoItem_)
        undoItem_->setEnabled(!steps_.empty());
    if (stepView_)
        stepView_->SetStep(steps_.empty() ? nullptr : &steps_.back(), note);
}
