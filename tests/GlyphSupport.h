#pragma once

#include "glyph/Glyph.h"

// The magnified view of glyph as a new bitmap (see DrawMagnifiedGlyph).
inline TBitmap MagnifyGlyph(const TBitmap &glyph, int width, int height, int viewWidth, int viewHeight)
{
    TBitmap view;
    DrawMagnifiedGlyph(glyph, width, height, viewWidth, viewHeight, view);
    return view;
}

// A white 32×32 glyph with the black box from (left, top) to (right, bottom),
// the corner past it left out.
inline TBitmap BoxGlyph(int left, int top, int right, int bottom)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    glyph.FillRect(left, top, right, bottom, clBlack);
    return glyph;
}

// A white 32×32 glyph with a bar of ink three pixels wide from column x,
// rows 4 to 27.
inline TBitmap InkBarGlyph(int x = 10) { return BoxGlyph(x, 4, x + 3, 28); }

// A "Т" drawn with a pen of three pixels on a 32×32 glyph.
inline TBitmap DrawnTe()
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    glyph.FillRect(4, 4, 28, 7, clBlack);
    glyph.FillRect(14, 4, 17, 28, clBlack);
    return glyph;
}
