#include "MainFormFixture.h"
#include "PrintedFigures.h"

#include "GlyphSupport.h"
#include "letters/Alphabet.h"
#include "network/PixelNetwork.h"
#include "app/QtTranslations.h"
#include "views/HandPanel.h"
#include "views/LessonViews.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>

#include <array>
#include <cmath>

namespace {

// Where the mouse stands over pixel (x, y) of a tile of cell pixels a value.
QPoint over(int x, int y, int cell)
{
    return QPoint(4 + x * cell + cell / 2, 16 + y * cell + cell / 2);
}

void mouse(QWidget *tile, QEvent::Type type, const QPoint &at)
{
    QMouseEvent event(type, QPointF(at), tile->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &event);
}

void leave(QWidget *tile)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(tile, &event);
}

TWhyMaps fourMaps()
{
    TWhyMaps why;
    for (int i = 0; i < 4; ++i) {
        TValueMap map;
        map.title = QStringLiteral("карта %1").arg(i);
        map.values.assign(1024, 0.25 * i);
        why.maps.push_back(map);
    }
    return why;
}

// A hover shows the pixel under the mouse; a click keeps its pixel through
// every hover and leave until another pixel is clicked; a new source works
// the kept pixel out afresh.
TEST(HandPanel, HoverShowsAndAClickKeepsUntilAnotherClick)
{
    TWhyView view;
    view.SetWhy(fourMaps(), TNetKind::Whole);
    int generation = 1;
    auto source = [&generation](int map, int pixel) {
        if (pixel < 0)
            return THandCalculation{false, HandCalculationHint(), {}};
        THandCalculation c;
        c.available = true;
        c.heading = QStringLiteral("%1: map %2 pixel %3").arg(generation).arg(map).arg(pixel);
        return c;
    };
    view.Hand()->SetSource(source);
    const std::vector<TMapTile *> &tiles = view.Tiles();
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_EQ(view.Hand()->Text(), HandCalculationHint());

    struct Step {
        const char *name;
        int tile;
        QEvent::Type type;
        int x, y;
        const char *shows;
    };
    const Step steps[] = {
        {"hover", 1, QEvent::MouseMove, 3, 2, "1: map 1 pixel 67"},
        {"another hover", 3, QEvent::MouseMove, 31, 31, "1: map 3 pixel 1023"},
        {"click", 2, QEvent::MouseButtonPress, 5, 0, "1: map 2 pixel 5"},
        {"hover after the click", 1, QEvent::MouseMove, 0, 0, "1: map 2 pixel 5"},
        {"leave after the click", 1, QEvent::Leave, 0, 0, "1: map 2 pixel 5"},
        {"above the map", 0, QEvent::MouseButtonPress, 3, -3, "1: map 2 pixel 5"},
        {"another click", 0, QEvent::MouseButtonPress, 0, 31, "1: map 0 pixel 992"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.type == QEvent::Leave)
            leave(tiles[std::size_t(step.tile)]);
        else
            mouse(tiles[std::size_t(step.tile)], step.type, over(step.x, step.y, 4));
        EXPECT_EQ(view.Hand()->Text(), QString::fromLatin1(step.shows));
    }
    generation = 2;
    view.Hand()->SetSource(source);
    EXPECT_EQ(view.Hand()->Text(), QStringLiteral("2: map 0 pixel 992"));
    // A page with nothing to explain has nothing to work out.
    view.SetMessage(QStringLiteral("Сети нет."));
    EXPECT_TRUE(view.Hand()->isHidden());
}

// A hover before any click goes back to the hint when the mouse leaves.
TEST(HandPanel, LeavingWithoutAClickShowsTheHint)
{
    TWhyView view;
    view.SetWhy(fourMaps(), TNetKind::Whole);
    view.Hand()->SetSource([](int, int pixel) {
        return pixel < 0 ? THandCalculation{false, HandCalculationHint(), {}} : THandCalculation{true, QString::number(pixel), {}};
    });
    mouse(view.Tiles()[0], QEvent::MouseMove, over(1, 0, 4));
    EXPECT_EQ(view.Hand()->Text(), QStringLiteral("1"));
    leave(view.Tiles()[0]);
    EXPECT_EQ(view.Hand()->Text(), HandCalculationHint());
    EXPECT_EQ(view.Hand()->KeptPixel(), -1);
}

// On the whole-glyph kind's why page every map is of the glyph's places: the
// pixel worked out is outlined on all four; the pixel network's maps are of
// different things, and only the map under the mouse is outlined.
TEST(HandPanel, TheWholeGlyphKindOutlinesThePixelOnEveryMap)
{
    struct Case {
        const char *name;
        TNetKind kind;
        std::array<int, 4> hovered, clicked, left;
    };
    const Case cases[] = {
        {"whole glyph", TNetKind::Whole, {67, 67, 67, 67}, {5, 5, 5, 5}, {5, 5, 5, 5}},
        {"pixel", TNetKind::Pixel, {-1, 67, -1, -1}, {-1, -1, 5, -1}, {-1, -1, 5, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWhyView view;
        view.SetWhy(fourMaps(), c.kind);
        view.Hand()->SetSource([](int, int pixel) {
            return pixel < 0 ? THandCalculation{false, HandCalculationHint(), {}} : THandCalculation{true, QString::number(pixel), {}};
        });
        const std::vector<TMapTile *> &tiles = view.Tiles();
        auto pointed = [&tiles] {
            std::array<int, 4> on{};
            for (std::size_t i = 0; i < on.size(); ++i)
                on[i] = tiles[i]->Pointed();
            return on;
        };
        mouse(tiles[1], QEvent::MouseMove, over(3, 2, 4));
        EXPECT_EQ(pointed(), c.hovered);
        mouse(tiles[2], QEvent::MouseButtonPress, over(5, 0, 4));
        EXPECT_EQ(pointed(), c.clicked);
        leave(tiles[2]);
        mouse(tiles[0], QEvent::MouseMove, over(9, 9, 4));
        EXPECT_EQ(pointed(), c.left) << "the click keeps its pixel";
    }
    // Shown again for the pixel network, the kept pixel stays on its map only.
    TWhyView view;
    view.SetWhy(fourMaps(), TNetKind::Whole);
    view.Hand()->SetSource([](int, int pixel) { return THandCalculation{pixel >= 0, QString::number(pixel), {}}; });
    mouse(view.Tiles()[3], QEvent::MouseButtonPress, over(1, 0, 4));
    view.SetWhy(fourMaps(), TNetKind::Pixel);
    EXPECT_EQ(view.Tiles()[0]->Pointed(), -1);
    EXPECT_EQ(view.Tiles()[3]->Pointed(), 1);
}

// The main window's views: the pixel network's why and step pages work out
// the pixel pointed at with the network's own numbers, and the deep
// network's say there is nothing to work out.
class HandPanelFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        lessons = &form->Views().Lessons();
        form->Image->setPicture(DrawnTe());
    }
    TLessonsController *lessons = nullptr;
};

TEST_F(HandPanelFormTest, PixelNetworksPagesWorkOutItsOwnNumbers)
{
    form->SelectKind(TNetKind::Pixel);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    TLetterNetwork &network = form->Session().Network();
    std::vector<double> weights(1024 * 1024);
    for (std::size_t n = 0; n < weights.size(); ++n)
        weights[n] = double(int(n % 17) - 8) / 24.0;
    network.SetAllWeights(weights);
    lessons->WhyItem()->trigger();
    form->Views().Flush();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    // Pixel (12, 4) of "Т" is ink: its neuron's sum is that of its weights.
    const int p = 4 * 32 + 12;
    ASSERT_EQ(DrawnTe().Pixel(12, 4), clBlack);
    network.Recognize(DrawnTe());
    const double output = network.State().outputs[std::size_t(p)];
    double sum = 0.0;
    for (std::size_t i = 0; i < 1024; ++i)
        sum += weights[std::size_t(p) * 1024 + i];
    THandPanel *why = lessons->WhyView()->Hand();
    mouse(lessons->WhyView()->Tiles()[0], QEvent::MouseButtonPress, over(12, 4, 4));
    QStringList lines = why->Text().split(u'\n');
    ASSERT_EQ(lines.size(), 5) << why->Text().toStdString();
    EXPECT_EQ(figures(lines[0])[0].value, p + 1);
    EXPECT_TRUE(Agrees(last(lines[3], 1)[0], sum)) << lines[3].toStdString();
    EXPECT_TRUE(Agrees(last(lines[4], 3)[1], output)) << lines[4].toStdString();

    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    lessons->StepItem()->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const std::vector<double> after = network.AllWeights();
    THandPanel *step = lessons->StepView()->Hand();
    ASSERT_EQ(lessons->StepView()->Tiles().size(), 1u);
    mouse(lessons->StepView()->Tiles()[0], QEvent::MouseMove, over(12, 4, 6));
    lines = step->Text().split(u'\n');
    ASSERT_GE(lines.size(), 5) << step->Text().toStdString();
    const std::vector<TPrinted> delta = last(lines[4], 5);
    EXPECT_TRUE(Agrees(delta[2], output));
    EXPECT_TRUE(Agrees(delta[4], after[std::size_t(p) * 1024] - weights[std::size_t(p) * 1024])) << lines[4].toStdString();
    EXPECT_NE(delta[4].value, 0.0);
}

// The why page of the whole-glyph kind, a pixel worked out and the search of
// the fewest pixels under it, fits the views window as it opens beside the
// main window on a projector's screen, in both languages: nothing scrolls
// sideways, so no line is cut at the right.
TEST_F(HandPanelFormTest, WhyPageFitsTheViewsWindowAsItOpens)
{
    for (const char *language : {"ru", "en"}) {
        SCOPED_TRACE(language);
        QList<QTranslator *> translators =
            InstallTranslations(QCoreApplication::instance(), QString::fromLatin1(language), QStringLiteral(VELMIK_TRANSLATIONS_DIR));
        {
            TMainForm window;
            answerQuestions(window);
            window.SelectKind(TNetKind::Whole);
            QTest::mouseClick(window.CreateNetButton, Qt::LeftButton);
            window.Image->setPicture(DrawnTe());
            QTest::mouseClick(window.RecognizeButton, Qt::LeftButton);
            TLessonsController &whyLessons = window.Views().Lessons();
            whyLessons.WhyItem()->trigger();
            window.Views().Flush();
            TWhyView *why = whyLessons.WhyView();
            mouse(why->Tiles()[1], QEvent::MouseButtonPress, over(15, 8, 4));
            ASSERT_TRUE(why->Hand()->Text().contains(u'×')) << why->Hand()->Text().toStdString();
            TNetworkView *views = window.Views().NetworkView();
            // The width it opens at beside the main window on a projector's
            // screen; narrower still (a screen 1024 wide), every page scrolls.
            const int opening = TNetworkView::OpeningSize(QSize(1280, 800)).width();
            EXPECT_LE(views->minimumSizeHint().width(), opening);
            views->resize(opening, 720);
            QCoreApplication::processEvents();
            QScrollArea *area = nullptr;
            for (QWidget *up = why->parentWidget(); up && !area; up = up->parentWidget())
                area = qobject_cast<QScrollArea *>(up);
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "the page " << why->minimumSizeHint().width() << " wide";
            EXPECT_LE(why->Hand()->geometry().right(), area->viewport()->width());
        }
        qDeleteAll(translators);
        qDeleteAll(InstallTranslations(QCoreApplication::instance(), QStringLiteral("ru"), QString()));
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(HandPanelFormTest, DeepNetworksPagesSayThereIsNoneByHand)
{
    form->SelectKind(TNetKind::Deep);
    QTest::mouseClick(form->CreateNetButton, Qt::LeftButton);
    lessons->WhyItem()->trigger();
    form->Views().Flush();
    form->RightAnswerEdit->setText(QStringLiteral("Т"));
    lessons->StepItem()->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    for (const auto &[name, tile, hand] : {std::tuple("why", lessons->WhyView()->Tiles()[0], lessons->WhyView()->Hand()),
                                           std::tuple("step", lessons->StepView()->Tiles()[0], lessons->StepView()->Hand())}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(hand->Text().contains(QStringLiteral("глубокой"))) << hand->Text().toStdString();
        mouse(tile, QEvent::MouseMove, over(1, 1, 4));
        EXPECT_TRUE(hand->Text().contains(QStringLiteral("глубокой"))) << hand->Text().toStdString();
    }
}

} // namespace
