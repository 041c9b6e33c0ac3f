#include "ShotsSupport.h"

#include "app/QtTranslations.h"
#include "views/PupilsWindow.h"
#include "views/ViewsController.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

// The check by pupil of three rounds' worth of the class's own samples, each
// pupil's hand one of the held-out fonts, on a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb), grabbed into VELMIK_SHOTS; VELMIK_TRANSLATIONS, when
// set, is the folder of the English catalogue. Not a test of its own: it
// checks only that the check runs without an error.

namespace {

class PupilShots : public TranslatedShots {
protected:
    // Each of the 33 letters of font, from the held-out folder's part, as
    // pupil's samples of one round.
    void round(const QString &part, const QString &font, const QString &pupil)
    {
        const QDir from(QStringLiteral(VELMIK_SOURCE_DIR "/Images/проверка/") + part);
        const QStringList files = from.entryList({"*_" + font + ".bmp"}, QDir::Files, QDir::Name);
        ASSERT_EQ(files.size(), 33) << font.toStdString();
        for (const QString &file : files)
            ASSERT_TRUE(QFile::copy(from.filePath(file), own.filePath(file.left(1) + "_" + pupil + "_1.bmp")));
    }
    QTemporaryDir own;
};

TEST_F(PupilShots, ThreePupils)
{
    ASSERT_NO_FATAL_FAILURE(round("штрих", "comfortaa", "Аня"));
    ASSERT_NO_FATAL_FAILURE(round("штрих", "fira_code", "Борис"));
    ASSERT_NO_FATAL_FAILURE(round("печать", "charis_italic", "Вера"));
    form->Session().Locations = TLocations(QStringLiteral(VELMIK_SOURCE_DIR), own.filePath("user"));
    form->Session().SampleFolder = own.path() + "/";
    form->SelectKind(TNetKind::Whole);
    const QRect screen = form->screen()->availableGeometry();
    form->move(screen.left(), screen.top());
    form->show();
    QTest::qWaitForWindowExposed(form.get());

    form->Views().AddPupilsItem(*form->NetMenu);
    form->Views().ShowPupilsWindow();
    TPupilsWindow &window = *form->Views().PupilsWindow();
    QTest::qWaitForWindowExposed(&window);
    window.PassesBox()->setValue(20);
    QTest::mouseClick(window.StartButton(), Qt::LeftButton);
    QTest::qWait(300);
    window.WaitForCheck();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(window.Check().pupils.size(), 3);
    QTest::qWait(600);
    if (const QString folder = ShotsEnv("VELMIK_SHOTS"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString language = Language();
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/pupils-" + language + ".png");
        window.grab().save(folder + "/pupils-window-" + language + ".png");
    }
}

} // namespace
