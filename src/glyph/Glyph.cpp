#include "glyph/Glyph.h"

#include <algorithm>

void DrawMagnifiedGlyph(const TBitmap &glyph, int width, int height, int viewWidth, int viewHeight, TBitmap &view)
{
    if (view.Width() != viewWidth || view.Height() != viewHeight)
        view.SetSize(viewWidth, viewHeight);
    const int viewW = view.Width(), viewH = view.Height();
    // Cells that start past the view's edge are never seen; the last one seen
    // may be cut by it.
    const int columns = std::clamp(width, 0, (viewW + BigCellSize - 1) / BigCellSize);
    const int rows = std::clamp(height, 0, (viewH + BigCellSize - 1) / BigCellSize);
    const int cellsRight = std::min(BigCellSize * columns, viewW);
    const int cellsBottom = std::min(BigCellSize * rows, viewH);
    for (int y = 0; y < rows; ++y) {
        // One view row per glyph row is drawn; the other rows of its cells are copies.
        const int top = BigCellSize * y;
        TColor *line = view.ScanLine(top);
        for (int x = 0; x < columns; ++x) {
            const int left = BigCellSize * x;
            std::fill(line + left, line + std::min(left + BigCellSize, viewW), glyph.Pixel(x, y) & clWhite);
        }
        std::fill(line + cellsRight, line + viewW, clWhite);
        for (int row = top + 1; row < std::min(top + BigCellSize, viewH); ++row)
            std::copy(line, line + viewW, view.ScanLine(row));
    }
    for (int row = cellsBottom; row < viewH; ++row)
        std::fill(view.ScanLine(row), view.ScanLine(row) + viewW, clWhite);
}

void PressGlyphPixel(TBitmap &glyph, bool left, bool right, int x, int y)
{
    if (left)
        glyph.SetPixel(x, y, clBlack);
    if (right)
        glyph.SetPixel(x, y, clWhite);
}

bool HasInk(const TBitmap &glyph)
{
    for (int y = 0; y < glyph.Height(); ++y) {
        const TColor *row = glyph.ScanLine(y);
        for (int x = 0; x < glyph.Width(); ++x)
            if (row[x] != clWhite)
                return true;
    }
    return false;
}
