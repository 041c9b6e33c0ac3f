#include "lessons/MapExport.h"

#include "letters/Alphabet.h"

#include "MapSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The CSV holds a header and a row per neuron, every weight reading back
// bit for bit.
TEST(MapExport, WeightsCsvHasOneRowPerNeuronAndExactValues)
{
    for (const auto &[kind, neurons] : {std::pair{TNetKind::Whole, std::size_t(33)}, std::pair{TNetKind::Pixel, std::size_t(1024)}}) {
        SCOPED_TRACE(neurons);
        const std::vector<double> weights = CountingWeights(neurons);
        const QStringList lines = WeightsCsv(weights).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(std::size_t(lines.size()), neurons + 1);
        const QStringList header = lines[0].split(u',');
        ASSERT_EQ(header.size(), 1025);
        EXPECT_EQ(header[0], "letter");
        EXPECT_EQ(header[1], "w1");
        EXPECT_EQ(header[1024], "w1024");
        for (std::size_t n = 0; n < neurons; ++n) {
            const QStringList cells = lines[qsizetype(n + 1)].split(u',');
            ASSERT_EQ(cells.size(), 1025) << "row " << n + 1;
            EXPECT_EQ(cells[0], n < 33 ? LetterText(int(n + 1)) : QString());
            for (std::size_t i = 0; i < 1024; ++i) {
                const double read = cells[qsizetype(i + 1)].toDouble();
                ASSERT_EQ(std::memcmp(&read, &weights[n * 1024 + i], sizeof read), 0) << n << ' ' << i;
            }
        }
        (void)kind;
    }
}

// The pictures are the sizes they say, each value a square of its colour.
TEST(MapExport, PicturesHaveTheirSizeAndColours)
{
    const std::vector<TValueMap> maps = LetterWeightMaps(TNetKind::Whole, CountingWeights(33));
    ASSERT_EQ(maps.size(), 33u);
    EXPECT_TRUE(LetterWeightMaps(TNetKind::Whole, CountingWeights(32)).empty());
    const QImage one = MapPicture(maps[2], 8);
    EXPECT_EQ(one.size(), QSize(256, 256));
    // Value 33 of "В" lies at x=1, y=1: pixels 8..15 of each side.
    EXPECT_EQ(one.pixel(8, 15), DivergingColour(maps[2].values[33], maps[2].scale));
    EXPECT_EQ(one.pixel(255, 0), DivergingColour(maps[2].values[31], maps[2].scale));

    const QImage sheet = MapSheet(maps, 4);
    EXPECT_EQ(sheet.size(), MapSheetSize(33, 4));
    EXPECT_EQ(MapSheetSize(33, 4), QSize(8 + 11 * (128 + 8), 8 + 3 * (18 + 128 + 8) + 34));
    // The first map's first value, under its title.
    EXPECT_EQ(sheet.pixel(8, 8 + 18), DivergingColour(maps[0].values[0], maps[0].scale));
    // The 12th map begins the second row.
    EXPECT_EQ(sheet.pixel(8 + 3, 8 + 18 + 128 + 8 + 18 + 3), DivergingColour(maps[11].values[0], maps[11].scale));
}

} // namespace
