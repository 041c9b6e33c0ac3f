/*
 * Drives the main window's network buttons, its exit item and its closing, and checks what the
 * window shows afterwards. The fixture gives each test a fresh form with no network made, so a
 * test that needs one clicks CreateNetButton first. Controls in the table are looked up by their
 * Qt object names through control().
 */
#include "MainFormFixture.h"

#include "platform/widgets/BitBtn.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTest>

namespace {
const char *const NetworkControls[] = {"RecognizeButton", "ArrayTeachButton", "StopButton",   "SaveNetButton",
                                       "LoadNetButton",   "ResultEdit",       "Label1",       "Label3",
                                       "BitBtn1",         "BitBtn2",          "ArrTeachEdit", "TeachLabel",
                                       "TeachProgressBar"};
}

TEST_F(MainFormTest, CreateNetEnablesTheThirteenNetworkControlsForGood)
{
    for (const char *name : NetworkControls)
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;

    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    ASSERT_TRUE(form->Net.Exists());
    for (const char *name : NetworkControls)
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;
    const QString caption = form->CreateNetLabel->text();
    // The expected size is 1024 times sizeof(TNeuron), so the text follows the struct when its
    // layout changes.
    EXPECT_EQ(caption, QString("Размер сети = %1 байт.").arg(1024 * sizeof(TNeuron)));
    // The longer caption must still show whole.
    const QLabel *label = form->CreateNetLabel;
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(caption));
    EXPECT_LE(label->x() + label->width(), form->GroupBox2->width());

    const double *first = form->Net.Weights(1);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    // A second click must leave the weights at another address. The old pointer is only compared,
    // never read, since its network may be gone.
    EXPECT_NE(form->Net.Weights(1), first);
    EXPECT_EQ(form->CreateNetLabel->text(), caption);
    for (const char *name : NetworkControls)
        EXPECT_TRUE(control<QWidget>(name)->isEnabled()) << name;

    // The two spare buttons do nothing once enabled.
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(MainFormTest, StopButtonRequestsAStop)
{
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    QTest::mouseClick(form->StopButton, Qt::LeftButton);
    EXPECT_EQ(form->StopRequested(), true);
}

TEST_F(MainFormTest, ExitClosesTheMainWindow)
{
    form->show();
    ASSERT_TRUE(form->isVisible());
    form->N1->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, ClosingWaitsForTheRunningHandler)
{
    form->show();
    // close() is called while Guard is still running the lambda, so the window has to stay visible
    // there and be hidden once Guard has returned.
    Guard([&] {
        form->close();
        EXPECT_TRUE(form->isVisible());
    });
    EXPECT_FALSE(form->isVisible());
}
