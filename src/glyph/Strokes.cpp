/*
 * Draws a straight line as a row of square dabs and reports whether any pixel took a new colour.
 * DrawStroke walks from one end to the other, both included, and dab skips pixels outside the
 * bitmap, so a stroke may begin or end beyond its edge.
 */
#include "glyph/Strokes.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool dab(TBitmap &glyph, int x, int y, int penWidth, TColor color)
{
    // Division drops the fraction: widths 1 and 2 start at 0, width 3 at -1, so a pen of 2 reaches
    // right and down.
    const int from = -(penWidth - 1) / 2;
    bool changed = false;
    for (int dy = from; dy < from + penWidth; ++dy)
        for (int dx = from; dx < from + penWidth; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= glyph.Width() || py >= glyph.Height())
                continue;
            if (glyph.Pixel(px, py) != color) {
                glyph.SetPixel(px, py, color);
                changed = true;
            }
        }
    return changed;
}

} // namespace

bool DrawStroke(TBitmap &glyph, int x0, int y0, int x1, int y1, int penWidth, TColor color)
{
    penWidth = std::clamp(penWidth, 1, 3);
    // Bresenham's line: each step moves one pixel along the longer axis, so
    // consecutive pixels always touch.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    bool changed = false;
    for (int x = x0, y = y0;;) {
        // dab stands first so that || cannot skip it once something has changed.
        changed = dab(glyph, x, y, penWidth, color) || changed;
        if (x == x1 && y == y1)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    return changed;
}
