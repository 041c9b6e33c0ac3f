#pragma once

#include "platform/Bitmap.h"

// Side of one cell of the magnified view, in view pixels, for one glyph pixel.
constexpr int BigCellSize = 9;

// The magnified view of glyph drawn over view, resized to viewWidth by
// viewHeight: white, where glyph pixel (x, y) fills the cell at (9x, 9y) for
// every x below width and y below height (the bounds of the control showing
// the glyph, not of the glyph itself; pixels outside the glyph show white).
// Every pixel is written, and its pixels are reused when it already has the
// view's size. glyph and view must be different bitmaps.
void DrawMagnifiedGlyph(const TBitmap &glyph, int width, int height, int viewWidth, int viewHeight, TBitmap &view);

// One mouse press on the glyph at (x, y): the left button blackens the pixel,
// then the right button whitens it, so both together leave it white. A
// position outside the glyph changes nothing.
void PressGlyphPixel(TBitmap &glyph, bool left, bool right, int x, int y);

// Whether any pixel of glyph is other than white: ink, as everything that
// reads a glyph takes it.
bool HasInk(const TBitmap &glyph);
