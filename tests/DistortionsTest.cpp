/*
 * Checks the distortions applied to glyphs: pen width, noise, shift and rotation. Small bitmaps
 * are written as rows of text, passed to Distorted with a kind, a strength and a seed, and turned
 * back into text, so a failure prints as a picture. Where the result depends on the seed, the
 * tests compare counts, distances or repeated runs instead of one fixed picture.
 */
#include "glyph/Distortions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bitmap from rows of '#' (ink) and '.' (white).
TBitmap fromRows(const std::vector<std::string> &rows)
{
    // The width comes from the first row, so there must be at least one row and all must be
    // equally long.
    TBitmap bitmap(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.SetPixel(x, y, rows[y][x] == '#' ? clBlack : clWhite);
    return bitmap;
}

std::vector<std::string> rowsOf(const TBitmap &bitmap)
{
    // A colour other than pure black or white becomes '?', so a distortion that left grey behind
    // would fail the comparison.
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row += bitmap.Pixel(x, y) == clBlack ? '#' : bitmap.Pixel(x, y) == clWhite ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

// Walks the first bitmap's area, so both must have the same size.
int differing(const TBitmap &a, const TBitmap &b)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            count += a.Pixel(x, y) != b.Pixel(x, y);
    return count;
}

// Looks different after any turn or mirroring, so a wrong direction cannot go unnoticed. Its 8×8
// pixels make the 64 that the noise shares are counted from.
const std::vector<std::string> Ell = {
    "........",
    ".#......",
    ".#......",
    ".#......",
    ".####...",
    "........",
    "........",
    "........",
};

// A positive strength spreads the ink by that many pixels each way, diagonals included, so a dot
// becomes 3×3 at 1 and 5×5 at 2. A negative one takes the same off every side.
struct PenCase {
    const char *name;
    std::vector<std::string> glyph;
    int strength;
    std::vector<std::string> expected;
};

class PenTest : public testing::TestWithParam<PenCase> {};

TEST_P(PenTest, ThickensAndThinsTheStrokes)
{
    const PenCase &c = GetParam();
    EXPECT_EQ(rowsOf(Distorted(fromRows(c.glyph), TDistortion::Pen, c.strength, 1)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Distortions, PenTest,
    testing::Values(
        PenCase{"DotThicker", {".....", ".....", "..#..", ".....", "....."}, 1,
                {".....", ".###.", ".###.", ".###.", "....."}},
        PenCase{"DotTwiceThicker", {".....", ".....", "..#..", ".....", "....."}, 2,
                {"#####", "#####", "#####", "#####", "#####"}},
        PenCase{"BlockThinner", {".....", ".###.", ".###.", ".###.", "....."}, -1,
                {".....", ".....", "..#..", ".....", "....."}},
        PenCase{"HairlineGoneWhenThinner", {".....", ".....", "#####", ".....", "....."}, -1,
                {".....", ".....", ".....", ".....", "....."}},
        PenCase{"InkAtTheEdgeThinsAsIfWhiteWereBeyond", {"###", "###", "###"}, -1, {"...", ".#.", "..."}}),
    [](const testing::TestParamInfo<PenCase> &info) { return info.param.name; });

// Strength 0 leaves the ink where it is, whatever the distortion and seed;
// any colour but white is ink.
TEST(Distortions, NoStrengthKeepsTheInk)
{
    TBitmap grey = fromRows(Ell);
    // This pixel is part of the letter's ink. As the result must equal the original rows, it has
    // to come out pure black; left grey it would read as '?'.
    grey.SetPixel(1, 1, 0x808080);
    for (const TDistortion kind : AllDistortions())
        for (const quint32 seed : {0u, 7u, 123456u})
            EXPECT_EQ(rowsOf(Distorted(grey, kind, 0, seed)), Ell) << DistortionName(kind).toStdString() << " " << seed;
}

TEST(Distortions, NoiseFlipsItsShareOfThePixelsAndMoreAtMore)
{
    const TBitmap glyph = fromRows(Ell);
    // Both strengths use one seed, which the comparison of their flipped pixels below depends on.
    const TBitmap ten = Distorted(glyph, TDistortion::Noise, 10, 42);
    const TBitmap quarter = Distorted(glyph, TDistortion::Noise, 25, 42);
    EXPECT_EQ(differing(glyph, ten), 6); // 6.4 of 64, rounded
    EXPECT_EQ(differing(glyph, quarter), 16);
    // The pixels flipped at 10 % are among those flipped at 25 %.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (ten.Pixel(x, y) != glyph.Pixel(x, y)) {
                EXPECT_NE(quarter.Pixel(x, y), glyph.Pixel(x, y)) << x << "," << y;
            }
    // At 100 % each pixel is flipped exactly once; one flipped twice would look unchanged and
    // lower the count.
    EXPECT_EQ(differing(glyph, Distorted(glyph, TDistortion::Noise, 100, 42)), 64);
    // The same seed repeats the same noise, and another seed gives a different one.
    EXPECT_EQ(rowsOf(Distorted(glyph, TDistortion::Noise, 25, 42)), rowsOf(quarter));
    EXPECT_NE(rowsOf(Distorted(glyph, TDistortion::Noise, 25, 43)), rowsOf(quarter));
}

TEST(Distortions, ShiftMovesTheInkByItsStrengthAndLosesWhatLeaves)
{
    // The dot sits in the middle, at (3, 3), so a shift of 2 in any direction keeps it within
    // columns and rows 1 to 5.
    const TBitmap dot = fromRows({".......", ".......", ".......", "...#...", ".......", ".......", "......."});
    for (quint32 seed = 0; seed < 16; ++seed) {
        const TBitmap moved = Distorted(dot, TDistortion::Shift, 2, seed);
        int count = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (moved.Pixel(x, y) == clBlack) {
                    ++count;
                    // The seed picks the direction, so only the distance is fixed: the larger of
                    // the two offsets must be 2.
                    EXPECT_EQ(std::max(std::abs(x - 3), std::abs(y - 3)), 2) << "seed " << seed;
                }
        EXPECT_EQ(count, 1) << "seed " << seed;
        // A shift of 4 takes the dot to -1 or 7 on at least one axis, outside the 7×7 square, and
        // it must not reappear on the other side.
        EXPECT_EQ(differing(Distorted(dot, TDistortion::Shift, 4, seed), fromRows(std::vector<std::string>(7, "......."))), 0);
    }
}

TEST(Distortions, RotationTurnsAboutTheCentre)
{
    // Half a turn is the point mirror, whichever way it turns.
    const std::vector<std::string> mirrored = {
        "........",
        "........",
        "........",
        "...####.",
        "......#.",
        "......#.",
        "......#.",
        "........",
    };
    // Half a turn takes (x, y) to (7 - x, 7 - y): the foot of the letter from (1, 4) to (4, 4)
    // lands on (6, 3) to (3, 3).
    for (const quint32 seed : {1u, 2u, 3u, 4u})
        EXPECT_EQ(rowsOf(Distorted(fromRows(Ell), TDistortion::Rotation, 180, seed)), mirrored);
    // A quarter turn leaves a cross centred on the square as it is.
    const std::vector<std::string> cross = {"......", "..##..", ".####.", ".####.", "..##..", "......"};
    // The square's side is even, so its centre lies between pixels; a turn about a pixel instead
    // would push the cross to one side.
    EXPECT_EQ(rowsOf(Distorted(fromRows(cross), TDistortion::Rotation, 90, 5)), cross);
}

TEST(Distortions, NamesGoBothWays)
{
    for (const TDistortion kind : AllDistortions()) {
        TDistortion back = TDistortion::Noise;
        ASSERT_TRUE(DistortionOfName(DistortionName(kind), back));
        EXPECT_EQ(back, kind);
        EXPECT_FALSE(DefaultStrengths(kind).empty());
    }
    // An unknown name is reported by the return value and leaves the variable passed in as it was.
    TDistortion none = TDistortion::Pen;
    EXPECT_FALSE(DistortionOfName(QStringLiteral("blur"), none));
    EXPECT_EQ(none, TDistortion::Pen);
}

} // namespace
