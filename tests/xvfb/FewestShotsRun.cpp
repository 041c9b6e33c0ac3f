#include "ShotsSupport.h"

#include "letters/Alphabet.h"
#include "views/FewestFlipsBox.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

// The fewest pixels that turn a quickly drawn Ш into Щ, marked and then
// applied, grabbed from a real X server (xvfb-run with QT_QPA_PLATFORM=xcb)
// into VELMIK_SHOTS: fewest-marked-LANG.png, fewest-applied-LANG.png, and
// fewest-thick-marked-LANG.png for a Ш of thicker strokes.
// VELMIK_NET names a whole-glyph network file to load; without it the run
// teaches one 20 passes on the shipped samples. Not a test of its own: it
// checks only that the lesson runs without an error.

namespace {

class FewestShots : public TranslatedShots {
protected:
    void shoot(const QString &name) { ShootScreen(name + "-" + Language()); }
};

// A "Ш" drawn with a pen of pen pixels, its legs of three lengths.
TBitmap drawnSha(int pen = 2)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(6, 6, 6 + pen, 27, clBlack);
    glyph.FillRect(15, 9, 15 + pen, 27, clBlack);
    glyph.FillRect(24, 7, 24 + pen, 27, clBlack);
    glyph.FillRect(6, 27 - pen, 24 + pen, 27, clBlack);
    return glyph;
}

// Scrolls the page so that the box's picture is in sight.
void showBox(TFewestFlipsBox &box)
{
    // The picture was just shown: its place is known once laid out.
    QTest::qWait(200);
    for (QWidget *up = box.parentWidget(); up; up = up->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            area->ensureWidgetVisible(box.Tile(), 0, 0);
            break;
        }
}

TEST_F(FewestShots, ShaBecomesShcha)
{
    form->move(10, 10);
    form->show();
    form->PracticePage->setCurrentWidget(form->RecognitionPage);
    QTest::qWaitForWindowExposed(form.get());
    form->SelectKind(TNetKind::Whole);
    if (!ShotsEnv("VELMIK_NET").isEmpty()) {
        form->NetworkDialog.setRunner([](QFileDialog &dialog) {
            dialog.selectFile(ShotsEnv("VELMIK_NET"));
            return true;
        });
        form->LoadNetItem->trigger();
    } else {
        form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
        QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
        form->ArrTeachEdit->setText(QStringLiteral("20"));
        QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    }
    form->Image->setPicture(drawnSha());
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    TLessonsController &lessons = form->Views().Lessons();
    lessons.WhyItem()->trigger();
    form->Views().Flush();
    TFewestFlipsBox *box = lessons.FewestFlips();
    // Chosen as by the user, so that the page keeps it.
    const int shcha = box->TargetBox()->findData(LetterToClass(U'Щ'));
    box->TargetBox()->setCurrentIndex(shcha);
    emit box->TargetBox()->activated(shcha);
    QTest::mouseClick(box->FindButton(), Qt::LeftButton);
    box->WaitForSearch();
    showBox(*box);
    shoot(QStringLiteral("fewest-marked"));
    // The page whole, in a views window wide enough for it.
    TNetworkView *views = form->Views().NetworkView();
    const QRect place = views->geometry();
    views->setGeometry(place.x() - 400, place.y(), place.width() + 400, place.height());
    showBox(*box);
    shoot(QStringLiteral("fewest-marked-wide"));
    views->setGeometry(place);
    QTest::mouseClick(box->ApplyButton(), Qt::LeftButton);
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    form->Views().Flush();
    showBox(*box);
    shoot(QStringLiteral("fewest-applied"));

    // Drawn with a pen of three pixels, one pixel no longer does: every pair
    // is read before the set found is called the least.
    form->Image->setPicture(drawnSha(3));
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);
    form->Views().Flush();
    QTest::mouseClick(box->FindButton(), Qt::LeftButton);
    box->WaitForSearch();
    showBox(*box);
    shoot(QStringLiteral("fewest-thick-marked"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
