#include "glyph/Glyph.h"

TBitmap MagnifyGlyph(const TBitmap &glyph, int width, int height, int viewWidth, int viewHeight)
{
    TBitmap view(viewWidth, viewHeight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            view.FillRect(BigCellSize * x, BigCellSize * y, BigCellSize * x + BigCellSize,
                          BigCellSize * y + BigCellSize, glyph.Pixel(x, y));
    return view;
}

void PressGlyphPixel(TBitmap &glyph, bool left, bool right, int x, int y)
{
    if (left)
        glyph.SetPixel(x, y, clBlack);
    if (right)
        glyph.SetPixel(x, y, clWhite);
}
