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
// count of passes, VELMIK_ISA=sse2|avx2|avx512 the network's instruction set).
// Checks that the screen shows each new sample and reports the run's time; a
// second run is stopped after a second.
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

    form->SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
    form->show();
    form->PracticePage->setCurrentWidget(form->RecognitionPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);

    int answerChanges = 0, repainted = 0, checked = 0;
    QImage previous;
    // Two samples of a letter in a row leave the answer as it was.
    QObject::connect(form->RightAnswerEdit, &QLineEdit::textChanged, form.get(), [&] { ++answerChanges; });
    // Twice a second, while events run between samples, the X server's copy
    // of the window must differ from the last grab.
    const char *passesText = std::getenv("VELMIK_PASSES");
    const int passes = passesText ? std::atoi(passesText) : 20;
    form->ArrTeachEdit->setText(QString::number(passes));
    QElapsedTimer timer;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const QImage shot = form->screen()->grabWindow(form->winId()).toImage();
        ++checked;
        if (!previous.isNull() && shot != previous)
            ++repainted;
        previous = shot;
    });
    probe.start(500);
    timer.start();
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    const double seconds = timer.elapsed() / 1000.0;
    probe.stop();
    const qint64 samples = qint64(passes) * ShuffledSamples(form->TaughtFolders(), 1).size();
    std::printf("[%s] %d passes: %lld samples taught (%d changes of the answer) in %.1f s, %.1f samples/s; "
                "%d of %d screen grabs differed from the one before\n",
                fastkernels::IsaName(isa), passes, samples, answerChanges, seconds, samples / seconds, repainted, checked);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(form->TeachProgressBar->value(), passes);
    EXPECT_GT(repainted, checked / 2);

    int taughtBeforeStop = 0;
    QTimer::singleShot(1000, form.get(), [&] {
        taughtBeforeStop = form->TeachProgressBar->value();
        QTest::mouseClick(form->StopButton, Qt::LeftButton);
    });
    timer.start();
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    std::printf("stopped run: returned after %.1f s at pass %d (Stop pressed in pass %d)\n", timer.elapsed() / 1000.0,
                form->TeachProgressBar->value(), taughtBeforeStop);
    EXPECT_EQ(form->TeachProgressBar->value(), taughtBeforeStop);
    EXPECT_EQ(form->StopRequested(), false);
}
