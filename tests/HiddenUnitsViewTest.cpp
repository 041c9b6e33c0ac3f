/*
 * Drives the hidden units page through the real main form and compares what it shows with a direct
 * call of the search. The fixture writes three sample glyphs into a scratch test folder, makes a
 * network of the wanted kind and opens the page by its tab. Start runs the search in the
 * background and Wait brings its end, so the checks come before, between and after the two. Flush
 * is called after each change of network or weights, before the page is read.
 */
#include "FileTestSupport.h"
#include "MainFormFixture.h"

#include "lessons/HiddenUnits.h"
#include "network/DeepNetwork.h"
#include "views/HiddenUnitsView.h"
#include "views/LessonsController.h"
#include "views/NetworkView.h"
#include "views/ViewsController.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The views window's page of the hidden units, on the main window.
class HiddenUnitsViewTest : public MainFormTest {
protected:
    // The base SetUp goes first because the form used below comes from it. The first letter of
    // each file name is its class, so the three samples become letters 1, 2 and 3.
    void SetUp() override
    {
        MainFormTest::SetUp();
        form->Session().SampleFolder = own.path() + "/";
        writeGlyph(tests.filePath(QStringLiteral("А_1.bmp")), 4, 2, 8, 29);
        writeGlyph(tests.filePath(QStringLiteral("Б_1.bmp")), 3, 3, 28, 10);
        writeGlyph(tests.filePath(QStringLiteral("В_1.bmp")), 10, 10, 20, 20);
        form->Views().SetTestFolder(tests.path());
    }

    // The seed is put in place before CreateNetwork, which makes the starting weights, so that
    // each run of the test works on the same network.
    void network(TNetKind kind)
    {
        form->Session().SelectKind(kind);
        TRunSettings settings = form->Session().RunSettings();
        settings.seed = 7;
        form->Session().SetRunSettings(settings);
        form->Session().CreateNetwork();
    }

    THiddenUnitsPage *openPage()
    {
        form->show();
        form->NetworkViewItem->trigger();
        TNetworkView *views = form->Views().NetworkView();
        THiddenUnitsPage *page = form->Views().HiddenUnits();
        EXPECT_NE(page, nullptr);
        // The page is looked up by its tab's title, so the test does not depend on the order of
        // the tabs.
        for (int i = 0; i < views->Pages()->count(); ++i)
            if (views->Pages()->tabText(i) == QStringLiteral("Скрытый слой"))
                views->ShowPage(i);
        form->Views().Flush();
        return page;
    }

    QTemporaryDir own, tests;
};

TEST_F(HiddenUnitsViewTest, TheDeepNetworksUnitsAreThoseFoundOnTheTestFolder)
{
    network(TNetKind::Deep);
    THiddenUnitsPage *page = openPage();
    ASSERT_TRUE(page->isVisible());
    EXPECT_TRUE(page->StartButton()->isEnabled());
    EXPECT_TRUE(page->Note()->text().contains(QStringLiteral("64 скрытых нейрона")));
    // Entry 1 of the box is the test folder, as the next check of its text confirms.
    page->SourceBox()->setCurrentIndex(1);
    EXPECT_TRUE(page->SourceBox()->currentText().contains(tests.path()));
    page->Start();
    // The button has to be off between Start and Wait, so that a second search cannot be started
    // over a running one.
    EXPECT_FALSE(page->StartButton()->isEnabled());
    page->Wait();
    EXPECT_TRUE(page->StartButton()->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // A cast to a reference throws std::bad_cast if the session holds another kind of network, so
    // the test cannot go on with the wrong one.
    const auto &deep = dynamic_cast<const TDeepNetwork &>(form->Session().Network());
    // The same network, folder and limits as the page uses, so both results have to agree unit by
    // unit.
    const THiddenUnits expected = FindHiddenUnits(deep, LoadTestSamples(tests.path() + "/"), THiddenUnitsPage::Top,
                                                  THiddenUnitsPage::TopLetters);
    const THiddenUnits &shown = page->Grid()->Units();
    ASSERT_EQ(shown.units.size(), 64u);
    EXPECT_EQ(shown.looked, 3);
    EXPECT_EQ(shown.letters, (std::vector<int>{1, 2, 3}));
    for (int h = 0; h < 64; ++h) {
        const THiddenUnit &unit = shown.units[std::size_t(h)];
        // Asserted, not expected, since the loop below indexes both lists by the length of one.
        ASSERT_EQ(unit.strongest.size(), expected.units[std::size_t(h)].strongest.size()) << h;
        for (std::size_t i = 0; i < unit.strongest.size(); ++i)
            EXPECT_EQ(unit.strongest[i].sample, expected.units[std::size_t(h)].strongest[i].sample) << h;
        EXPECT_EQ(page->Grid()->RowText(h).contains(QStringLiteral("не откликнулся")), unit.fired == 0) << h;
    }
    EXPECT_TRUE(page->Status()->text().contains(QStringLiteral("прочитано рисунков: 3;")));
    EXPECT_TRUE(page->Status()->text().contains(QStringLiteral("молчат нейронов: %1 из 64.").arg(shown.Silent())));

    // A step changes the weights the units were found with; taking it back
    // makes them those again.
    EXPECT_TRUE(page->StaleNote()->isHidden());
    form->RightAnswerEdit->setText(QStringLiteral("Д"));
    Guard([this] { form->Views().Lessons().TakeStep(); });
    form->Views().Flush();
    EXPECT_FALSE(page->StaleNote()->isHidden());
    Guard([this] { form->Views().Lessons().UndoStep(); });
    form->Views().Flush();
    EXPECT_TRUE(page->StaleNote()->isHidden());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // What was found belongs to the network it was found on.
    network(TNetKind::Deep);
    form->Views().Flush();
    EXPECT_TRUE(page->Grid()->Units().units.empty());
    EXPECT_TRUE(page->Status()->text().isEmpty());
}

TEST_F(HiddenUnitsViewTest, ANetworkWithoutHiddenLayerAndAnEmptyFolderAreSaidSo)
{
    network(TNetKind::Whole);
    THiddenUnitsPage *page = openPage();
    EXPECT_TRUE(page->Note()->text().contains(QStringLiteral("нет скрытого слоя")));
    EXPECT_FALSE(page->StartButton()->isEnabled());
    EXPECT_FALSE(page->SourceBox()->isEnabled());
    // The page refuses at once: one error is reported and no search is left running, even though
    // Start was called past the disabled button.
    Guard([page] { page->Start(); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Скрытые нейроны есть только у глубокой сети: создайте или загрузите её."));
    EXPECT_FALSE(page->Running());

    // Changing to a deep network has to enable the open page again without reopening it.
    network(TNetKind::Deep);
    form->Views().Flush();
    EXPECT_TRUE(page->StartButton()->isEnabled());
    QTemporaryDir empty;
    form->Views().SetTestFolder(empty.path());
    page->SourceBox()->setCurrentIndex(1);
    page->Start();
    page->Wait();
    // The list of errors is never cleared here, so the refusal above is still entry 0 and the
    // empty folder's is entry 1.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[1], QStringLiteral("В «%1/» нет образцов букв.").arg(empty.path()));
    EXPECT_TRUE(page->Status()->text().startsWith(QStringLiteral("Не удалось: ")));
    EXPECT_TRUE(page->Grid()->Units().units.empty());
    // A failed search has to give the button back, or the user could not try another folder.
    EXPECT_TRUE(page->StartButton()->isEnabled());
}

} // namespace
