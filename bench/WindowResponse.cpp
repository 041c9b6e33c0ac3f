// How fast the main window answers during a teaching run, for each kind: the
// real window over the shipped samples, its network created and a run of a
// few passes started with "Обучение выборкой". While the run goes, two probes
// measure the window: a 5 ms timer on the window's thread (the gap between
// two of its ticks is time the window ran no events), and key presses posted
// to the window from another thread every 5 ms, one at a time, timed from
// posting to the window's handling (what a user's key waits). Then the same
// with the views window open, which redraws during the run.
// Prints, for each kind and views window:
//   KIND[ + views] timer|key: N probes, median M ms, 99% P ms, longest L ms: within 100 ms|OVER 100 ms
// Usage: velmikocr-window-response [DIR] [PASSES]
// DIR holds the samples (the shipped Images/ by default), its held-out
// folder the test folder; PASSES for every kind, by default 20 of the pixel
// network, 6 of the whole-glyph one and 2 of the deep one. Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
#include "MainForm.h"
#include "app/Settings.h"
#include "lessons/TestFolder.h"
#include "network/LetterNetwork.h"
#include "platform/widgets/ErrorBox.h"
#include "views/ViewsController.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr double GoalMs = 100;
constexpr int ProbeMs = 5;
// Far from any key the window binds.
constexpr int ProbeKey = Qt::Key_F24;

// The probe key presses, as the window receives them: each posted one is
// timed from its posting to its delivery.
class KeyProbe : public QObject {
public:
    explicit KeyProbe(QWidget &window, const QElapsedTimer &clock) : window_(window), clock_(clock)
    {
        window_.installEventFilter(this);
        // Made here, on the window's thread, before the poster's first event needs it.
        QInputDevice::primaryKeyboard();
    }
    ~KeyProbe() override { Stop(); }

    void Start()
    {
        poster_ = std::thread([this] {
            while (!stop_) {
                if (!waiting_.exchange(true)) {
                    postedAt_ = clock_.nsecsElapsed();
                    QCoreApplication::postEvent(&window_, new QKeyEvent(QEvent::KeyPress, ProbeKey, Qt::NoModifier));
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(ProbeMs));
            }
        });
    }
    // A press still waiting counts as answered now, when the window's events
    // run again.
    void Stop()
    {
        if (!poster_.joinable())
            return;
        stop_ = true;
        poster_.join();
        if (waiting_)
            answered(clock_.nsecsElapsed());
    }
    std::vector<double> Latencies() const { return latencies_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == ProbeKey) {
            answered(clock_.nsecsElapsed());
            return true;
        }
        return false;
    }

private:
    void answered(qint64 now)
    {
        if (waiting_.exchange(false))
            latencies_.push_back((now - postedAt_) / 1e6);
    }

    QWidget &window_;
    const QElapsedTimer &clock_;
    std::thread poster_;
    std::atomic<bool> stop_{false}, waiting_{false};
    std::atomic<qint64> postedAt_{0};
    std::vector<double> latencies_;
};

bool report(const char *name, const char *probe, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-13s %-5s: no probes\n", name, probe);
        return false;
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&ms](double share) { return ms[std::min(ms.size() - 1, std::size_t(share * double(ms.size())))]; };
    const bool within = ms.back() <= GoalMs;
    std::printf("%-13s %-5s: %5zu probes, median %5.1f ms, 99%% %6.1f ms, longest %6.1f ms: %s\n", name, probe,
                ms.size(), at(0.5), at(0.99), ms.back(), within ? "within 100 ms" : "OVER 100 ms");
    return within;
}

// Passes of a second or more of teaching each kind, a few of them.
int defaultPasses(TNetKind kind)
{
    return kind == TNetKind::Pixel ? 20 : kind == TNetKind::Whole ? 6 : 2;
}

// One run of kind in a fresh window over folder; true when both probes stay
// within the goal.
bool probeRun(TNetKind kind, bool views, const QString &folder, int passes)
{
    QStringList errors;
    SetErrorBoxHook([&errors](const QString &, const QString &text) { errors << text; });
    TSettings().Clear();
    TMainForm form;
    form.AskSaveNetwork = [] { return TSaveAnswer::DontSave; };
    form.Session().SampleFolder = folder;
    form.Views().SetTestFolder(DefaultTestFolder(HeldOutFolder(folder)));
    form.show();
    form.SelectKind(kind);
    form.CreateNetButton->click();
    if (views)
        form.Views().ShowNetworkView();
    QApplication::processEvents();
    form.ArrTeachEdit->setText(QString::number(passes));

    QElapsedTimer clock;
    clock.start();
    // The timer's gaps, and the longest: where it ended and in which pass.
    std::vector<double> gaps, passStarts;
    qint64 last = 0;
    int pass = 0, longestPass = 0;
    double longestEnd = 0;
    const auto gap = [&](qint64 now) {
        gaps.push_back((now - std::exchange(last, now)) / 1e6);
        if (gaps.back() >= *std::max_element(gaps.begin(), gaps.end()))
            longestEnd = now / 1e6, longestPass = pass;
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { gap(clock.nsecsElapsed()); });
    KeyProbe keys(form, clock);
    QObject::connect(&form.Session(), &TLessonSession::passStarted, [&](int started) {
        pass = started;
        passStarts.push_back(clock.nsecsElapsed() / 1e6);
    });
    tick.start(ProbeMs);
    keys.Start();
    last = clock.nsecsElapsed();
    form.ArrayTeachButton->click();
    // The run's end, until the window's events run again.
    gap(clock.nsecsElapsed());
    tick.stop();
    keys.Stop();
    const double seconds = clock.elapsed() / 1000.0;
    SetErrorBoxHook({});
    if (!errors.isEmpty()) {
        std::fprintf(stderr, "velmikocr-window-response: the run failed: %s\n", qPrintable(errors.join(u"; ")));
        std::exit(1);
    }
    QString name = NetKindShortName(kind);
    const QByteArray label = (views ? name + QStringLiteral(" + views") : name).toUtf8();
    std::printf("%s: %d passes in %.1f s\n", label.constData(), passes, seconds);
    const bool timerWithin = report(label.constData(), "timer", gaps);
    // A pass is told here after the views, which measure the network before
    // the first pass.
    if (longestPass > 0)
        std::printf("%-13s longest gap ended at %.0f ms, in pass %d, told here (after the views) at %.0f ms\n",
                    label.constData(), longestEnd, longestPass, passStarts[std::size_t(longestPass - 1)]);
    return report(label.constData(), "key", keys.Latencies()) && timerWithin;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The window's settings go to a folder of the run's own, not the user's.
    QTemporaryDir config;
    setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder =
        QDir(args.size() > 1 ? args[1] : QStringLiteral(VELMIK_SOURCE_DIR "/Images")).absolutePath() + u'/';
    const int passes = args.size() > 2 ? args[2].toInt() : 0;
    if (!QDir(folder).exists() || (args.size() > 2 && passes < 1)) {
        std::fprintf(stderr, "usage: velmikocr-window-response [DIR] [PASSES]\n");
        return 2;
    }
    bool within = true;
    for (const bool views : {false, true})
        for (const TNetKind kind : {TNetKind::Pixel, TNetKind::Whole, TNetKind::Deep})
            within = probeRun(kind, views, folder, passes > 0 ? passes : defaultPasses(kind)) && within;
    std::printf("%s\n", within ? "every kind answers within 100 ms" : "some kind took longer than 100 ms");
    return 0;
}
