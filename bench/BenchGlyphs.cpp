/*
 * Draws two repeatable sets of 33 synthetic 32×32 samples by throwing random strokes until enough
 * of the grid is covered. One set is bitmaps measured by their ink; the other is input arrays
 * measured after blurring, so the rim counts towards coverage. Each set has its own fixed-seed
 * generator that runs on from one sample to the next, so changing a single draw alters every later
 * sample of that set.
 */
#include "BenchGlyphs.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

int inkCount(const TBitmap &glyph)
{
    int count = 0;
    for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width(); ++x)
            count += glyph.Pixel(x, y) != clWhite;
    return count;
}

} // namespace

std::vector<TBitmap> BenchGlyphs()
{
    constexpr int kSide = 32, kLetters = 33, kQuarter = kSide * kSide / 4;
    std::mt19937 rng(20240401u);
    std::uniform_int_distribution<int> position(0, kSide - 1), length(8, 28), vertical(0, 1);
    std::vector<TBitmap> glyphs;
    for (int g = 0; g < kLetters; ++g) {
        TBitmap glyph(kSide, kSide);
        // Counting pixels afresh, not adding up stroke areas, counts overlaps once; the loop ends
        // at 256 or more of 1024.
        while (inkCount(glyph) < kQuarter) {
            // Separate declarators fix the order of the draws; as arguments of one call their
            // order would be unspecified.
            const int x = position(rng), y = position(rng), len = length(rng);
            if (vertical(rng))
                glyph.FillRect(x, y, x + 3, y + len, clBlack);
            else
                glyph.FillRect(x, y, x + len, y + 3, clBlack);
        }
        glyphs.push_back(glyph);
    }
    return glyphs;
}

namespace {

// Each stroke pixel 1.0; around it 1/2 beside, 1/4 on a diagonal, 1/8 and
// 1/16 two pixels off, the brightest level winning.
void Blur(const std::vector<bool> &ink, TGlyphInputs &inputs)
{
    constexpr int kSide = 32;
    // Clears the last result, since the caller passes the whole ink again after each stroke.
    inputs.fill(0.0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            if (!ink[y * kSide + x])
                continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= kSide || py >= kSide)
                        continue;
                    // Ring distance: dx = 2, dy = 1 gives far 2, diagonal but no corner, so 1/16.
                    const int far = std::max(std::abs(dx), std::abs(dy));
                    const bool diagonal = dx != 0 && dy != 0;
                    const bool corner = std::abs(dx) == 2 && std::abs(dy) == 2;
                    const double level = far == 0   ? 1.0
                                         : far == 1 ? (diagonal ? 0.25 : 0.5)
                                                    : (corner ? 0.0 : diagonal ? 0.0625 : 0.125);
                    double &input = inputs[py * kSide + px];
                    // Taking the maximum makes the result independent of scan order and keeps ink
                    // at 1.0.
                    input = std::max(input, level);
                }
        }
}

} // namespace

std::vector<TGlyphInputs> BenchPreparedInputs()
{
    constexpr int kSide = 32, kLetters = 33;
    std::mt19937 rng(20261216u);
    std::uniform_int_distribution<int> position(2, kSide - 3), length(8, 26), direction(0, 3);
    std::vector<TGlyphInputs> set;
    for (int g = 0; g < kLetters; ++g) {
        std::vector<bool> ink(kSide * kSide);
        TGlyphInputs inputs{};
        int lit = 0;
        // The threshold is 307 nonzero inputs, in integer arithmetic.
        while (lit < kSide * kSide * 3 / 10) {
            // Thin strokes, across, down or on either diagonal, as thinning leaves them.
            const int x = position(rng), y = position(rng), len = length(rng), d = direction(rng);
            for (int s = 0; s < len; ++s) {
                // Directions: 0 across, 1 down, 2 down-right, 3 down-left.
                const int px = d == 1 ? x : x + (d == 3 ? -s : s), py = d == 0 ? y : y + s;
                // A start at 29 with length 26 runs past the edge; the excess is dropped.
                if (px >= 0 && py >= 0 && px < kSide && py < kSide)
                    ink[py * kSide + px] = true;
            }
            Blur(ink, inputs);
            lit = int(std::count_if(inputs.begin(), inputs.end(), [](double v) { return v != 0.0; }));
        }
        set.push_back(inputs);
    }
    return set;
}
