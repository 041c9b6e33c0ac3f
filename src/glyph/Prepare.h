#pragma once

#include "glyph/GlyphInputs.h"
#include "glyph/Variations.h"
#include "platform/Bitmap.h"

// What the whole-glyph network is given: the drawn glyph's ink fitted into a
// standard box, its strokes redrawn at one width, softened to grey levels.
// Every stage takes and gives a 32×32 grid row by row (index y·32 + x),
// 0.0 for white; the network's input i + 1 is grid element i.

constexpr int PreparedSide = 32;
// The side of the square the ink's box is scaled to fit, centred in the grid.
constexpr int PreparedFit = 28;
// Half the width, in pixels, to which the thinned strokes are widened again.
constexpr int PreparedStrokeRadius = 1;

// The glyph's ink (any pixel not exactly white) but its stray spots (see
// WithoutStrayInk) through variation: its box
// scaled, aspect kept, to fit PreparedFit and centred; a grid pixel is ink
// (1.0) when at least half of its 4×4 sample points fall on ink. Throws
// Exception("Рисунок пуст: нарисуйте букву.") when the glyph has no ink.
TGlyphInputs BoxGlyph(const TBitmap &glyph, const TVariation &variation = {});
// Ink (grid pixels > 0) thinned to strokes one pixel wide that keep the
// shape's connections and the ends of its strokes.
TGlyphInputs ThinGlyph(const TGlyphInputs &ink);
// Ink widened: a pixel is 1.0 when ink lies within radius of it in both
// directions (a square of side 2·radius + 1).
TGlyphInputs WidenGlyph(const TGlyphInputs &ink, int radius);
// Levels smoothed by the 3×3 kernel (1 2 1)ᵀ(1 2 1)/16; outside the grid is 0.
TGlyphInputs BlurGlyph(const TGlyphInputs &levels);
// Each level put on the nearest of 0, 1/16, 1/8, 1/4, 1/2 and 1 by its
// logarithm (a level below 1/32 becomes 0), so that the inputs are powers of
// two a product with a weight keeps exact.
TGlyphInputs QuantiseGlyph(const TGlyphInputs &levels);

// The glyph prepared for the network: box, thinned, widened, blurred,
// quantised. Throws as BoxGlyph does for a glyph without ink.
TGlyphInputs PrepareGlyph(const TBitmap &glyph);
// The same for the glyph changed by variation (sampled through its map).
TGlyphInputs PrepareGlyph(const TBitmap &glyph, const TVariation &variation);
