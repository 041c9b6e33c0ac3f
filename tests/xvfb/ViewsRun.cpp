#include "MainFormFixture.h"

#include "cli/Cli.h"
#include "network/WholeNetwork.h"
#include "teaching/SampleTeaching.h"
#include "platform/Random.h"
#include "views/ConfusionView.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

// Runs in the real window on a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb), which scripts/bench-window.sh and
// scripts/screenshots.sh start. VELMIK_PASSES sets the passes (20),
// VELMIK_SHOTS the folder for screenshots, and VELMIK_HELD_OUT a held-out
// folder to test.

namespace {

int passes()
{
    const char *text = std::getenv("VELMIK_PASSES");
    return text ? std::atoi(text) : 20;
}

QString env(const char *name)
{
    return QString::fromLocal8Bit(std::getenv(name));
}

void shoot(const QString &name)
{
    const QString folder = env("VELMIK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
}

class XvfbViewsTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
        form->Views().SetTestFolder(env("VELMIK_HELD_OUT"));
        form->move(0, 0);
        form->show();
        form->PracticePage->setCurrentWidget(form->RecognitionPage);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Seconds taken by a run of a network created from seed 5.
    double run(TNetKind kind, bool withView, const std::function<void()> &during = {})
    {
        form->SelectKind(kind);
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        RandSeed(5);
        form->Session().Network().Create();
        if (withView) {
            form->NetworkViewItem->trigger();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form->Views().NetworkView()));
        } else if (form->Views().NetworkView()) {
            form->Views().NetworkView()->hide();
        }
        QTimer shot;
        if (during) {
            shot.setSingleShot(true);
            QObject::connect(&shot, &QTimer::timeout, during);
            shot.start(kind == TNetKind::Pixel ? 1500 : 3000);
        }
        form->ArrTeachEdit->setText(QString::number(passes()));
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
        const double seconds = timer.elapsed() / 1000.0;
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        return seconds;
    }
};

TEST_F(XvfbViewsTest, TeachingWithAndWithoutTheView)
{
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        // Not counted: the first run of a kind pays for what later ones find
        // ready (files read, fonts, the view's first layout).
        run(kind, true);
        double without = 0, with = 0;
        // Alternated, so that a change in the machine's load falls on both.
        for (int round = 0; round < 2; ++round) {
            without += run(kind, false);
            with += run(kind, true);
        }
        std::printf("%s, %d passes: without the view %.2f s, with it %.2f s: %+.1f%%\n",
                    qPrintable(NetKindName(kind)), passes(), without / 2, with / 2, 100.0 * (with / without - 1.0));
    }
}

// The window's run of each kind, the view closed, against the command line's
// teaching of the same samples and passes in this process, in turn: both
// prepare the whole-glyph samples, as a program just started does.
TEST_F(XvfbViewsTest, WindowRunsAgainstTheCommandLine)
{
    QTemporaryDir scratch;
    const QString out = scratch.filePath("run.net");
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        run(kind, false);
        double window = 1e300, cli = 1e300;
        for (int round = 0; round < 3; ++round) {
            QString printed;
            QTextStream text(&printed);
            QElapsedTimer timer;
            timer.start();
            RunCli({"velmikocr-cli", "teach", "--kind", NetKindName(kind), "--passes", QString::number(passes()),
                    "--samples", form->Session().SampleFolder, "--out", out},
                   text, text, false);
            cli = std::min(cli, timer.elapsed() / 1000.0);
            // Forgets what the window's last run prepared.
            form->Session().WholeNetwork().SetPreparedBudget(0);
            form->Session().WholeNetwork().SetPreparedBudget(TWholeNetwork::DefaultPreparedBudget);
            window = std::min(window, run(kind, false));
        }
        TSampleSource files({form->Session().SampleFolder});
        files.StartPass(1, 0, kind);
        for (TTeachingSample sample; files.Next(sample);) {
        }
        const double samples = double(passes()) * files.Samples() * std::max(1, form->Session().Network().ShuffledVisits());
        std::printf("%s, %d passes: window %.2f s (%.0f samples/s), command line %.2f s: window/command line %.2f\n",
                    qPrintable(NetKindName(kind)), passes(), window, samples / window, cli, window / cli);
    }
}

TEST_F(XvfbViewsTest, Screenshots)
{
    if (env("VELMIK_SHOTS").isEmpty())
        GTEST_SKIP() << "VELMIK_SHOTS names no folder for the screenshots";
    for (TNetKind kind : {TNetKind::Whole, TNetKind::Pixel}) {
        const QString name = NetKindName(kind);
        run(kind, true, [&] { shoot(name + "-during-teaching"); });
        form->Views().Flush();
        QTest::qWait(300);
        shoot(name + "-after-teaching");
        if (kind == TNetKind::Whole) {
            QCheckBox *letterScales = form->Views().NetworkView()->LetterScales();
            letterScales->setChecked(true);
            QTest::qWait(300);
            shoot(name + "-after-teaching-letter-scales");
            letterScales->setChecked(false);
        }
    }
    const QString heldOut = env("VELMIK_HELD_OUT");
    if (heldOut.isEmpty())
        return;
    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    run(TNetKind::Whole, false);
    form->Views().NetworkView()->hide();
    form->Views().TestOnFolder(heldOut);
    TConfusionView *view = form->Views().ConfusionView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // The most frequent confusion, or else the first letter's right answers.
    const QList<TConfusion> top = TopConfusions(EvaluateFolder(form->Session().Network(), heldOut), 1);
    const int right = top.isEmpty() ? 1 : top[0].rightClass, answer = top.isEmpty() ? 1 : top[0].answerClass;
    QTest::mouseClick(view->Map(), Qt::LeftButton, {}, view->Map()->CellCentre(right, answer));
    view->Files()->setCurrentRow(0);
    QTest::keyClick(view->Files(), Qt::Key_Return);
    QTest::qWait(300);
    shoot("confusion-held-out");
}

// The shots of the views as a class sees them: the curve of a short run with
// its point before teaching, the outputs as percentages, and the views
// beside the main window, which starts centred as the program places it.
// The shots' names end in the screen's size in its own pixels, so that a run
// at another scale (QT_SCALE_FACTOR) on a larger screen keeps both.
TEST_F(XvfbViewsTest, ShotsOfTheViewsBesideTheMainWindow)
{
    if (env("VELMIK_SHOTS").isEmpty())
        GTEST_SKIP() << "VELMIK_SHOTS names no folder for the screenshots";
    QScreen *screen = QGuiApplication::primaryScreen();
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    const QString size = QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
    form->hide();
    const QRect free = screen->availableGeometry();
    form->move(free.center() - form->rect().center());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->NetworkViewItem->trigger();
    TNetworkView *view = form->Views().NetworkView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    view->ShowPage(2);
    form->ArrTeachEdit->setText(QString::number(passes()));
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    form->Views().Flush();
    QTest::qWait(300);
    shoot("curve-with-pass-0-" + size);

    const QString sample = QStringLiteral(VELMIK_SOURCE_DIR "/Images/") + QDir(VELMIK_SOURCE_DIR "/Images").entryList({"Ж*.bmp"}).value(0);
    form->OpenSample(sample);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    view->ShowPage(1);
    form->Views().Flush();
    QTest::qWait(300);
    shoot("outputs-percent-" + size);

    view->ShowPage(0);
    QTest::qWait(300);
    shoot("views-beside-main-" + size);

    const QString heldOut = env("VELMIK_HELD_OUT");
    if (!heldOut.isEmpty()) {
        view->hide();
        form->Views().TestOnFolder(heldOut);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Views().ConfusionView()));
        QTest::qWait(300);
        shoot("check-beside-main-" + size);
        form->Views().ConfusionView()->hide();
    }

    // The scales, those the main window would not fit at marked.
    form->ViewMenu->popup(form->mapToGlobal(QPoint(100, 0)));
    QTest::qWait(200);
    form->ScaleMenu->popup(form->ViewMenu->geometry().topRight());
    QTest::qWait(300);
    shoot("scale-menu-" + size);
    form->ScaleMenu->hide();
    form->ViewMenu->hide();
}

} // namespace
