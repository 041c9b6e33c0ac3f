#include "glyph/Prepare.h"
#include "glyph/Variations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The generator's numbers are part of what a seed means: pinned, so that a
// change of it (or a platform that computes it otherwise) shows.
TEST(VariationsTest, GeneratorGivesTheSameNumbersEverywhere)
{
    TVariationRandom random(0);
    EXPECT_EQ(random.Next(), 0x92ca2f0eu);
    EXPECT_EQ(random.Next(), 0x3cd6e3f3u);
    TVariationRandom other(20261216);
    const quint32 first = other.Next();
    EXPECT_EQ(TVariationRandom(20261216).Next(), first);
    TVariationRandom bounded(5);
    for (int n = 0; n < 1000; ++n) {
        const double d = bounded.Within(3.0);
        ASSERT_TRUE(d >= -3.0 && d < 3.0) << d;
    }
}

TEST(VariationsTest, SameSeedSameVariationsAndMildBounds)
{
    const std::vector<TVariation> a = MakeVariations(20, 42), b = MakeVariations(20, 42);
    ASSERT_EQ(a.size(), 20u);
    EXPECT_TRUE(MakeVariations(0, 42).empty());
    const TVariationRanges ranges;
    for (size_t n = 0; n < a.size(); ++n) {
        EXPECT_EQ(a[n].a11, b[n].a11);
        EXPECT_EQ(a[n].a12, b[n].a12);
        EXPECT_EQ(a[n].bendX, b[n].bendX);
        EXPECT_EQ(a[n].bendY, b[n].bendY);
        EXPECT_FALSE(a[n].IsIdentity());
        EXPECT_LE(std::abs(a[n].dx), ranges.shift);
        EXPECT_LE(std::abs(a[n].dy), ranges.shift);
        // The linear part's determinant is the inverse of the area change.
        const double det = a[n].a11 * a[n].a22 - a[n].a12 * a[n].a21;
        EXPECT_GT(det, 1.0 / std::pow((1 + ranges.scale) * (1 + ranges.scale) * (1 + ranges.aspect), 1.0) - 1e-12);
        EXPECT_LT(det, 1.0 / ((1 - ranges.scale) * (1 - ranges.scale) * (1 - ranges.aspect)) + 1e-12);
        for (const auto &row : a[n].bendX)
            for (double d : row)
                EXPECT_LE(std::abs(d), ranges.bend);
    }
    EXPECT_NE(MakeVariations(1, 43)[0].a11, a[0].a11);
}

TEST(VariationsTest, MapOfTheIdentityAndOfAShiftAndABend)
{
    double x, y;
    TVariation identity;
    EXPECT_TRUE(identity.IsIdentity());
    identity.Map(3.25, 30.5, x, y);
    EXPECT_EQ(x, 3.25);
    EXPECT_EQ(y, 30.5);

    TVariation shift;
    shift.dx = 2.0;
    shift.dy = -1.0;
    shift.Map(3.25, 30.5, x, y);
    EXPECT_EQ(x, 5.25);
    EXPECT_EQ(y, 29.5);

    // One knot bent: full at the knot, half way to the next knot, nothing beyond.
    TVariation bend;
    bend.bendX[2][2] = 1.0; // knot (16, 16)
    bend.Map(16.0, 16.0, x, y);
    EXPECT_EQ(x, 17.0);
    bend.Map(20.0, 16.0, x, y);
    EXPECT_EQ(x, 20.5);
    bend.Map(24.0, 16.0, x, y);
    EXPECT_EQ(x, 24.0);
    EXPECT_EQ(y, 16.0);
}

// The grid gives Map's values to the bit, for points inside the square, on
// its knots, beyond its edges and off any grid, in columns of either parity.
TEST(VariationsTest, GridRowsAreMapPointByPoint)
{
    const double xs[] = {0.125, 0.375, 7.875, 8.0,  8.125, 15.5,    16.0,         31.875,
                         32.0,  33.5,  -0.5,  -20.0, 1.0 / 3, 24.0 + 1e-9, 5.0};
    const double ys[] = {0.125, 8.0, 12.625, 23.999, 31.875, 32.0, 40.0, -3.0};
    std::vector<TVariation> variations = MakeVariations(6, 7);
    variations.push_back(TVariation{});
    for (int count : {int(std::size(xs)), int(std::size(xs)) - 1}) {
        for (std::size_t v = 0; v < variations.size(); ++v) {
            const TVariationGrid grid(variations[v], xs, count);
            for (double y : ys) {
                std::vector<double> fromX(count), fromY(count);
                grid.Row(y, 0, count, fromX.data(), fromY.data());
                for (int c = 0; c < count; ++c) {
                    double x, yy;
                    variations[v].Map(xs[c], y, x, yy);
                    ASSERT_EQ(std::memcmp(&x, &fromX[c], sizeof x), 0) << v << ' ' << xs[c] << ' ' << y;
                    ASSERT_EQ(std::memcmp(&yy, &fromY[c], sizeof yy), 0) << v << ' ' << xs[c] << ' ' << y;
                }
            }
        }
    }
}

// The varied glyph shows at (x, y) what the plain one has at the map's point:
// a shift of two pixels moves the prepared box two pixels the other way.
TEST(VariationsTest, PreparingUnderAShiftMovesTheBox)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(10, 10, 12, 20, clBlack);
    TVariation shift;
    shift.dx = 2.0;
    const TGlyphInputs plain = BoxGlyph(glyph), moved = BoxGlyph(glyph, shift);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(moved[y * 32 + x], x + 2 < 32 ? plain[y * 32 + x + 2] : 0.0) << x << ' ' << y;
}

} // namespace
