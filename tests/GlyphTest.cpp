#include "glyph/Glyph.h"

#include "MainFormFixture.h"
#include "platform/widgets/Image.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {
// The initial glyph, row by row: '#' black, '.' white.
const char *const InitialGlyphRows[32] = {
    ".............###................", "............#####...............", "............#####...............",
    "...........#######..............", "...........###.###..............", "...........###.###..............",
    "..........####.####.............", "..........###...###.............", ".........####...####............",
    ".........###.....###............", ".........###.....###............", "........####.....####...........",
    "........###.......###...........", ".......####.......####..........", ".......####.......####..........",
    ".......###.........###..........", "......####.........####.........", "......###...........###.........",
    ".....###################........", ".....###################........", ".....###################........",
    "....#####################.......", "....####.............####.......", "...####...............####......",
    "...####...............####......", "..####.................####.....", "..####.................####.....",
    "..####.................####.....", ".####...................####....", ".####...................####....",
    "#####...................#####...", "####.....................####...",
};

TBitmap glyphFromRows(const char *const *rows, int width, int height)
{
    TBitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '#')
                bitmap.SetPixel(x, y, clBlack);
    return bitmap;
}
}

TEST(GlyphTest, MagnifiedViewHasOneNineByNineCellPerPixel)
{
    TBitmap glyph(32, 32);
    glyph.SetPixel(0, 0, clBlack);
    glyph.SetPixel(31, 31, 0x123456);
    glyph.SetPixel(5, 7, 0xFEFFFF);
    const TBitmap view = MagnifyGlyph(glyph, 32, 32, 288, 288);
    ASSERT_EQ(view.Width(), 288);
    ASSERT_EQ(view.Height(), 288);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 288; ++x)
            ASSERT_EQ(view.Pixel(x, y), glyph.Pixel(x / 9, y / 9)) << x << "," << y;
}

TEST(GlyphTest, MagnifiedViewTakesItsBoundsFromTheControlNotThePicture)
{
    TBitmap big(40, 40);
    big.FillRect(0, 0, 40, 40, clBlack);
    const TBitmap view = MagnifyGlyph(big, 32, 32, 288, 288);
    EXPECT_EQ(view.Pixel(287, 287), clBlack);

    // Cells outside a smaller picture show white, like a new view.
    TBitmap small(8, 8);
    small.FillRect(0, 0, 8, 8, clBlack);
    const TBitmap part = MagnifyGlyph(small, 32, 32, 288, 288);
    EXPECT_EQ(part.Pixel(71, 71), clBlack);
    EXPECT_EQ(part.Pixel(72, 0), clWhite);
    EXPECT_EQ(MagnifyGlyph(TBitmap(), 32, 32, 288, 288), TBitmap(288, 288));
}

struct PressCase {
    const char *name;
    bool left, right;
    TColor before, after;
};

void PrintTo(const PressCase &c, std::ostream *out)
{
    *out << c.name;
}

class GlyphPressTest : public testing::TestWithParam<PressCase> {};

TEST_P(GlyphPressTest, ChangesOnlyThePressedPixel)
{
    const PressCase &c = GetParam();
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, c.before);
    TBitmap expected = glyph;
    expected.SetPixel(3, 4, c.after);
    PressGlyphPixel(glyph, c.left, c.right, 3, 4);
    EXPECT_EQ(glyph, expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, GlyphPressTest,
                         testing::Values(PressCase{"LeftBlackens", true, false, clWhite, clBlack},
                                         PressCase{"RightWhitens", false, true, clBlack, clWhite},
                                         PressCase{"BothLeaveWhite", true, true, clBlack, clWhite},
                                         PressCase{"NeitherChangesNothing", false, false, clBlack, clBlack}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GlyphTest, PressOutsideThePictureChangesNothing)
{
    TBitmap glyph(16, 16);
    const TBitmap before = glyph;
    PressGlyphPixel(glyph, true, false, 20, 3);
    PressGlyphPixel(glyph, true, false, -1, 0);
    EXPECT_EQ(glyph, before);
}

TEST_F(MainFormTest, InitialGlyphIsTheLetterAOf276BlackPixels)
{
    const TBitmap expected = glyphFromRows(InitialGlyphRows, 32, 32);
    EXPECT_EQ(form->Image->picture().Canvas(), expected);
    int black = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            black += expected.Pixel(x, y) == clBlack;
    EXPECT_EQ(black, 276);
}
