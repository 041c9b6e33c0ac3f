/*
 * Checks that CheckPainting reads one folder of samples twice, with the weights the network holds
 * and with a taught set passed beside them, and reports both shares and one letter's figures. The
 * fixture writes four bitmaps and sets weights by hand, so each figure can be counted on paper.
 * One test clears a letter's map and compares the two readings; the other expects an exception
 * where there are no samples.
 */
#include "FileTestSupport.h"
#include "GlyphSupport.h"

#include "lessons/PaintCheck.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// А weighs the arms of a wide bar for it, Б those of a tall one: prepared
// (fitted and centred), a wide bar reads А and a tall one Б. With Б's map
// cleared every output is the same for a tall bar, and the tie goes to А.
class PaintCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        writeBmp(folder + "А_1.bmp", wide);
        writeBmp(folder + "А_2.bmp", wide);
        writeBmp(folder + "Б_1.bmp", tall);
        // A wide bar filed under Б is misread as А by both sets of weights, which keeps the taught
        // share below 1.
        writeBmp(folder + "Б_2.bmp", wide);
        network.Create();
        taught.assign(std::size_t(LetterCount) * GlyphPixels, 0.0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const bool middleRows = y >= 13 && y <= 18, middleColumns = x >= 13 && x <= 18;
                // The centre square, inked by both bars, gets no weight: only the arms tell the
                // letters apart.
                if (middleRows && !middleColumns)
                    taught[std::size_t(y * 32 + x)] = 1.0;
                if (middleColumns && !middleRows)
                    taught[std::size_t(GlyphPixels + y * 32 + x)] = 1.0;
            }
        network.SetAllWeights(taught);
    }

    QTemporaryDir dir;
    QString folder;
    const TBitmap wide = BoxGlyph(2, 13, 30, 19), tall = BoxGlyph(13, 2, 19, 30);
    TWholeNetwork network;
    std::vector<double> taught;
};

TEST_F(PaintCheckTest, ReadsTheFolderWithThePaintedAndTheTaughtWeights)
{
    ASSERT_EQ(network.Recognize(tall), QString::fromUtf8("Б"));
    std::vector<double> painted = taught;
    std::fill(painted.begin() + GlyphPixels, painted.begin() + 2 * GlyphPixels, 0.0);
    network.SetAllWeights(painted);

    // Taught weights miss only Б_2, 3 of 4 or 0.75; with Б's map cleared Б_1 ties and goes to А
    // too, leaving 2 of 4.
    const TPaintCheck check = CheckPainting(network, taught, folder, 2);
    EXPECT_EQ(check.total, 4);
    EXPECT_EQ(check.paintedShare, 0.5);
    EXPECT_EQ(check.taughtShare, 0.75);
    EXPECT_EQ(check.painted.samples, 2);
    EXPECT_EQ(check.painted.right, 0);
    // Pairs of letter read and count: both Б samples were read as letter 1, А.
    EXPECT_EQ(check.painted.readAs, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(check.taught.right, 1);
    EXPECT_EQ(check.taught.readAs, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(check.taught.takenFor, 0);
    const std::vector<double> after = network.AllWeights();
    EXPECT_EQ(std::memcmp(after.data(), painted.data(), after.size() * sizeof(double)), 0) << "the painted weights stay";

    // Needs the painted weights still in the network after the first check. А now takes both Б
    // samples, against one with the taught weights.
    const TPaintCheck ofA = CheckPainting(network, taught, folder, 1);
    EXPECT_EQ(ofA.painted.right, 2);
    EXPECT_EQ(ofA.painted.takenFor, 2);
    EXPECT_EQ(ofA.taught.takenFor, 1);
    EXPECT_EQ(LetterRowText(ofA.painted), QString::fromUtf8("А: верно 2 из 2; за «А» приняты чужих: 2"));
    EXPECT_EQ(LetterRowText(check.painted), QString::fromUtf8("Б: верно 0 из 2; прочитаны как А — 2; за «Б» приняты чужих: 0"));
}

TEST_F(PaintCheckTest, AFolderWithoutSamplesIsRefused)
{
    QTemporaryDir empty;
    // An existing folder with no files and an empty path must both be refused.
    for (const QString &where : {empty.path() + "/", QString()}) {
        try {
            CheckPainting(network, taught, where, 1);
            ADD_FAILURE() << "not refused";
        } catch (const Exception &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("В папке проверки нет образцов: ")) << error.what();
        }
    }
}

} // namespace
