#include "glyph/Prepare.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <string>

namespace {

// The grid's pixels above 0 as '#', row by row.
std::string picture(const TGlyphInputs &g)
{
    std::string s;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            s += g[y * 32 + x] > 0 ? '#' : '.';
        s += '\n';
    }
    return s;
}

TGlyphInputs rectangle(int left, int top, int right, int bottom)
{
    TGlyphInputs g{};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            g[y * 32 + x] = 1.0;
    return g;
}

TBitmap blackRect(int width, int height, int left, int top, int right, int bottom, TColor ink = clBlack)
{
    TBitmap b(width, height);
    b.FillRect(left, top, right + 1, bottom + 1, ink);
    return b;
}

struct EmptyCase {
    const char *name;
    TBitmap glyph;
};

class EmptyGlyphTest : public testing::TestWithParam<EmptyCase> {};

TEST_P(EmptyGlyphTest, IsRefusedWithTheMessage)
{
    const TBitmap before = GetParam().glyph;
    TBitmap glyph = before;
    try {
        PrepareGlyph(glyph);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Рисунок пуст: нарисуйте букву.");
    }
    EXPECT_EQ(glyph, before);
}

INSTANTIATE_TEST_SUITE_P(Prepare, EmptyGlyphTest,
                         testing::Values(EmptyCase{"white32", TBitmap(32, 32)}, EmptyCase{"noPixels", TBitmap()},
                                         EmptyCase{"white5x40", TBitmap(5, 40)}),
                         [](const auto &info) { return std::string(info.param.name); });

// Whatever the ink's size and place, its box fills 28 pixels of its longer
// side, centred; a pixel that is not exactly white is ink.
struct BoxCase {
    const char *name;
    TBitmap glyph;
    TGlyphInputs expected;
};

class BoxGlyphTest : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxGlyphTest, FitsTheInkInTheCentredSquare)
{
    EXPECT_EQ(picture(BoxGlyph(GetParam().glyph)), picture(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Prepare, BoxGlyphTest,
    testing::Values(BoxCase{"onePixel", blackRect(32, 32, 7, 30, 7, 30), rectangle(2, 2, 29, 29)},
                    BoxCase{"nearWhitePixel", blackRect(32, 32, 0, 0, 0, 0, 0xFEFFFF), rectangle(2, 2, 29, 29)},
                    // 2 by 1: 28 by 14, rows 9 to 22.
                    BoxCase{"wideBar", blackRect(32, 32, 30, 3, 31, 3), rectangle(2, 9, 29, 22)},
                    // A larger picture, 1 by 4 of ink: 7 by 28, columns 12.5 to 19.5,
                    // so columns 12 and 19 are half covered and count.
                    BoxCase{"tallBarOn40x40", blackRect(40, 40, 39, 0, 39, 3), rectangle(12, 2, 19, 29)},
                    // A frame's inside stays white: each of its 8 pixels becomes 3.5.
                    BoxCase{"frame", [] {
                                TBitmap b = blackRect(32, 32, 10, 10, 17, 17);
                                b.FillRect(11, 11, 17, 17, clWhite);
                                return b;
                            }(),
                            [] {
                                TGlyphInputs g = rectangle(2, 2, 29, 29);
                                for (int y = 6; y <= 25; ++y)
                                    for (int x = 6; x <= 25; ++x)
                                        g[y * 32 + x] = 0.0;
                                return g;
                            }()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PrepareTest, ThinningKeepsOnePixelStrokesAndTheMiddleOfThickOnes)
{
    // An L and a cross one pixel wide are left as they are.
    TGlyphInputs strokes = rectangle(3, 3, 3, 20);
    for (int x = 3; x <= 15; ++x)
        strokes[20 * 32 + x] = 1.0;
    for (int y = 5; y <= 25; ++y)
        strokes[y * 32 + 25] = 1.0;
    for (int x = 20; x <= 30; ++x)
        strokes[12 * 32 + x] = 1.0;
    EXPECT_EQ(picture(ThinGlyph(strokes)), picture(strokes));

    // A bar three pixels thick keeps its middle row.
    const TGlyphInputs thin = ThinGlyph(rectangle(4, 10, 27, 12));
    for (int x = 6; x <= 25; ++x)
        EXPECT_EQ(thin[11 * 32 + x], 1.0) << x;
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(thin[10 * 32 + x], 0.0) << x;
        EXPECT_EQ(thin[12 * 32 + x], 0.0) << x;
    }
}

TEST(PrepareTest, WideningBlurringAndLevelsOfOnePixel)
{
    TGlyphInputs dot{};
    dot[5 * 32 + 5] = 1.0;
    dot[31 * 32 + 0] = 1.0;
    TGlyphInputs wide = rectangle(4, 4, 6, 6);
    wide[30 * 32 + 0] = wide[30 * 32 + 1] = wide[31 * 32 + 1] = 1.0;
    wide[31 * 32 + 0] = 1.0;
    EXPECT_EQ(WidenGlyph(dot, 1), wide);
    EXPECT_EQ(WidenGlyph(dot, 0), dot);

    TGlyphInputs one{};
    one[5 * 32 + 5] = 1.0;
    const TGlyphInputs blurred = BlurGlyph(one);
    EXPECT_EQ(blurred[5 * 32 + 5], 4.0 / 16);
    EXPECT_EQ(blurred[4 * 32 + 5], 2.0 / 16);
    EXPECT_EQ(blurred[5 * 32 + 6], 2.0 / 16);
    EXPECT_EQ(blurred[6 * 32 + 6], 1.0 / 16);
    EXPECT_EQ(blurred[4 * 32 + 4], 1.0 / 16);
    double sum = 0;
    for (double v : blurred)
        sum += v;
    EXPECT_EQ(sum, 1.0);
}

// Levels go to the nearest power of two by ratio: the boundaries lie at
// 2^(-j - 1/2), and below 1/32·√2 everything is white.
TEST(PrepareTest, QuantisedLevelsArePowersOfTwo)
{
    const std::pair<double, double> cases[] = {
        {1.0, 1.0},    {0.75, 1.0},       {0.70, 0.5},        {0.5, 0.5},          {0.36, 0.5},
        {0.35, 0.25},  {0.1875, 0.25},    {0.17, 0.125},      {0.0625, 0.0625},    {0.045, 0.0625},
        {0.044, 0.0},  {0.0, 0.0},        {1.5, 1.0},         {-0.5, 0.0}};
    TGlyphInputs levels{};
    for (size_t n = 0; n < std::size(cases); ++n)
        levels[n] = cases[n].first;
    const TGlyphInputs q = QuantiseGlyph(levels);
    for (size_t n = 0; n < std::size(cases); ++n)
        EXPECT_EQ(q[n], cases[n].second) << cases[n].first;
}

// Shipped samples, as prepared and under variations, give only the
// levels the exact fast path relies on, and the identity variation changes
// nothing.
TEST(PrepareTest, ShippedSamplesGiveOnlyPowersOfTwo)
{
    const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
    const std::vector<TVariation> variations = MakeVariations(2, 11);
    int checked = 0;
    const QStringList names = images.entryList({"*.bmp"}, QDir::Files, QDir::Name);
    // Every seventh: each letter and font still comes up.
    for (qsizetype n = 0; n < names.size(); n += 7) {
        const QString &name = names[n];
        const TBitmap glyph = BitmapFromQImage(QImage(images.filePath(name)));
        const TGlyphInputs plain = PrepareGlyph(glyph);
        ASSERT_EQ(PrepareGlyph(glyph, TVariation{}), plain);
        for (const TGlyphInputs &in : {plain, PrepareGlyph(glyph, variations[0]), PrepareGlyph(glyph, variations[1])})
            for (double v : in)
                ASSERT_TRUE(v == 0.0 || v == 1.0 || v == 0.5 || v == 0.25 || v == 0.125 || v == 0.0625)
                    << name.toStdString() << ' ' << v;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace
