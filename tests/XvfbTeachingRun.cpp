#include "MainFormFixture.h"

#include "platform/widgets/BitBtn.h"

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
// server (run under xvfb-run with QT_QPA_PLATFORM=xcb and
// --gtest_also_run_disabled_tests; VELMIK_PASSES sets another count of
// passes). Checks that the screen shows each new sample and reports the run's
// time; a second run is stopped in pass 2.
TEST_F(MainFormTest, DISABLED_XvfbTwentyPassRun)
{
    form->SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
    form->show();
    form->PracticePage->setCurrentWidget(form->RecognitionPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);

    int samples = 0, repainted = 0, checked = 0;
    QImage previous;
    QObject::connect(form->RightAnswerEdit, &QLineEdit::textChanged, form.get(), [&] { ++samples; });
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
    std::printf("%d passes: %d samples taught (RightAnswerEdit changes) in %.1f s, %.1f samples/s; "
                "%d of %d screen grabs differed from the one before\n",
                passes, samples, seconds, samples / seconds, repainted, checked);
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
    EXPECT_EQ(form->StopButton->Tag, 0);
}
