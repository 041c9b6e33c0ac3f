#include "BenchGlyphs.h"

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
        while (inkCount(glyph) < kQuarter) {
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
