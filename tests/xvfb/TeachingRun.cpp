#include "MainFormFixture.h"

#include "platform/widgets/BitBtn.h"

#include "network/FastKernels.h"
#include "teaching/SampleTeaching.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

// A 20-pass run over the shipped samples in the real window on a real X
// server (under xvfb-run with QT_QPA_PLATFORM=xcb; VELMIK_PASSES sets another
// count of passes, VELMIK_ISA=sse2|avx2|avx512 the network's instruction set)
// reports the run's time. Then a run as long as the screen needs: it is
// grabbed every quarter of a second while events run between samples, and
// Stop is pressed once enough grabs were taken, however fast the machine
// teaches; most grabs must differ from the one before, and the run ends with
// the pass in which Stop was pressed.
using XvfbRunTest = MainFormTest;

TEST_F(XvfbRunTest, ScreenFollowsATeachingRun)
{
    const fastkernels::Isa before = fastkernels::ActiveIsa();
    fastkernels::Isa isa = before;
    if (const char *isaName = std::getenv("VELMIK_ISA"); isaName && *isaName) {
        ASSERT_TRUE(fastkernels::ParseIsa(isaName, isa)) << isaName;
        ASSERT_EQ(fastkernels::SetActiveIsa(isa), isa) << "this processor lacks " << isaName;
    }
    struct RestoreIsa {
        fastkernels::Isa isa;
        ~RestoreIsa() { fastkernels::SetActiveIsa(isa); }
    } restoreIsa{before};

    form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
    form->show();
    form->PracticePage->setCurrentWidget(form->RecognitionPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);

    int answerChanges = 0;
    // Two samples of a letter in a row leave the answer as it was.
    QObject::connect(form->RightAnswerEdit, &QLineEdit::textChanged, form.get(), [&] { ++answerChanges; });
    const char *passesText = std::getenv("VELMIK_PASSES");
    const int passes = passesText ? std::atoi(passesText) : 20;
    form->ArrTeachEdit->setText(QString::number(passes));
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    const double seconds = timer.elapsed() / 1000.0;
    const qint64 samples = qint64(passes) * ShuffledSamples(form->Session().TaughtFolders(), 1).size();
    std::printf("[%s] %d passes: %lld samples taught (%d changes of the answer) in %.1f s, %.1f samples/s\n",
                fastkernels::IsaName(isa), passes, samples, answerChanges, seconds, samples / seconds);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form->TeachProgressBar->value(), passes);

    // The X server's copy of the window, grabbed while events run between
    // samples, must differ from the grab before.
    constexpr int grabs = 12;
    int repainted = 0, checked = 0, taughtBeforeStop = 0;
    QImage previous;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (checked == grabs)
            return;
        const QImage shot = form->screen()->grabWindow(form->winId()).toImage();
        ++checked;
        if (!previous.isNull() && shot != previous)
            ++repainted;
        previous = shot;
        if (checked == grabs) {
            taughtBeforeStop = form->TeachProgressBar->value();
            QTest::mouseClick(form->StopButton, Qt::LeftButton);
        }
    });
    // Far more passes than the grabs take on any machine: Stop ends the run.
    form->ArrTeachEdit->setText(QStringLiteral("100000"));
    probe.start(250);
    timer.start();
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    probe.stop();
    std::printf("stopped run: %d of %d screen grabs differed from the one before; returned after %.1f s at pass %d "
                "(Stop pressed in pass %d)\n",
                repainted, checked - 1, timer.elapsed() / 1000.0, form->TeachProgressBar->value(), taughtBeforeStop);
    EXPECT_TRUE(errors.isEmpty());
    ASSERT_EQ(checked, grabs);
    EXPECT_GT(repainted, (checked - 1) / 2);
    EXPECT_EQ(form->TeachProgressBar->value(), taughtBeforeStop);
    EXPECT_EQ(form->StopRequested(), false);
}
