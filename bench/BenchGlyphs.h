#pragma once

#include "platform/Bitmap.h"

#include <vector>

// A fixed set of 32×32 glyphs, one per letter class, each drawn from the same
// seed as a few strokes covering about a quarter of the pixels.
std::vector<TBitmap> BenchGlyphs();
