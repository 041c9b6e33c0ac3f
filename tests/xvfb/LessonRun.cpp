#include "MainFormFixture.h"

#include "SampleLetterDialog.h"
#include "views/LessonsController.h"
#include "views/ViewsController.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>

// A lesson as a teacher goes through it, on a real X server
// (scripts/screenshots.sh): a network loaded before any is created, the
// answer said to be for an earlier glyph, the letter the sample dialog
// offers, the status bar under a long line. VELMIK_SHOTS names the folder.

namespace {

class XvfbLessonTest : public MainFormTest {
protected:
    void SetUp() override
    {
        folder = QString::fromLocal8Bit(std::getenv("VELMIK_SHOTS"));
        if (folder.isEmpty())
            GTEST_SKIP() << "VELMIK_SHOTS names no folder for the screenshots";
        MainFormTest::SetUp();
        QDir().mkpath(folder);
    }
    void shoot(const QString &name)
    {
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + ".png");
    }
    void press(int x, int y) { QTest::mouseClick(form->Image, Qt::LeftButton, {}, QPoint(x, y)); }

    QString folder;
    QTemporaryDir dir;
};

TEST_F(XvfbLessonTest, Screenshots)
{
    // A network of letter neurons saved in an earlier lesson.
    form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
    form->WholeKindItem->trigger();
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->ArrTeachEdit->setText(QStringLiteral("3"));
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    const QString saved = dir.filePath("урок.net");
    form->Session().SaveNetwork(saved);

    // The next lesson starts with no network and loads it from the menu.
    form = std::make_unique<TMainForm>();
    answerQuestions(*form);
    form->move(0, 0);
    form->show();
    form->PracticePage->setCurrentWidget(form->RecognitionPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->NetworkDialog.setRunner([&](QFileDialog &shown) {
        shown.selectFile(saved);
        return true;
    });
    form->LoadNetItem->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    shoot("lesson-loaded-at-start");

    // A Т drawn and read; then the glyph changes and the answer is said to
    // be for the earlier one.
    form->N2->trigger();
    for (int y = 6; y < 27; ++y)
        press(15, y), press(16, y);
    for (int x = 7; x < 25; ++x)
        press(x, 6), press(x, 7);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    for (int x = 8; x < 24; ++x)
        press(x, 26);
    shoot("lesson-answer-for-an-earlier-glyph");
    form->NetworkViewItem->trigger();
    form->Views().Flush();
    shoot("lesson-views-say-the-same");

    // The sample dialog offers the network's answer, said as such.
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    form->AskSampleLetter = [this](const TBitmap &glyph, const QString &letter, const QString &note) {
        TSampleLetterDialog dialog(glyph, letter, note, form.get());
        dialog.show();
        dialog.move(form->geometry().right() + 20, form->y() + 100);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        shoot("lesson-sample-letter-offered");
        return std::optional<QString>();
    };
    form->SaveSampleItem->trigger();

    // A deep network loaded from its file, beside the views.
    form->Session().SelectKind(TNetKind::Deep);
    form->Session().CreateNetwork();
    const QString deep = form->Session().SaveNetwork(dir.filePath("глубокая.net"));
    form->Session().SelectKind(TNetKind::Whole);
    form->NetworkDialog.setRunner([&](QFileDialog &shown) {
        shown.selectFile(deep);
        return true;
    });
    form->LoadNetItem->trigger();
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    form->NetworkViewItem->trigger();
    form->Views().Flush();
    shoot("lesson-deep-network-views");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
