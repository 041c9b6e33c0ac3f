#include "views/ViewsController.h"

#include "jobs/BackgroundJob.h"
#include "lessons/DeepMaps.h"
#include "lessons/TestFolder.h"
#include "lessons/WeightsPrint.h"
#include "network/DeepNetwork.h"
#include "network/NetworkCopy.h"
#include "network/PixelNet.h"
#include "platform/Exception.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/ErrorBox.h"
#include "teaching/Evaluation.h"
#include "views/ConfusionView.h"
#include "views/GuessField.h"
#include "views/HiddenUnitsView.h"
#include "views/LearningCurvesView.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/PaintController.h"
#include "views/PupilsWindow.h"
#include "views/RobustnessWindow.h"
#include "views/SamplesWindow.h"
#include "views/SidePlacement.h"
#include "views/ViewsHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>

TViewsController::TViewsController(TViewsHost &host)
    : QObject(&host.Window()), host_(host),
      lessons_(new TLessonsController(
          host,
          [this]() -> TNetworkView & {
              ShowNetworkView();
              return *networkView_;
          },
          [this] { NetworkChanged(); })),
      paint_(new TPaintController(
          host,
          [this]() -> TNetworkView & {
              ShowNetworkView();
              return *networkView_;
          },
          [this] { return TestFolder(); })),
      measure_([this] { presentWindowGlyph(); })
{
    lessons_->setParent(this);
    paint_->setParent(this);
    AskFolder = [this](const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(&host_.Window(), title, start);
    };
    const std::optional<QString> stored = settings_.TestFolder();
    measure_.SetTestFolder(stored ? *stored : DefaultTestFolder(HeldOutFolder(host.Session().Locations.ShippedSampleFolder())));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Guard([this] { refresh(); }); });
    // Everything the views show follows the lesson.
    TLessonSession &session = host.Session();
    connect(&session, &TLessonSession::networkReplaced, this, &TViewsController::NetworkReplaced);
    connect(&session, &TLessonSession::networkChanged, this, &TViewsController::NetworkChanged);
    connect(&session, &TLessonSession::glyphChanged, this, &TViewsController::GlyphChanged);
    connect(&session, &TLessonSession::passStarted, this, &TViewsController::PassStarted);
    connect(&session, &TLessonSession::sampleTaught, this,
            [this](const TTaught &taught, const QString &letter, const TRunProgress &) { SampleTaught(taught, letter); });
    connect(&session, &TLessonSession::passEnded, this, &TViewsController::PassEnded);
    // The views say what the window says of the answer it shows.
    connect(&session, &TLessonSession::answerChanged, this, [this] {
        if (networkView_)
            networkView_->SetAnswerNote(host_.Session().AnswerNote());
    });
}

TViewsController::~TViewsController()
{
    // Each reading still under way stops and is waited for here, before
    // the measure its end would go to is gone.
    qDeleteAll(findChildren<TBackgroundJob *>(Qt::FindDirectChildrenOnly));
}

QAction *TViewsController::PageUndo(const QWidget *window) const
{
    if (QAction *step = lessons_->PageUndo(window))
        return step;
    return paint_->PageUndo(window);
}

void TViewsController::SetTestFolder(const QString &folder)
{
    measure_.SetTestFolder(folder);
    settings_.SetTestFolder(measure_.TestFolder());
}

void TViewsController::ChooseTestFolder()
{
    const QString start = TestFolder().isEmpty() ? host_.Session().Locations.ShippedSampleFolder() : TestFolder();
    const QString folder = AskFolder(QCoreApplication::translate("TViewsController", "Папка для проверки после каждого прохода"), start);
    if (!folder.isEmpty())
        SetTestFolder(folder);
}

void TViewsController::ChooseAndTestOnFolder()
{
    const QString start = TestFolder().isEmpty() ? host_.Session().Locations.ShippedSampleFolder() : TestFolder();
    // One folder for both: the one checked now is the one tested after
    // each pass, and the next check starts from it.
    const QString folder = AskFolder(
        QCoreApplication::translate("TViewsController", "Проверить на папке (и проверять на ней после каждого прохода)"), start);
    if (folder.isEmpty())
        return;
    SetTestFolder(folder);
    TestOnFolder(folder);
}

void TViewsController::NetworkChanged()
{
    if (!networkView_ || !networkView_->isVisible() || timer_.isActive())
        return;
    const QScreen *screen = host_.Window().screen();
    const double rate = screen ? screen->refreshRate() : 60.0;
    const qint64 frame = qint64(1000 / std::max(1.0, rate));
    // A refresh may take at most a fortieth of the time: the views must not
    // slow a teaching run by more than a tenth, and the X server's share of
    // showing the repainted view, which the cost measured here leaves out,
    // is as large again on a small machine.
    const qint64 gap = std::max(frame, 39 * refreshCost_ / 1000);
    const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : gap;
    timer_.start(int(std::max<qint64>(0, gap - since)));
}

void TViewsController::Flush()
{
    if (timer_.isActive()) {
        timer_.stop();
        refresh();
    }
}

void TViewsController::GlyphChanged()
{
    // The deep network's feature maps follow the drawing as the page that
    // explains the glyph does.
    if (lessons_->ExplainsGlyph() || showsDeepLayers())
        NetworkChanged();
}

void TViewsController::refresh()
{
    if (!networkView_ || !networkView_->isVisible())
        return;
    QElapsedTimer cost;
    cost.start();
    // First, so that the pages all show the glyph it presents.
    lessons_->Refresh();
    // The deep network's layers show what it makes of the window's glyph,
    // which is given to it again for them; no weight changes.
    if (showsDeepLayers())
        presentWindowGlyph();
    TLetterNetwork &network = host_.Session().Network();
    networkView_->SetState(network.State());
    hiddenUnits_->SetNetwork(network);
    // During a run the weights change with every sample: the print waits
    // for its end, when the last refresh comes.
    if (!host_.Session().Teaching())
        networkView_->SetWeightsPrint(WeightsPrint(network), network.Exists() ? network.Caption() : QString());
    // State has just given the deep network the glyph it shows: its layers
    // hold what that glyph made of them.
    if (const auto *deep = dynamic_cast<const TDeepNetwork *>(&network); deep && deep->Exists())
        networkView_->SetDeepMaps(DeepLayerMaps(deep->Net(), deep->Net().Last()));
    if (curveChanged_) {
        networkView_->SetCurve(measure_.Curve());
        curveChanged_ = false;
    }
    // Painted here, so that the cost that spaces refreshes includes it.
    networkView_->RepaintState();
    refreshCost_ = cost.nsecsElapsed() / 1000;
    sinceRefresh_.start();
}

bool TViewsController::showsDeepLayers() const
{
    return networkView_ && networkView_->ShowsMaps() && host_.Session().Network().Kind() == TNetKind::Deep
           && host_.Session().Network().Exists();
}

void TViewsController::NetworkReplaced()
{
    keepRun();
    // The reading under way, if any, ends on its own and is dropped.
    startJob_ = nullptr;
    measure_.Reset();
    curveChanged_ = true;
    if (confusionView_)
        confusionView_->MarkOfAnotherNetwork();
    lessons_->NetworkReplaced();
    if (hiddenUnits_)
        hiddenUnits_->Forget();
    NetworkChanged();
}

void TViewsController::PassStarted(int pass)
{
    TLetterNetwork &network = host_.Session().Network();
    if (pass != 1) {
        measure_.PassStarted(network, pass, host_.Session().TaughtFolders());
        return;
    }
    keepRun();
    startJob_ = nullptr;
    // Without a network there is nothing to copy, and the reading fails at once.
    if (network.Exists())
        readStartApart(network);
    else
        measure_.PassStarted(network, pass, host_.Session().TaughtFolders(),
                             [this](int samples) { return host_.Session().RunName(samples); });
    measure_.SetGuess(host_.Session().RunGuess());
    curveChanged_ = true;
}

void TViewsController::readStartApart(TLetterNetwork &network)
{
    // The copy is the network before the run's first sample: the reading
    // sees what a reading before the pass would, however far the run gets.
    std::shared_ptr<TLetterNetwork> copy = CopyOfNetwork(network);
    const TStartRequest request = measure_.PassOneStarted(network, host_.Session().TaughtFolders(),
                                                          [this](int samples) { return host_.Session().RunName(samples); });
    // A job of its own for each run: a nested run, or one begun after the
    // network was replaced, need not wait for the reading of the last.
    auto *job = new TBackgroundJob(this);
    connect(job, &TBackgroundJob::ended, this, [this, job, runId = request.runId](const QVariant &result, const QString &error) {
        if (startJob_ == job)
            startJob_ = nullptr;
        job->deleteLater();
        Guard([&] { startRead(result, error, runId); });
    });
    job->Start([copy, request](TJobControl &) { return QVariant::fromValue(TCurveMeasure::ReadStart(*copy, request)); });
    startJob_ = job;
}

void TViewsController::startRead(const QVariant &result, const QString &error, quint64 runId)
{
    TStartReading reading;
    if (error.isEmpty()) {
        reading = result.value<TStartReading>();
    } else {
        reading.runId = runId;
        reading.taughtError = error;
    }
    if (!measure_.StartRead(reading))
        return;
    curveChanged_ = true;
    NetworkChanged();
}

// A closed view still keeps the run that ends; one not yet made is given the
// runs that ended before it.
void TViewsController::keepRun()
{
    const TLearningCurve &curve = measure_.Curve();
    if (curve.IsEmpty())
        return;
    if (networkView_) {
        networkView_->SetCurve(curve);
        return;
    }
    endedRuns_.append(curve);
    while (endedRuns_.size() > TRunHistory::MaxRuns)
        endedRuns_.removeFirst();
}

void TViewsController::SampleTaught(const TTaught &taught, const QString &answerText)
{
    if (measure_.SampleTaught(host_.Session().Network(), taught, answerText))
        curveChanged_ = true;
    NetworkChanged();
}

void TViewsController::PassEnded()
{
    // The pass's point comes after the start's: a run of a few samples
    // may end before its reading does.
    if (startJob_ && measure_.StartAwaited())
        startJob_->Wait();
    measure_.PassEnded(host_.Session().Network());
    curveChanged_ = !networkView_ || !networkView_->isVisible();
    if (!curveChanged_)
        networkView_->SetCurve(measure_.Curve());
    NetworkChanged();
}

// A test gives the network the folder's glyphs one after another; the views
// and the network then go back to the window's glyph, the one last taught or
// recognised, so that what they show belongs to what the window shows.
void TViewsController::presentWindowGlyph()
{
    const TBitmap *glyph = host_.Glyph();
    if (!host_.Session().Network().Exists() || !glyph)
        return;
    try {
        host_.Session().Network().Recognize(*glyph);
    } catch (const Exception &) {
        // A glyph the network refuses (an empty one) leaves the test's last.
    }
}

void TViewsController::ShowNetworkView()
{
    // Made when first asked for: a window that is never opened costs nothing.
    if (!networkView_) {
        networkView_ = new TNetworkView(&host_.Window());
        networkView_->SetAnswerNote(host_.Session().AnswerNote());
        for (const TLearningCurve &ended : std::as_const(endedRuns_))
            networkView_->SetCurve(ended);
        endedRuns_.clear();
        lessons_->Attach(*networkView_);
        followRunGuess(*networkView_->Curves()->GuessField());
        paint_->Attach(*networkView_);
        hiddenUnits_ = new THiddenUnitsPage(host_, [this] { return TestFolder(); });
        networkView_->AddPage(hiddenUnits_, QCoreApplication::translate("TViewsController", "Скрытый слой"));
        connect(networkView_->Pages(), &QTabWidget::currentChanged, this, [this] {
            if (showsDeepLayers())
                NetworkChanged();
        });
    }
    placeBeside(networkView_);
    networkView_->SetCurve(measure_.Curve());
    curveChanged_ = false;
    refresh();
}

// The line for the next run's guess shows the session's, which a run empties
// when it takes it; what is typed goes to the session at once, so that a
// run begun from the main window finds it.
void TViewsController::followRunGuess(TGuessField &field)
{
    TLessonSession &session = host_.Session();
    field.Edit()->setText(session.NextRunGuess());
    connect(field.Edit(), &QLineEdit::textChanged, this, [this](const QString &text) { host_.Session().SetNextRunGuess(text); });
    connect(&session, &TLessonSession::nextRunGuessChanged, &field, [&field](const QString &guess) {
        if (field.Guess() != guess)
            field.Edit()->setText(guess);
    });
}

void TViewsController::TestOnFolder(const QString &folder)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TEvaluation evaluation;
    try {
        evaluation = EvaluateFolder(host_.Session().Network(), FolderWithSlash(folder));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        presentWindowGlyph();
        throw;
    }
    QApplication::restoreOverrideCursor();
    presentWindowGlyph();
    if (!confusionView_) {
        confusionView_ = new TConfusionView(&host_.Window());
        connect(confusionView_, &TConfusionView::sampleChosen, this,
                [this](const QString &path) { Guard([this, &path] { host_.OpenSample(path); }); });
    }
    confusionView_->SetEvaluation(FolderWithSlash(folder), evaluation);
    placeBeside(confusionView_);
    NetworkChanged();
}

void TViewsController::AddSampleItems(QMenu &menu)
{
    menu.addSeparator();
    QAction *robustness = menu.addAction(QCoreApplication::translate("TViewsController", "Испытание на искажениях…"));
    robustness->setObjectName(QStringLiteral("RobustnessItem"));
    connect(robustness, &QAction::triggered, this, [this] { Guard([this] { ShowRobustnessWindow(); }); });
    QAction *samples = menu.addAction(QCoreApplication::translate("TViewsController", "Образцы…"));
    samples->setObjectName(QStringLiteral("SamplesItem"));
    connect(samples, &QAction::triggered, this, [this] { Guard([this] { ShowSamplesWindow(); }); });
}

void TViewsController::ShowRobustnessWindow()
{
    if (!robustnessWindow_) {
        robustnessWindow_ = new TRobustnessWindow(host_, [this] { return TestFolder(); }, &host_.Window());
    }
    placeBeside(robustnessWindow_, &TRobustnessWindow::OpeningSize);
}

void TViewsController::ShowSamplesWindow()
{
    if (!samplesWindow_) {
        samplesWindow_ = new TSamplesWindow(host_, &host_.Window());
    }
    placeBeside(samplesWindow_, &TSamplesWindow::OpeningSize);
    samplesWindow_->Refresh();
}

void TViewsController::AddPupilsItem(QMenu &menu)
{
    QAction *pupils = menu.addAction(QCoreApplication::translate("TViewsController", "Проверить по ученикам…"));
    pupils->setObjectName(QStringLiteral("PupilsItem"));
    connect(pupils, &QAction::triggered, this, [this] { Guard([this] { ShowPupilsWindow(); }); });
}

void TViewsController::ShowPupilsWindow()
{
    if (!pupilsWindow_)
        pupilsWindow_ = new TPupilsWindow(host_, &host_.Window());
    placeBeside(pupilsWindow_, &TPupilsWindow::OpeningSize);
}

void TViewsController::placeBeside(QWidget *view, std::function<QSize(const QSize &)> openingSize)
{
    if (!openingSize)
        openingSize = &TNetworkView::OpeningSize;
    if (!view->isVisible()) {
        QWidget &window = host_.Window();
        const QRect screen = window.screen() ? window.screen()->availableGeometry() : QRect(0, 0, 1280, 800);
        PlaceSideWindow(window, *view, openingSize(screen.size()), view == networkView_ ? networkView_->WholeWidth() : 0);
    }
    BringForward(*view);
}

void TViewsController::PlaceBeside(QWidget &window, QWidget &view, const QSize &size)
{
    PlaceSideWindow(window, view, size);
}

QRect TViewsController::BesidePlace(const QRect &screen, const QRect &main, const QSize &size)
{
    const QSize fitted = size.boundedTo(screen.size());
    // To the right of the main window when there is room, else at the
    // screen's right edge, where the main window can move aside for it.
    const int x = std::min(main.right() + 1 + Gap, screen.right() + 1 - fitted.width());
    const int y = std::clamp(main.top(), screen.top(), screen.bottom() + 1 - fitted.height());
    return QRect(QPoint(std::max(screen.left(), x), y), fitted);
}
