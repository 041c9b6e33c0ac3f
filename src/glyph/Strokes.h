#pragma once

#include "glyph/Glyph.h"
#include "platform/Bitmap.h"

// Draws a stroke on glyph from glyph pixel (x0, y0) to (x1, y1): every pixel
// of the line between them, with no gaps however far apart they are, covered
// by a square pen of penWidth pixels (1 to 3) whose top-left is the point
// for even widths and whose centre it is for odd ones. Pixels outside the
// glyph are left out. Gives whether any pixel changed.
bool DrawStroke(TBitmap &glyph, int x0, int y0, int x1, int y1, int penWidth, TColor color);

// The glyph pixel under a point of the magnified view, one cell of
// BigCellSize view pixels per glyph pixel (negative points round down).
inline int GlyphCoordinate(int viewCoordinate)
{
    return viewCoordinate >= 0 ? viewCoordinate / BigCellSize : (viewCoordinate - BigCellSize + 1) / BigCellSize;
}
