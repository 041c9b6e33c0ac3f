/*
 * Checks that what one TSettings object stores is read by another, and what the getters return
 * while nothing is stored. The fixture clears the shared store before and after each test, so a
 * test neither sees values left by an earlier one nor leaves its own behind.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { TSettings().Clear(); }
    void TearDown() override { TSettings().Clear(); }
};

TEST_F(SettingsTest, EveryKeyHasItsValueBeforeItIsFirstSet)
{
    const TSettings settings;
    EXPECT_EQ(settings.NetworkKind(), TNetKind::Pixel);
    EXPECT_EQ(settings.Variations(), 8);
    EXPECT_EQ(settings.PenWidth(), 1);
    EXPECT_FALSE(settings.RecognizeWhileDrawing());
    EXPECT_FALSE(settings.LetterScales());
    EXPECT_EQ(settings.TestFolder(), std::nullopt);
    EXPECT_TRUE(settings.ViewGeometry("networkView").isEmpty());
}

// Each value set is what a later instance reads, and keys do not overlap.
TEST_F(SettingsTest, ValuesSetAreReadBackByAnotherInstance)
{
    {
        TSettings settings;
        settings.SetNetworkKind(TNetKind::Whole);
        // With a default of 8, 0 must come back as 0 and not be taken for a missing value.
        settings.SetVariations(0);
        settings.SetPenWidth(3);
        settings.SetRecognizeWhileDrawing(true);
        settings.SetLetterScales(true);
        settings.SetViewGeometry("networkView", "n");
        settings.SetViewGeometry("confusionView", "c");
    }
    // The writer's scope has ended, so the values read here must have outlived the object that set
    // them.
    const TSettings settings;
    EXPECT_EQ(settings.NetworkKind(), TNetKind::Whole);
    EXPECT_EQ(settings.Variations(), 0);
    EXPECT_EQ(settings.PenWidth(), 3);
    EXPECT_TRUE(settings.RecognizeWhileDrawing());
    EXPECT_TRUE(settings.LetterScales());
    EXPECT_EQ(settings.ViewGeometry("networkView"), "n");
    EXPECT_EQ(settings.ViewGeometry("confusionView"), "c");
    // Writing the other keys must not make a folder look chosen.
    EXPECT_EQ(settings.TestFolder(), std::nullopt);
}

// A test folder chosen as none differs from one never chosen.
TEST_F(SettingsTest, AnEmptyTestFolderIsAChoice)
{
    const QString rows[] = {"", "/tmp/tests/"};
    for (const QString &folder : rows) {
        TSettings().SetTestFolder(folder);
        EXPECT_EQ(TSettings().TestFolder(), std::optional<QString>(folder)) << folder.toStdString();
    }
}

} // namespace
