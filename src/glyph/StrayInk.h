#pragma once

#include "platform/Bitmap.h"

#include <vector>

// Stray ink: pieces of ink too small to be strokes of the glyph they lie on,
// such as a spot of dirt or pixels flipped by noise. A piece is told by its
// size against the glyph's stroke width, never by being apart: the dots of
// Ё, the breve of Й and a descender are pieces of their own, as large as a
// stroke is wide.

// The glyph's stroke width in pixels: the median, over the pixels of its
// largest piece of ink (8-connected), of the shorter of the horizontal and
// vertical runs of ink through the pixel. 0 for a glyph without ink.
int StrokeWidth(const TBitmap &glyph);

// For each piece of the glyph's ink, in the order of its first pixel row by
// row, whether it is a stray spot: fewer than a quarter of StrokeWidth² pixels.
// The largest piece is never one, so a glyph with ink keeps some.
std::vector<bool> StrayPieces(const TBitmap &glyph);

// The glyph with every stray spot painted white; the glyph itself when it has
// none.
TBitmap WithoutStrayInk(const TBitmap &glyph);
