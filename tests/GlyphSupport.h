#pragma once

#include "glyph/Glyph.h"

// The magnified view of glyph as a new bitmap (see DrawMagnifiedGlyph).
inline TBitmap MagnifyGlyph(const TBitmap &glyph, int width, int height, int viewWidth, int viewHeight)
{
    TBitmap view;
    DrawMagnifiedGlyph(glyph, width, height, viewWidth, viewHeight, view);
    return view;
}
