#include "FileTestSupport.h"
#include "GlyphSupport.h"

#include "glyph/Prepare.h"
#include "lessons/LetterTemplates.h"
#include "platform/Exception.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A letter's average is the mean of its samples as prepared, each once; a
// sample without ink is left out and counted, a file of no letter ignored.
TEST(LetterTemplates, AveragesATinyFolderByLetter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/";
    const TBitmap wide = BoxGlyph(2, 12, 30, 18), tall = BoxGlyph(12, 2, 18, 30);
    writeBmp(folder + "Ш_wide.bmp", wide);
    writeBmp(folder + "Ш_tall.bmp", tall);
    writeBmp(folder + "Щ_tall.bmp", tall);
    writeBmp(folder + "Щ_white.bmp", BoxGlyph(0, 0, 0, 0));
    writeBmp(folder + "1_digit.bmp", wide);

    const TGlyphAverages averages = AverageTaughtGlyphs({folder});
    const int sha = LetterToClass(u'Ш'), shcha = LetterToClass(u'Щ');
    EXPECT_EQ(averages.counts[std::size_t(sha - 1)], 2);
    EXPECT_EQ(averages.counts[std::size_t(shcha - 1)], 1);
    EXPECT_EQ(averages.Total(), 3);
    EXPECT_EQ(averages.empty, 1);
    const TGlyphInputs w = PrepareGlyph(wide), t = PrepareGlyph(tall);
    for (std::size_t i = 0; i < w.size(); ++i) {
        ASSERT_EQ(averages.averages[std::size_t(sha - 1)][i], (w[i] + t[i]) / 2) << i;
        ASSERT_EQ(averages.averages[std::size_t(shcha - 1)][i], t[i]) << i;
        ASSERT_EQ(averages.averages[0][i], 0.0) << "a letter without samples";
    }
}

TEST(LetterTemplates, ASampleThatCannotBeReadIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeBytes(dir.path() + "/Ш_broken.bmp", "BM not a picture");
    try {
        AverageTaughtGlyphs({dir.path() + "/"});
        ADD_FAILURE() << "not refused";
    } catch (const Exception &error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Образец " + dir.path() + "/Ш_broken.bmp не читается: "))
            << error.what();
    }
}

// Weights and average, each under its own greatest value, and their
// difference; the likeness is the cosine of the two.
TEST(LetterTemplates, DifferenceAndLikenessOfKnownMaps)
{
    TGlyphAverages averages;
    averages.averages[4][1] = 1.0;
    averages.averages[4][2] = 0.5;
    averages.counts[4] = 7;
    std::vector<double> weights(GlyphPixels, 0.0);
    weights[0] = 2.0;
    weights[1] = -1.0;
    const TTemplateRow row = TemplateRow(5, weights, averages);
    EXPECT_EQ(row.difference.values[0], 1.0);  // weighed, no ink in the template
    EXPECT_EQ(row.difference.values[1], -1.5); // the template's ink, weighed against
    EXPECT_EQ(row.difference.values[2], -0.5); // the template's ink, not weighed
    EXPECT_EQ(row.difference.values[3], 0.0);
    EXPECT_DOUBLE_EQ(row.likeness, -0.4);
    EXPECT_EQ(row.samples, 7);
    EXPECT_EQ(row.weights.scale, 2.0);
    EXPECT_EQ(row.average.scale, 1.0);
    EXPECT_FALSE(row.average.diverging);
    EXPECT_EQ(row.difference.scale, 1.5);
    EXPECT_EQ(row.weights.title, QString::fromUtf8("Д веса"));

    // A neuron of all zeros is like no template; nor is a letter without samples.
    EXPECT_TRUE(std::isnan(TemplateRow(5, std::vector<double>(GlyphPixels, 0.0), averages).likeness));
    EXPECT_TRUE(std::isnan(TemplateRow(6, weights, averages).likeness));
}

} // namespace
