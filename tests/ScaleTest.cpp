#include "MainFormFixture.h"

#include "app/Scale.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QStatusBar>

namespace {

// The main window is 777 by 642 pixels at 100 %; a scale is offered plainly
// only when that many times it fits the screen's free area.
TEST(ScaleTest, AScaleFitsWhenTheMainWindowDoes)
{
    const QSize main(777, 642);
    const struct {
        QSize screen;
        int percent;
        bool fits;
    } rows[] = {
        {{1280, 800}, 100, true},   {{1280, 800}, 125, false},  {{1280, 1024}, 125, true}, {{1280, 1024}, 150, true}, {{1280, 1024}, 200, false},
        {{1920, 1080}, 150, true},  {{1920, 1080}, 200, false}, {{2560, 1600}, 200, true}, {{1554, 1284}, 200, true},
        {{1553, 1284}, 200, false}, {{1554, 1283}, 200, false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ScaleFits(main, row.screen, row.percent), row.fits)
            << row.screen.width() << "x" << row.screen.height() << " at " << row.percent;
}

// A scale saved on a large monitor that would not fit this screen is not
// applied at start: the largest scale up to it that fits is.
TEST(ScaleTest, AScaleThatDoesNotFitStartsAtTheLargestThatDoes)
{
    const struct {
        int saved;
        QSize screen;
        int started;
    } rows[] = {
        {150, {1920, 1050}, 150}, {150, {1280, 770}, 100}, {200, {1280, 1024}, 150},
        {200, {2560, 1400}, 200}, {125, {1024, 740}, 100}, {100, {640, 480}, 100},
    };
    for (const auto &row : rows)
        EXPECT_EQ(StartScale(row.saved, MainWindowAt100, row.screen), row.started)
            << row.saved << " on " << row.screen.width() << "x" << row.screen.height();
}

TEST(ScaleTest, FactorsGoBothWays)
{
    for (int percent : Scales)
        EXPECT_EQ(ScaleOfFactor(FactorOfScale(percent)), percent);
    EXPECT_EQ(FactorOfScale(125), "1.25");
    EXPECT_EQ(FactorOfScale(200), "2");
    EXPECT_EQ(ScaleOfFactor(""), 100);
    EXPECT_EQ(ScaleOfFactor("large"), 100);
    EXPECT_EQ(ScaleOfFactor("-1"), 100);
}

// A stored scale that is none of those offered starts the program at 100 %.
TEST(ScaleTest, OnlyAnOfferedScaleIsStored)
{
    TSettings().Clear();
    EXPECT_EQ(TSettings().Scale(), 100);
    const struct {
        int stored;
        int read;
    } rows[] = {{150, 150}, {200, 200}, {130, 100}, {0, 100}, {100, 100}};
    for (const auto &row : rows) {
        TSettings().SetScale(row.stored);
        EXPECT_EQ(TSettings().Scale(), row.read) << row.stored;
    }
    TSettings().Clear();
}

// Beside the main window when there is room, else against the screen's right
// edge (the main window then moves aside); never beyond the screen.
TEST(ScaleTest, AViewOpensBesideTheMainWindow)
{
    const QSize size = TNetworkView::OpeningSize(QSize(1280, 800));
    EXPECT_LE(777 + 8 + size.width(), 1280);
    EXPECT_LE(size.height(), 800);
    const struct {
        QRect screen, main;
        QRect place;
    } rows[] = {
        {{0, 0, 1280, 800}, {0, 0, 777, 642}, {785, 0, 490, 720}},
        {{0, 0, 1280, 800}, {251, 79, 777, 642}, {790, 79, 490, 720}},
        {{0, 0, 1280, 800}, {251, 150, 777, 642}, {790, 80, 490, 720}},
        {{0, 0, 1920, 1080}, {571, 219, 777, 642}, {1356, 219, 490, 720}},
        {{0, 0, 800, 600}, {11, 0, 777, 600}, {310, 0, 490, 600}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(TViewsController::BesidePlace(row.screen, row.main, TNetworkView::OpeningSize(row.screen.size())),
                  row.place)
            << row.main.left() << "," << row.main.top() << " on " << row.screen.width();
}

// The scale applies at the next start: choosing one stores it and says so,
// and the running scale stays as it is.
TEST_F(MainFormTest, ChosenScaleIsRememberedForTheNextStart)
{
    const QList<QAction *> items{form->Scale100Item, form->Scale125Item, form->Scale150Item, form->Scale200Item};
    EXPECT_TRUE(form->Scale100Item->isChecked());
    EXPECT_TRUE(form->ViewMenu->actions().contains(form->ScaleMenu->menuAction()));
    form->Scale150Item->trigger();
    EXPECT_EQ(TSettings().Scale(), 150);
    for (QAction *item : items)
        EXPECT_EQ(item->isChecked(), item == form->Scale150Item) << item->text().toStdString();
    EXPECT_EQ(form->ScaleNoteItem->text(), "Масштаб 150 % — со следующего запуска");
    EXPECT_FALSE(form->ScaleNoteItem->isEnabled());
    EXPECT_EQ(form->statusBar()->currentMessage(), "Масштаб 150 % будет применён при следующем запуске программы.");
    form->Scale100Item->trigger();
    EXPECT_EQ(TSettings().Scale(), 100);
    EXPECT_EQ(form->ScaleNoteItem->text(), "Новый масштаб — со следующего запуска");
}

} // namespace
