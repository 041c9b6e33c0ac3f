#pragma once

#include <array>

// A prepared glyph as the whole-glyph network is given it: element y·32 + x
// is the grey level, 0.0 for white to 1.0, of pixel (x, y) of a 32×32 grid,
// and input i + 1 of every letter neuron is element i.
using TGlyphInputs = std::array<double, 32 * 32>;

// The pixels of a glyph, 32×32: the inputs of every neuron of either
// single-layer network, and the pixel network's neurons.
inline constexpr int GlyphPixels = 32 * 32;
