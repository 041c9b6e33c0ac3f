/*
 * Checks the magnified glyph view, the effect of mouse buttons on a glyph pixel, and the glyph the
 * main form starts with. The view is compared pixel by pixel with a rule worked out separately
 * here, for sizes where glyph, control and view disagree. It is also drawn over bitmaps with old
 * content, since drawing must not depend on what the target held. Presses are checked against a
 * copy of the whole glyph, so a stray change elsewhere fails as well.
 */
#include "GlyphSupport.h"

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
    // Only '#' is drawn; the '.' pixels rely on a new TBitmap being white.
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
    // The first two pixels sit in opposite corners to pin both ends of the grid. The third differs
    // from white by a single step, so treating nearly white as white would show.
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
    // The control's 32 pixels at 9 each fill the view exactly, so view pixel 287 shows glyph pixel
    // 287 / 9 = 31, and pixels 32 to 39 of the picture have no cell.
    const TBitmap view = MagnifyGlyph(big, 32, 32, 288, 288);
    EXPECT_EQ(view.Pixel(287, 287), clBlack);

    // Cells outside a smaller picture show white, like a new view.
    TBitmap small(8, 8);
    small.FillRect(0, 0, 8, 8, clBlack);
    const TBitmap part = MagnifyGlyph(small, 32, 32, 288, 288);
    // Eight cells of 9 end at 72: 71 / 9 = 7 is the last black column, and 72 / 9 = 8 lies outside
    // the picture.
    EXPECT_EQ(part.Pixel(71, 71), clBlack);
    EXPECT_EQ(part.Pixel(72, 0), clWhite);
    EXPECT_EQ(MagnifyGlyph(TBitmap(), 32, 32, 288, 288), TBitmap(288, 288));
}

// Every view pixel against the rule: the cell of glyph pixel (x, y) for x
// below width and y below height, white elsewhere.
void expectMagnified(const TBitmap &view, const TBitmap &glyph, int width, int height, int viewWidth,
                     int viewHeight)
{
    // The size is read back from a bitmap made with the same numbers, so whatever TBitmap makes of
    // a size such as 0×288 applies to both sides.
    const TBitmap sized(viewWidth, viewHeight);
    ASSERT_EQ(view.Width(), sized.Width());
    ASSERT_EQ(view.Height(), sized.Height());
    for (int y = 0; y < view.Height(); ++y)
        for (int x = 0; x < view.Width(); ++x) {
            // With a negative control size no cell qualifies, as x / BigCellSize is at least 0, so
            // the whole view must be white.
            const bool inCell = x / BigCellSize < width && y / BigCellSize < height;
            ASSERT_EQ(view.Pixel(x, y), inCell ? glyph.Pixel(x / BigCellSize, y / BigCellSize) : clWhite)
                << x << "," << y;
        }
}

struct MagnifyCase {
    const char *name;
    int glyphWidth, glyphHeight; // of the picture
    int width, height;           // of the control showing it
    int viewWidth, viewHeight;
};

// GoogleTest finds this function by the type of its argument and prints the case's name in place
// of its raw bytes.
void PrintTo(const MagnifyCase &c, std::ostream *out)
{
    *out << c.name;
}

class MagnifyTest : public testing::TestWithParam<MagnifyCase> {};

// Drawn into a fresh view, into a stale view of the same size and into one
// of another size: always the same view.
TEST_P(MagnifyTest, DrawsEveryPixelOfTheView)
{
    const MagnifyCase &c = GetParam();
    TBitmap glyph(c.glyphWidth, c.glyphHeight);
    // Colours an irregular pattern: in row 0, columns 0 and 3 of every five. With at most 40
    // columns, 0x10 * x stays at or below 0x270 and never reaches the 0x1000 step of y, so no two
    // positions share a colour and a displaced cell is noticed.
    for (int y = 0; y < c.glyphHeight; ++y)
        for (int x = 0; x < c.glyphWidth; ++x)
            if ((x * 7 + y * 3) % 5 < 2)
                glyph.SetPixel(x, y, TColor(0x10 * x + 0x1000 * y));
    const TBitmap fresh = MagnifyGlyph(glyph, c.width, c.height, c.viewWidth, c.viewHeight);
    expectMagnified(fresh, glyph, c.width, c.height, c.viewWidth, c.viewHeight);

    TBitmap stale(c.viewWidth, c.viewHeight);
    // A colour filling the whole target betrays any pixel that drawing leaves untouched, including
    // the white area outside the cells.
    stale.FillRect(0, 0, c.viewWidth, c.viewHeight, 0x123456);
    DrawMagnifiedGlyph(glyph, c.width, c.height, c.viewWidth, c.viewHeight, stale);
    EXPECT_EQ(stale, fresh);

    // For a 288×288 view this bitmap has to grow in width and shrink in height.
    TBitmap resized(5, 300);
    resized.FillRect(0, 0, 5, 300, clBlack);
    DrawMagnifiedGlyph(glyph, c.width, c.height, c.viewWidth, c.viewHeight, resized);
    EXPECT_EQ(resized, fresh);
}

// A view of 280×284 has room for 31 whole cells (279 pixels), leaving the last column 1 pixel wide
// and the last row 5 high. At 300×290 the cells end at 288, leaving white strips of 12 and 2
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Views, MagnifyTest,
    testing::Values(MagnifyCase{"GlyphFillsTheView", 32, 32, 32, 32, 288, 288},
                    MagnifyCase{"LastCellsCutByTheViewsEdge", 32, 32, 32, 32, 280, 284},
                    MagnifyCase{"ViewWiderThanTheCells", 32, 32, 32, 32, 300, 290},
                    MagnifyCase{"PictureSmallerThanTheControl", 5, 3, 32, 32, 288, 288},
                    MagnifyCase{"ControlSmallerThanThePicture", 40, 40, 10, 20, 288, 288},
                    MagnifyCase{"NegativeControlSize", 8, 8, -3, -1, 50, 50},
                    MagnifyCase{"EmptyView", 8, 8, 8, 8, 0, 288}),
    [](const auto &info) { return std::string(info.param.name); });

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

// With both buttons down the right one wins; that case starts from black so that the whitening can
// be seen.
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
    // The column is outside but the row is not: in a buffer stored row by row, 3 * 16 + 20 = 68
    // would land on column 4 of row 4. The left button is used because black shows on the white
    // bitmap.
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
    // Counts the table above, not the form's picture; the comparison before it has already tied
    // the two together.
    EXPECT_EQ(black, 276);
}
