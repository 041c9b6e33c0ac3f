#pragma once

#include <array>

// A prepared glyph as the whole-glyph network is given it: element y·32 + x
// is the grey level, 0.0 for white to 1.0, of pixel (x, y) of a 32×32 grid,
// and input i + 1 of every letter neuron is element i.
using TGlyphInputs = std::array<double, 32 * 32>;
