#include "glyph/Prepare.h"
#include "glyph/StrayInk.h"
#include "letters/Alphabet.h"
#include "network/MakeNetwork.h"
#include "network/SampleFolders.h"
#include "teaching/Evaluation.h"
#include "teaching/SampleTeaching.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>

#include <atomic>
#include <string>
#include <vector>

namespace {

const QString Images = QStringLiteral(VELMIK_SOURCE_DIR "/Images/");

TBitmap glyphOf(const std::vector<std::string> &rows)
{
    TBitmap glyph(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width(); ++x)
            if (rows[std::size_t(y)][std::size_t(x)] == '#')
                glyph.SetPixel(x, y, clBlack);
    return glyph;
}

struct StrayCase {
    const char *name;
    std::vector<std::string> rows;
    int strokeWidth;
    std::vector<bool> strays; // each piece, in the order of its first pixel
};

class StrayPiecesTest : public testing::TestWithParam<StrayCase> {};

TEST_P(StrayPiecesTest, AreToldBySizeAgainstTheStrokeWidth)
{
    const TBitmap glyph = glyphOf(GetParam().rows);
    EXPECT_EQ(StrokeWidth(glyph), GetParam().strokeWidth);
    EXPECT_EQ(StrayPieces(glyph), GetParam().strays);
}

INSTANTIATE_TEST_SUITE_P(
    Glyphs, StrayPiecesTest,
    testing::Values(
        StrayCase{"NoInk", {"....", "...."}, 0, {}},
        // A pen of four: three pixels together are a stray spot, four are not.
        StrayCase{"UnderAQuarterOfTheWidthSquared",
                  {"##.....##", "#......##", "..####...", "..####...", "..####...", "..####...", "..####...",
                   "..####...", "........#", ".......##"},
                  4,
                  {true, false, false, true}},
        // Ё's dots of two pixels over strokes two pixels wide.
        StrayCase{"DotsOfEAsWideAsItsStrokes",
                  {"##..##", "......", "######", "######", "##....", "######", "######"},
                  2,
                  {false, false, false}},
        // Strokes of one pixel: no piece is too small.
        StrayCase{"OnePixelStrokes", {"#...#", ".....", "#####", "#....", "#####"}, 1, {false, false, false}},
        // The largest piece is the glyph's, however small.
        StrayCase{"TheLargestPieceStays", {"#..", "...", "..#"}, 1, {false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

// A glyph with its stray spots is prepared as the glyph without them: the box is
// the strokes'.
TEST(StrayInkTest, PreparationLeavesStraysOutOfTheBoxAndTheInk)
{
    TBitmap bar(32, 32);
    bar.FillRect(12, 4, 17, 28, clBlack);
    TBitmap Strayled = bar;
    Strayled.SetPixel(0, 0, clBlack);
    Strayled.FillRect(30, 30, 32, 31, clBlack);
    Strayled.SetPixel(3, 20, 0x808080);
    EXPECT_EQ(WithoutStrayInk(Strayled), bar);
    EXPECT_EQ(PrepareGlyph(Strayled), PrepareGlyph(bar));
    EXPECT_EQ(BoxGlyph(Strayled), BoxGlyph(bar));
}

// Every sample that comes with the program, and every held-out glyph, has
// no stray spot: each is prepared bit for bit as before stray spots were told, which
// the digest of all their prepared inputs pins.
TEST(StrayInkTest, ShippedAndHeldOutGlyphsHaveNone)
{
    quint64 digest = 14695981039346656037u;
    int glyphs = 0;
    for (const QString &folder : {Images, Images + QStringLiteral("проверка"), Images + HandwritingFolderName()}) {
        const bool nested = folder != Images;
        QDirIterator files(folder, {QStringLiteral("*.bmp")}, QDir::Files,
                           nested ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        QStringList paths;
        while (files.hasNext())
            paths << files.next();
        paths.sort();
        for (const QString &path : paths) {
            const TBitmap glyph = BitmapFromQImage(QImage(path));
            ASSERT_FALSE(glyph.Empty()) << path.toStdString();
            ASSERT_EQ(WithoutStrayInk(glyph), glyph) << path.toStdString();
            if (folder == Images + HandwritingFolderName())
                continue;
            const TGlyphInputs inputs = PrepareGlyph(glyph);
            const auto *bytes = reinterpret_cast<const unsigned char *>(inputs.data());
            for (std::size_t i = 0; i < sizeof(double) * inputs.size(); ++i)
                digest = (digest ^ bytes[i]) * 1099511628211u;
            ++glyphs;
        }
    }
    EXPECT_EQ(glyphs, 1551 + 396);
    EXPECT_EQ(digest, 0x8aec7389b58c34e8u);
}

// The letters with ink of their own apart from their strokes, or below
// them, are read on the held-out fonts at least as well as by the network
// taught before stray spots were told (its figures of 12 glyphs each).
TEST(StrayInkTest, LettersWithMarksAndDescendersReadAsWellAsBefore)
{
    auto network = MakeNetwork(TNetKind::Whole);
    network->Create();
    TSampleSource samples(KindSampleFolders(TNetKind::Whole, Images), TSampleNames::Letters, true);
    TTeachingObserver quiet;
    std::atomic<bool> stop = false;
    ASSERT_EQ(TeachSamples(samples, 20, [&]() -> TLetterNetwork & { return *network; }, quiet, stop),
              TRunEnd::Completed);
    const TEvaluation held = EvaluateFolder(*network, Images + QStringLiteral("проверка"));
    ASSERT_EQ(held.Total(), 396);
    for (const auto &[letter, before] : {std::pair{u"Ё", 12}, {u"Й", 12}, {u"Д", 11}, {u"Ц", 12}, {u"Щ", 12}}) {
        const int k = ClassOfText(QString::fromUtf16(letter));
        EXPECT_GE(held.confusion[k - 1][k - 1], before) << QString::fromUtf16(letter).toStdString();
    }
}

} // namespace
