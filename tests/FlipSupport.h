#pragma once

#include <cstddef>
#include <vector>

// Whole-glyph weights under which four letters each count the prepared ink
// of one half of the grid (А the left, Б the right, В the top, Г the bottom)
// and every other letter is against all ink: an answer that moves with
// where the ink lies.
inline std::vector<double> HalvesWeights()
{
    std::vector<double> weights(std::size_t(33) * 1024, -1.0);
    for (int i = 0; i < 1024; ++i) {
        const int x = i % 32, y = i / 32;
        weights[std::size_t(0) * 1024 + i] = x < 16 ? 1.0 : 0.0;
        weights[std::size_t(1) * 1024 + i] = x >= 16 ? 1.0 : 0.0;
        weights[std::size_t(2) * 1024 + i] = y < 16 ? 1.0 : 0.0;
        weights[std::size_t(3) * 1024 + i] = y >= 16 ? 1.0 : 0.0;
    }
    return weights;
}

#include "platform/Bitmap.h"

// A vertical bar three pixels wide with a tick on its left: under
// HalvesWeights it reads as Б, and two flips, one inked and one erased, are
// the fewest that make it А.
inline TBitmap TickedBar()
{
    TBitmap glyph(32, 32);
    glyph.FillRect(14, 4, 17, 28, clBlack);
    glyph.FillRect(10, 14, 14, 17, clBlack);
    return glyph;
}
