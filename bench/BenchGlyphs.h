#pragma once

#include "platform/Bitmap.h"

#include <vector>

// A fixed set of 32×32 glyphs, one per letter class, each drawn from the same
// seed as a few strokes covering about a quarter of the pixels.
std::vector<TBitmap> BenchGlyphs();

#include "network/WholeNet.h"

// A fixed set of prepared-style inputs for the whole-glyph network, one per
// letter class: strokes of 1.0 with a blurred rim of 1/2 to 1/16, about 30%
// of the inputs not zero.
std::vector<TGlyphInputs> BenchPreparedInputs();
