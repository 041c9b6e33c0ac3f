#pragma once

#include "app/Settings.h"
#include "lessons/CurveMeasure.h"
#include "lessons/LearningCurve.h"
#include "network/LetterNetwork.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include <functional>

class QMenu;
class TBackgroundJob;
class TGuessField;
class TConfusionView;
class THiddenUnitsPage;
class TLessonsController;
class TNetworkView;
class QAction;
class TPaintController;
class TPupilsWindow;
class TRobustnessWindow;
class TSamplesWindow;
class TViewsHost;

// The windows that show what the network learned. The window that holds
// them opens them from its menus ("Вид" → "Что видит сеть", and under "Сеть"
// the test folder and the test of a folder), tells it when its network
// changed and what its teaching runs do; the views get what they show as
// values.
class TViewsController : public QObject {
public:
    explicit TViewsController(TViewsHost &host);
    ~TViewsController() override;

    // The network may show something new (a recognition, a taught sample):
    // the open view is refreshed, at most once per frame and within its
    // share of the time.
    void NetworkChanged();
    // Another network took the place of the last (created, loaded, or of
    // another kind): what described the last one goes, the learning curve
    // and the check of a folder included, and the open view is refreshed.
    void NetworkReplaced();
    // Refreshes the open view now if a refresh is due.
    void Flush();
    // The window's glyph changed: the page that explains it follows.
    void GlyphChanged();
    // A teaching run begins pass (1..). Before the first, the network is
    // measured as it stands: the taught samples as given, and the test
    // folder, read on a copy of it on a thread of its own, so that the
    // window answers meanwhile; the figures join the curve when they come,
    // at the latest when the first pass ends, unless another run or network
    // took the curve's place.
    void PassStarted(int pass);
    // A sample of the first letter of answerText was taught with these
    // figures; at the end of each tenth of the first pass the test folder is
    // tested.
    void SampleTaught(const TTaught &taught, const QString &answerText);
    // A teaching run's pass is over: the test folder is tested.
    void PassEnded();

    // The folder tested after each pass, empty for none; until one is
    // chosen, DefaultTestFolder of the shipped samples' held-out folder.
    QString TestFolder() const { return measure_.TestFolder(); }
    void SetTestFolder(const QString &folder);

    const TLearningCurve &Curve() const { return measure_.Curve(); }
    // The windows, once first opened; null before.
    TNetworkView *NetworkView() const { return networkView_; }
    TConfusionView *ConfusionView() const { return confusionView_; }
    TRobustnessWindow *RobustnessWindow() const { return robustnessWindow_; }
    TSamplesWindow *SamplesWindow() const { return samplesWindow_; }
    TPupilsWindow *PupilsWindow() const { return pupilsWindow_; }
    // The views window's page of the deep network's hidden units.
    THiddenUnitsPage *HiddenUnits() const { return hiddenUnits_; }
    // "Почему эта буква?", the teaching step and the export of the weights.
    TLessonsController &Lessons() const { return *lessons_; }
    // Painting a letter neuron and the sheet of templates, on the page "Веса".
    TPaintController &Paint() const { return *paint_; }
    // The undo of the page in sight in window (a step, a stroke); null
    // where the page has none.
    QAction *PageUndo(const QWidget *window) const;

    // Opens view at size beside window by the rule of every side window
    // (SidePlace), the main window moving aside when the rule says so.
    static void PlaceBeside(QWidget &window, QWidget &view, const QSize &size);
    // Where a view of size opens beside the main window (frame main) on a
    // screen's free area: to its right, or else at the screen's right edge;
    // never beyond the screen.
    static QRect BesidePlace(const QRect &screen, const QRect &main, const QSize &size);

    // Asks for a folder (title, starting folder); an empty answer cancels.
    // Tests replace it.
    std::function<QString(const QString &title, const QString &start)> AskFolder;

    // Handlers of the window's items.
    void ShowNetworkView();
    void ChooseTestFolder();
    // Asks for a folder, starting from the test folder, and tests on it;
    // the folder becomes the test folder.
    void ChooseAndTestOnFolder();
    void TestOnFolder(const QString &folder);
    // Adds "Испытание на искажениях…" and "Образцы…" to menu, the window's
    // "Сеть".
    void AddSampleItems(QMenu &menu);
    void ShowRobustnessWindow();
    // Opens the samples window, looking at the taught folders afresh.
    void ShowSamplesWindow();
    // Adds "Проверить по ученикам…" to menu, the window's "Сеть".
    void AddPupilsItem(QMenu &menu);
    void ShowPupilsWindow();

private:
    void refresh();
    // Whether the deep network's layers are in sight, which follow the
    // window's glyph.
    bool showsDeepLayers() const;
    void presentWindowGlyph();
    // Shows view, restored when minimised; one not in sight opens by the
    // side windows' rule at its opening size, the network view's unless told.
    void placeBeside(QWidget *view, std::function<QSize(const QSize &)> openingSize = {});
    // The run that ends goes to the curves view's earlier runs.
    void keepRun();
    // Reads the start of the run whose first pass begins on a copy of the
    // network, apart from the window's thread.
    void readStartApart(TLetterNetwork &network);
    void startRead(const QVariant &result, const QString &error, quint64 runId);
    void followRunGuess(TGuessField &field);

    // Pixels between the main window and a view.
    static constexpr int Gap = 8;
    TViewsHost &host_;
    TNetworkView *networkView_ = nullptr;
    TConfusionView *confusionView_ = nullptr;
    TRobustnessWindow *robustnessWindow_ = nullptr;
    TSamplesWindow *samplesWindow_ = nullptr;
    TPupilsWindow *pupilsWindow_ = nullptr;
    THiddenUnitsPage *hiddenUnits_ = nullptr;
    TLessonsController *lessons_;
    TPaintController *paint_;
    // The current run's curve, its test folder included.
    TCurveMeasure measure_;
    // The reading of the current run's start, while it has not come; the
    // readings of earlier runs end on their own and are dropped.
    TBackgroundJob *startJob_ = nullptr;
    // Runs that ended before the views window was first made.
    QList<TLearningCurve> endedRuns_;
    TSettings settings_;
    // Refreshes are coalesced: one waits in timer_ while any is due.
    QTimer timer_;
    QElapsedTimer sinceRefresh_;
    // Microseconds the last refresh took.
    qint64 refreshCost_ = 0;
    bool curveChanged_ = false;
};
