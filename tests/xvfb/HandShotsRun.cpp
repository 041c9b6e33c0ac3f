/*
 * Teaches a whole-glyph network and then a pixel network, and for each clicks a pixel on the why
 * page and on the step page, grabbing the screen every time. The clicks all fall on pixel (15, 8),
 * so the four pictures work out the same place of the same glyph. A page must be open and laid out
 * before its tiles are clicked, because the click point is reckoned from the tile's present width.
 * The texts of the hand panel are checked for the whole-glyph network only.
 */
#include "ShotsSupport.h"

#include "GlyphSupport.h"
#include "HelpWindow.h"
#include "letters/Alphabet.h"
#include "views/HandPanel.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// The hand calculations of the why and step pages as a class sees them,
// beside the guide's worked sum, grabbed from a real X server (xvfb-run with
// QT_QPA_PLATFORM=xcb) into VELMIK_SHOTS; VELMIK_TRANSLATIONS, when set,
// makes the run speak English. Not a test of its own: it checks only that
// the pages work a pixel out.

namespace {

void shoot(const QString &name, const QString &language) { ShootScreen(name + "-" + language); }

// Where a click falls on pixel (x, y) of tile.
QPoint over(const TMapTile &tile, int x, int y)
{
    // The map starts 4 pixels from the left and 16 from the top, and its cells are whole pixels
    // wide. For a map 32 wide in a tile of 136, cell is (136 - 8) / 32 = 4, and pixel (15, 8)
    // gives the point (66, 50), the middle of its cell. These margins must agree with how the tile
    // draws itself.
    const int cell = (tile.width() - 8) / tile.Map().width;
    return QPoint(4 + x * cell + cell / 2, 16 + y * cell + cell / 2);
}

class HandShots : public TranslatedShots {
protected:
    void SetUp() override
    {
        TranslatedShots::SetUp();
        form->Session().SampleFolder = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");
        form->Image->setPicture(DrawnTe());
    }
    // The size is set before the waiting and the flush, so callers should take tiles only after
    // this returns.
    TNetworkView &openWhy(const QRect &at)
    {
        form->Views().Lessons().WhyItem()->trigger();
        TNetworkView &view = *form->Views().NetworkView();
        view.setGeometry(at);
        QTest::qWaitForWindowExposed(&view);
        form->Views().Flush();
        return view;
    }
};

TEST_F(HandShots, WhyAndStepByHand)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form->SelectKind(TNetKind::Whole);
    // The second value is the rate; 1/128 is a power of two, so a double holds it exactly, as
    // 0.0078125.
    form->Session().SetRunSettings(TRunSettings{1, 1.0 / 128});
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->ArrTeachEdit->setText(QStringLiteral("5"));
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    form->show();
    form->Image->setPicture(DrawnTe());
    QTest::mouseClick(form->RecognizeButton, Qt::LeftButton);

    TLessonsController &lessons = form->Views().Lessons();
    openWhy(QRect(screen.left(), screen.top(), screen.width() * 3 / 5, screen.height() - 40));
    const TMapTile &product = *lessons.WhyView()->Tiles()[1];
    // Tiles are reached here through const references, while mouseClick wants a plain widget
    // pointer, hence the cast.
    QTest::mouseClick(const_cast<TMapTile *>(&product), Qt::LeftButton, {}, over(product, 15, 8));
    // A multiplication sign shows that the panel wrote out a product. Being an EXPECT, a miss
    // still lets the pictures be taken.
    EXPECT_TRUE(lessons.WhyView()->Hand()->Text().contains(u'×')) << lessons.WhyView()->Hand()->Text().toStdString();

    THelpWindow help;
    // Fills the two fifths the why page leaves free, with a gap of 4 pixels on each side. On a
    // screen 1280 wide the page takes 768, and the guide runs from 772 for 504 pixels.
    help.setGeometry(screen.left() + screen.width() * 3 / 5 + 4, screen.top(), screen.width() * 2 / 5 - 8, screen.height() - 40);
    help.show();
    QTest::qWaitForWindowExposed(&help);
    help.ShowGuide(Language(), QStringLiteral("byhand"));
    shoot(QStringLiteral("hand-why-whole"), Language());
    help.hide();

    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    lessons.StepItem()->trigger();
    form->Views().NetworkView()->setGeometry(screen.adjusted(0, 0, 0, -40));
    // Lets the new size reach the tiles before over() reads their width.
    QTest::qWait(300);
    // Classes count from 1 and tiles from 0, so a letter's tile is its class less one.
    const TMapTile &te = *lessons.StepView()->Tiles()[std::size_t(LetterToClass(U'Т') - 1)];
    QTest::mouseClick(const_cast<TMapTile *>(&te), Qt::LeftButton, {}, over(te, 15, 8));
    EXPECT_TRUE(lessons.StepView()->Hand()->Text().contains(QStringLiteral("Δw"))) << lessons.StepView()->Hand()->Text().toStdString();
    shoot(QStringLiteral("hand-step-whole"), Language());

    // The pixel network's own arithmetic: one pixel on every input.
    form->SelectKind(TNetKind::Pixel);
    // The new kind needs a network of its own, created and taught before its pages are opened.
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    form->ArrTeachEdit->setText(QStringLiteral("2"));
    QTest::mouseClick(form->ArrayTeachButton, Qt::LeftButton);
    form->Image->setPicture(DrawnTe());
    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    openWhy(screen.adjusted(0, 0, 0, -40));
    const TMapTile &glyph = *lessons.WhyView()->Tiles()[0];
    QTest::mouseClick(const_cast<TMapTile *>(&glyph), Qt::LeftButton, {}, over(glyph, 15, 8));
    shoot(QStringLiteral("hand-why-pixel"), Language());
    lessons.StepItem()->trigger();
    QTest::qWait(300);
    const TMapTile &step = *lessons.StepView()->Tiles()[0];
    QTest::mouseClick(const_cast<TMapTile *>(&step), Qt::LeftButton, {}, over(step, 15, 8));
    shoot(QStringLiteral("hand-step-pixel"), Language());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

} // namespace
