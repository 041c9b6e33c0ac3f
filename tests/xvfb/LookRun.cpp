/*
 * Shows the main window and the network views under a dark application palette and grabs the
 * screen after a short lesson. The palette is put in place before the base fixture's set-up and
 * taken back after its tear-down, so the form lives wholly under it. Without a folder for the
 * shots the test is skipped.
 */
#include "MainFormFixture.h"

#include "views/ViewsController.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTest>
#include <cstdlib>

// The window as a desktop with a dark palette shows it, on a real X server
// (scripts/screenshots.sh): VELMIK_SHOTS names the folder for the shots.

namespace {
QString shotsFolder()
{
    // An unset variable gives a null string, which counts as empty just as a blank one does.
    return QString::fromLocal8Bit(std::getenv("VELMIK_SHOTS"));
}

// A dark palette as desktops give it: light text on dark grey.
QPalette darkPalette()
{
    // Built from the button colour, from which Qt works out the roles not set below.
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    // Comes last because setColor without a group writes the disabled group too, and would turn
    // this grey back to white.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return dark;
}
} // namespace

class XvfbDarkDesktopTest : public MainFormTest {
protected:
    void SetUp() override
    {
        if (shotsFolder().isEmpty())
            GTEST_SKIP() << "VELMIK_SHOTS names no folder for the screenshots";
        // The old palette is kept before the new one replaces it, and the base set-up follows.
        saved = QApplication::palette();
        QApplication::setPalette(darkPalette());
        MainFormTest::SetUp();
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        // The palette belongs to the whole application, so tests run later in this process would
        // otherwise inherit the dark one.
        QApplication::setPalette(saved);
    }
    void shoot(const QString &name)
    {
        QTest::qWait(300);
        // QPixmap's save makes no folders, so the path has to exist first.
        QDir().mkpath(shotsFolder());
        QGuiApplication::primaryScreen()->grabWindow(0).save(shotsFolder() + "/" + name + ".png");
    }
    QPalette saved;
};

TEST_F(XvfbDarkDesktopTest, Screenshots)
{
    form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
    form->move(0, 0);
    form->show();
    form->PracticePage->setCurrentWidget(form->RecognitionPage);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->SelectKind(TNetKind::Whole);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->NetworkViewItem->trigger();
    form->ArrTeachEdit->setText(QStringLiteral("2"));
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    // Brings the views up to date with the teaching and the reading before the shot.
    form->Views().Flush();
    shoot(QStringLiteral("dark-desktop"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}
