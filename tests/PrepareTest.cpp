#include "glyph/Prepare.h"
#include "GlyphSupport.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// BoxGlyph's rule point by point: the ink's box fitted into the square, a
// grid pixel is ink when at least 8 of its 4×4 sample points, mapped by the
// variation, fall on ink of the glyph.
TGlyphInputs sampledBox(const TBitmap &glyph, const TVariation &variation)
{
    int left = glyph.Width(), top = glyph.Height(), right = -1, bottom = -1;
    for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width(); ++x)
            if (glyph.Pixel(x, y) != clWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const double toSource = std::max(right + 1 - left, bottom + 1 - top) / 28.0;
    const double centreX = (left + right + 1) / 2.0, centreY = (top + bottom + 1) / 2.0;
    TGlyphInputs out{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    double fromX, fromY;
                    variation.Map(x + (i + 0.5) / 4, y + (j + 0.5) / 4, fromX, fromY);
                    const double gx = centreX + (fromX - 16.0) * toSource, gy = centreY + (fromY - 16.0) * toSource;
                    hits += gx >= 0 && gx < glyph.Width() && gy >= 0 && gy < glyph.Height()
                         && glyph.Pixel(int(gx), int(gy)) != clWhite;
                }
            out[y * 32 + x] = hits >= 8 ? 1.0 : 0.0;
        }
    return out;
}

// A square glyph whose pixel (x, y) is ink when inked(x, y).
template <class TInked>
TBitmap pattern(int side, TInked inked)
{
    TBitmap b(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (inked(x, y))
                b.SetPixel(x, y, clBlack);
    return b;
}

// Glyphs that defeat judging a pixel by less than all its points: ink only
// between its corner points, ink only under them, points partly beyond the
// glyph's edge, points exactly on the edges of glyph pixels.
TEST(PrepareTest, BoxIsTheCountOfEverySamplePoint)
{
    const auto middle = [](int at) { return at % 4 == 1 || at % 4 == 2; };
    const struct {
        const char *name;
        TBitmap glyph;
    } glyphs[] = {
        // 112 pixels a side: a grid pixel's points fall on four glyph columns,
        // its corners on the outer two.
        {"ink between the corners", pattern(112, [&](int x, int y) { return middle(x) || y == 0; })},
        {"ink under the corners alone", pattern(112, [&](int x, int y) { return !middle(x) && !middle(y); })},
        {"points on pixel edges", pattern(224, [](int x, int y) { return (x + y) % 2 == 0; })},
        {"full square", blackRect(28, 28, 0, 0, 27, 27)},
        {"frame on a larger picture", [] {
             TBitmap b = blackRect(45, 40, 3, 2, 40, 37);
             b.FillRect(4, 3, 40, 37, clWhite);
             return b;
         }()},
        {"one pixel", blackRect(5, 5, 4, 0, 4, 0)},
    };
    std::vector<TVariation> variations = MakeVariations(4, 20270105);
    variations.emplace_back();
    // Shifts by fractions of a pixel put three of a pixel's four columns of
    // points beyond the full square's edge.
    for (const auto &[dx, dy] : {std::pair{-0.75, 0.0}, {0.75, 0.0}, {0.0, -0.75}, {0.3, 0.75}}) {
        TVariation shift;
        shift.dx = dx;
        shift.dy = dy;
        variations.push_back(shift);
    }
    for (const auto &g : glyphs)
        for (std::size_t v = 0; v < variations.size(); ++v)
            EXPECT_EQ(picture(BoxGlyph(g.glyph, variations[v])), picture(sampledBox(g.glyph, variations[v])))
                << g.name << ", variation " << v;
}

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

// Zhang–Suen thinning as it is defined, pixel by pixel: what ThinGlyph gives
// on any grid. Outside the grid is no ink.
TGlyphInputs thinnedPixelByPixel(TGlyphInputs g)
{
    const auto ink = [&g](int x, int y) { return x >= 0 && x < 32 && y >= 0 && y < 32 && g[y * 32 + x] > 0.0; };
    for (bool changed = true; changed;) {
        changed = false;
        for (bool first : {true, false}) {
            std::vector<int> drop;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    if (!ink(x, y))
                        continue;
                    const bool p[8] = {ink(x, y - 1), ink(x + 1, y - 1), ink(x + 1, y), ink(x + 1, y + 1),
                                       ink(x, y + 1), ink(x - 1, y + 1), ink(x - 1, y), ink(x - 1, y - 1)};
                    int neighbours = 0, rises = 0;
                    for (int i = 0; i < 8; ++i) {
                        neighbours += p[i];
                        rises += !p[i] && p[(i + 1) % 8];
                    }
                    const bool side = first ? !(p[0] && p[2] && p[4]) && !(p[2] && p[4] && p[6])
                                            : !(p[0] && p[2] && p[6]) && !(p[0] && p[4] && p[6]);
                    if (neighbours >= 2 && neighbours <= 6 && rises == 1 && side)
                        drop.push_back(y * 32 + x);
                }
            for (int i : drop)
                g[i] = 0.0;
            changed = changed || !drop.empty();
        }
    }
    for (double &v : g)
        v = v > 0.0 ? 1.0 : 0.0;
    return g;
}

// Grids of every density, ink on every edge among them, thin as the pixel by
// pixel definition says.
TEST(PrepareTest, ThinningIsZhangSuenOnAnyGrid)
{
    unsigned state = 2027;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % 100;
    };
    for (int n = 0; n < 300; ++n) {
        const unsigned density = n % 100;
        TGlyphInputs g{};
        for (double &v : g)
            v = next() < density ? (n % 2 ? 1.0 : 0.25) : 0.0;
        ASSERT_EQ(picture(ThinGlyph(g)), picture(thinnedPixelByPixel(g))) << "grid " << n;
    }
    TGlyphInputs full{};
    full.fill(1.0);
    EXPECT_EQ(picture(ThinGlyph(full)), picture(thinnedPixelByPixel(full)));
}

// Outside the grid is no ink, so a shape thins alike wherever it lies, at the
// grid's edges and corners too.
TEST(PrepareTest, ThinningIsTheSameAtTheEdgesAsInside)
{
    const auto shifted = [](const TGlyphInputs &g, int dx, int dy) {
        TGlyphInputs out{};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (x + dx >= 0 && x + dx < 32 && y + dy >= 0 && y + dy < 32)
                    out[(y + dy) * 32 + x + dx] = g[y * 32 + x];
        return out;
    };
    const auto ell = [](int left, int top) {
        TGlyphInputs g = rectangle(left, top, left + 3, top + 15);
        for (int y = top + 12; y <= top + 15; ++y)
            for (int x = left; x <= left + 12; ++x)
                g[y * 32 + x] = 1.0;
        return g;
    };
    const struct {
        const char *name;
        TGlyphInputs inside;
        int dx, dy;
    } rows[] = {
        {"left edge", rectangle(6, 8, 8, 24), -6, 0},   {"right edge", rectangle(6, 8, 8, 24), 23, 0},
        {"top edge", rectangle(8, 6, 24, 8), 0, -6},    {"bottom edge", rectangle(8, 6, 24, 8), 0, 23},
        {"top left corner", ell(5, 5), -5, -5},         {"bottom right corner", ell(5, 5), 14, 11},
        {"whole height", rectangle(10, 0, 13, 31), 17, 0},
    };
    for (const auto &row : rows) {
        const TGlyphInputs thin = ThinGlyph(row.inside);
        EXPECT_EQ(picture(ThinGlyph(shifted(row.inside, row.dx, row.dy))), picture(shifted(thin, row.dx, row.dy)))
            << row.name;
        EXPECT_NE(picture(thin), picture(TGlyphInputs{})) << row.name;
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

// What preparation gives, pinned: a whole-glyph network file taught from the
// same samples is the same only while every version of every glyph prepares
// to the same bits. Each row is the FNV-1a digest of a glyph's inputs as
// prepared and under three variations, found by the first preparation
// written; a change of any rounding shows here.
TEST(PrepareTest, PreparedVersionsArePinned)
{
    const auto digest = [](const TGlyphInputs &in, quint64 hash) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(in.data());
        for (std::size_t i = 0; i < sizeof(double) * in.size(); ++i)
            hash = (hash ^ bytes[i]) * 1099511628211u;
        return hash;
    };
    TBitmap corner(32, 32);
    corner.FillRect(0, 0, 32, 4, clBlack);
    corner.FillRect(28, 0, 32, 32, clBlack);
    TBitmap scattered(40, 24);
    for (int n = 0; n < 90; ++n)
        scattered.SetPixel((n * 37) % 40, (n * 11) % 24, n % 3 ? clBlack : 0x204060);
    const QDir images(QStringLiteral(VELMIK_SOURCE_DIR "/Images"));
    const struct {
        const char *name;
        TBitmap glyph;
        quint64 digest;
    } rows[] = {
        {"drawn Т", DrawnTe(), 0x8832a5e8dee0f6f8u},
        {"ink at the corner", corner, 0x6bd7c6e955beab15u},
        {"scattered, not square", scattered, 0xaf4f1977a037c975u},
        {"a shipped Ж", BitmapFromQImage(QImage(images.filePath(QString::fromUtf8("Ж_dejavu_sans.bmp")))), 0xc9c30b868024df45u},
    };
    for (const auto &row : rows) {
        ASSERT_FALSE(row.glyph.Empty()) << row.name;
        quint64 hash = digest(PrepareGlyph(row.glyph), 14695981039346656037u);
        for (const TVariation &variation : MakeVariations(3, 20270104))
            hash = digest(PrepareGlyph(row.glyph, variation), hash);
        EXPECT_EQ(hash, row.digest) << row.name;
    }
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
