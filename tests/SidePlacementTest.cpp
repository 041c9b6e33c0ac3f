#include "MainFormFixture.h"

#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/SidePlacement.h"
#include "views/ViewsController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <memory>

namespace {

constexpr int Gap = 8;

// Every side window, on the projector, the monitors and the small screens a
// lesson meets, first opened or at a place remembered from an earlier one,
// opens wholly on the screen, beside the main window when both fit, and
// never on a window already open.
TEST(SidePlacementTest, ASideWindowOpensOnTheScreenBesideTheMainWindow)
{
    const QSize views(490, 720);
    const struct {
        const char *name;
        QRect screen, main;
        QSize size;
        QRect remembered;
        QList<QRect> open;
        QRect view;
        QPoint main2;
    } rows[] = {
        {"1280, first opening: the main window moves aside", {0, 0, 1280, 800}, {251, 79, 777, 642}, views, {}, {},
         {790, 79, 490, 720}, {5, 79}},
        {"1280, remembered over the main window's column", {0, 0, 1280, 800}, {251, 79, 777, 642}, views,
         {600, 50, 490, 720}, {}, {790, 79, 490, 720}, {5, 79}},
        {"1280, remembered place partly off the screen", {0, 0, 1280, 800}, {251, 79, 777, 642}, views,
         {1100, 500, 490, 720}, {}, {790, 80, 490, 720}, {5, 79}},
        {"1280, remembered clear of the main window", {0, 0, 1280, 800}, {251, 79, 777, 642}, {480, 640},
         {0, 0, 240, 300}, {}, {0, 0, 240, 300}, {251, 79}},
        {"1280, a second window on the first one's place", {0, 0, 1280, 800}, {5, 79, 777, 642}, views, {},
         {{790, 79, 490, 720}}, {790, 55, 490, 720}, {5, 79}},
        {"1920, room to the right", {0, 0, 1920, 1080}, {571, 219, 777, 642}, views, {}, {}, {1356, 219, 490, 720},
         {571, 219}},
        {"1920, a second window on the first one's place", {0, 0, 1920, 1080}, {571, 219, 777, 642}, views, {},
         {{1356, 219, 490, 720}}, {1356, 243, 490, 720}, {571, 219}},
        {"1920 with a panel on the left, remembered place", {64, 0, 1856, 1050}, {600, 200, 777, 642}, views,
         {1400, 100, 490, 720}, {}, {1400, 100, 490, 720}, {600, 200}},
        {"1024, no room: narrowed at the left edge, the main window right", {0, 0, 1024, 768}, {123, 63, 777, 642},
         views, {}, {}, {0, 48, 400, 720}, {247, 63}},
        {"1024, remembered over the main window", {0, 0, 1024, 768}, {123, 63, 777, 642}, views, {500, 0, 490, 720},
         {}, {0, 48, 400, 720}, {247, 63}},
        {"1280, a second window while the first is open: the main window stays", {0, 0, 1280, 800}, {5, 79, 777, 642},
         {680, 640}, {}, {{790, 80, 490, 720}}, {790, 55, 490, 640}, {5, 79}},
        {"1280, remembered over the main window while another is open", {0, 0, 1280, 800}, {5, 79, 777, 642},
         {680, 640}, {300, 100, 680, 640}, {{790, 80, 490, 720}}, {790, 55, 490, 640}, {5, 79}},
        {"1024, a window of fixed width narrowed to the room: both side by side", {0, 0, 1024, 768},
         {123, 63, 777, 642}, {239, 180}, {}, {}, {785, 63, 239, 180}, {0, 63}},
        {"800, no room", {0, 0, 800, 600}, {11, 0, 777, 600}, {490, 600}, {}, {}, {0, 0, 400, 600}, {23, 0}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const TSidePlace place = SidePlace(row.screen, row.main, row.size, 400, row.remembered, row.open);
        EXPECT_EQ(place.view, row.view);
        EXPECT_EQ(place.main, row.main2);
        EXPECT_TRUE(row.screen.contains(place.view));
        const QRect main(place.main, row.main.size());
        EXPECT_TRUE(row.screen.contains(main));
        if (row.screen.width() >= row.main.width() + Gap + place.view.width())
            EXPECT_FALSE(place.view.intersects(main));
        else
            // Only the main window's left part is covered, its controls' column stays clear.
            EXPECT_LE(place.view.right() - main.left(), 400 - (row.screen.width() - row.main.width()));
        for (const QRect &other : row.open)
            EXPECT_NE(other.topLeft(), place.view.topLeft());
    }
}

// The views window as the program makes it, on the screens a lesson meets,
// the main window where it first opens (centred): beside the main window
// whenever the room left is of use, narrowed to it on a 1024-pixel screen, so
// that none of the main window's controls is covered; where no room is left,
// as wide as shows its pages whole, clear of the "Действия" column.
TEST_F(MainFormTest, TheViewsWindowLeavesTheMainWindowsControlsClearOnEachScreen)
{
    form->NetworkViewItem->trigger();
    TNetworkView *views = form->Views().NetworkView();
    ASSERT_TRUE(views);
    const int narrowest = views->minimumSizeHint().width();
    const int whole = views->WholeWidth();
    EXPECT_GT(whole, narrowest) << "its pages scroll rather than widen it";
    const struct {
        const char *name;
        QRect screen, main;
        QRect view;
        QPoint main2;
        bool covers;
    } rows[] = {
        {"1024x768", {0, 0, 1024, 768}, {123, 63, 777, 642}, {0, 48, 239, 720}, {247, 63}, false},
        {"1280x800", {0, 0, 1280, 800}, {251, 79, 777, 642}, {790, 79, 490, 720}, {5, 79}, false},
        {"1920x1080", {0, 0, 1920, 1080}, {571, 219, 777, 642}, {1356, 219, 490, 720}, {571, 219}, false},
        {"800x600", {0, 0, 800, 600}, {11, 0, 777, 600}, {0, 0, std::max(whole, 220), 600}, {23, 0}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const TSidePlace place =
            SidePlace(row.screen, row.main, TNetworkView::OpeningSize(row.screen.size()), narrowest, {}, {}, whole);
        EXPECT_EQ(place.view, row.view);
        EXPECT_EQ(place.main, row.main2);
        const QRect mainNow(place.main, row.main.size());
        EXPECT_TRUE(row.screen.contains(place.view));
        EXPECT_TRUE(row.screen.contains(mainNow));
        EXPECT_EQ(place.view.intersects(mainNow), row.covers);
        // The "Действия" column begins 520 pixels into the main window.
        if (row.covers)
            EXPECT_LT(place.view.right(), mainNow.left() + 520);
        EXPECT_GE(place.view.width(), narrowest);
    }
    // The window takes the narrow place as given.
    views->hide();
    views->resize(239, 700);
    EXPECT_EQ(views->width(), 239);
}

// A place is remembered for the screen it was chosen on; another screen's
// size starts afresh, and two windows never open on each other.
TEST(SidePlacementTest, PlacesAreRememberedPerScreenSize)
{
    TSettings().Clear();
    QWidget main;
    main.setObjectName("Main");
    main.resize(300, 200);
    main.move(0, 0);
    main.show();
    const QSize screen = main.screen()->availableGeometry().size();
    auto *first = new QWidget(&main, Qt::Window);
    first->setObjectName("First");
    PlaceSideWindow(main, *first, QSize(240, 180));
    first->show();
    EXPECT_EQ(first->pos().x(), main.frameGeometry().right() + 1 + Gap);
    auto *second = new QWidget(&main, Qt::Window);
    second->setObjectName("Second");
    PlaceSideWindow(main, *second, QSize(240, 180));
    second->show();
    EXPECT_NE(second->pos(), first->pos());
    EXPECT_TRUE(main.screen()->availableGeometry().contains(second->geometry()));

    first->move(340, 30);
    first->resize(250, 190);
    first->hide();
    EXPECT_EQ(TSettings().ViewGeometry(SidePlaceKey("First", screen)), "340,30,250,190");
    EXPECT_TRUE(TSettings().ViewGeometry(SidePlaceKey("First", QSize(1920, 1080))).isEmpty());
    second->hide();
    PlaceSideWindow(main, *first, QSize(240, 180));
    EXPECT_EQ(first->pos(), QPoint(340, 30));
    EXPECT_EQ(first->size(), QSize(250, 190));

    // A stored place that is no place is ignored.
    TSettings().SetViewGeometry(SidePlaceKey("Third", screen), "12,x,3");
    QWidget third(&main, Qt::Window);
    third.setObjectName("Third");
    PlaceSideWindow(main, third, QSize(240, 180));
    EXPECT_EQ(third.size(), QSize(240, 180));
    TSettings().Clear();
}

// A minimised views window comes back by the items that show it.
TEST_F(MainFormTest, MinimisedViewsWindowIsRestoredByItsItems)
{
    TViewsController &views = form->Views();
    for (QAction *item : {form->NetworkViewItem, views.Lessons().WhyItem()}) {
        SCOPED_TRACE(item->text().toStdString());
        item->trigger();
        ASSERT_TRUE(views.NetworkView());
        views.NetworkView()->showMinimized();
        ASSERT_TRUE(views.NetworkView()->isMinimized());
        item->trigger();
        EXPECT_FALSE(views.NetworkView()->isMinimized());
        EXPECT_TRUE(views.NetworkView()->isVisible());
    }
}

} // namespace
