/*
 * Finds the connected pieces of ink in a bitmap and paints white those too small for the glyph's
 * stroke width. One flood fill labels every ink pixel with its piece; the stroke width is then
 * measured on the largest piece, and each other piece's pixel count is compared with that width
 * squared. The three public functions share these steps, and the labelling is passed along so that
 * it runs once per call. Ink is any pixel not exactly clWhite, so a nearly white pixel counts and
 * can join two pieces.
 */
#include "glyph/StrayInk.h"

#include <algorithm>
#include <cstdint>

namespace {

// The glyph's ink split into its 8-connected pieces: for each pixel, row by
// row, 0 for white or the number (1..) of its piece, numbered in the order
// of their first pixels; and each piece's count of pixels.
struct TPieces {
    std::vector<int> label;
    std::vector<int> sizes; // sizes[n - 1] for piece n
};

TPieces piecesOf(const TBitmap &glyph)
{
    const int width = glyph.Width(), height = glyph.Height();
    TPieces pieces{std::vector<int>(std::size_t(width) * height, 0), {}};
    std::vector<std::size_t> stack;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t start = std::size_t(y) * width + x;
            if (glyph.ScanLine(y)[x] == clWhite || pieces.label[start] != 0)
                continue;
            const int number = int(pieces.sizes.size()) + 1;
            int size = 0;
            // Labelled when pushed, not when popped, so that no pixel enters the stack twice and
            // size counts each once.
            pieces.label[start] = number;
            stack.push_back(start);
            while (!stack.empty()) {
                const std::size_t at = stack.back();
                stack.pop_back();
                ++size;
                const int px = int(at % width), py = int(at / width);
                for (int v = std::max(0, py - 1); v <= std::min(height - 1, py + 1); ++v)
                    for (int u = std::max(0, px - 1); u <= std::min(width - 1, px + 1); ++u) {
                        const std::size_t next = std::size_t(v) * width + u;
                        if (pieces.label[next] == 0 && glyph.ScanLine(v)[u] != clWhite) {
                            pieces.label[next] = number;
                            stack.push_back(next);
                        }
                    }
            }
            pieces.sizes.push_back(size);
        }
    return pieces;
}

// The number of the largest piece, the first of equals; 0 when none.
int largestPiece(const TPieces &pieces)
{
    const auto largest = std::max_element(pieces.sizes.begin(), pieces.sizes.end());
    return largest == pieces.sizes.end() ? 0 : int(largest - pieces.sizes.begin()) + 1;
}

// Takes the median, so the longer runs where strokes cross or bend hardly move it: a lone bar 3
// pixels wide and 20 tall gives min(3, 20) = 3 at every pixel.
int strokeWidthOf(const TBitmap &glyph, const TPieces &pieces)
{
    const int width = glyph.Width(), height = glyph.Height(), piece = largestPiece(pieces);
    if (piece == 0)
        return 0;
    const auto ink = [&](int x, int y) { return glyph.ScanLine(y)[x] != clWhite; };
    // Each pixel's horizontal run, then the shorter of it and its vertical run.
    std::vector<int> across(std::size_t(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width;) {
            int end = x;
            while (end < width && ink(end, y))
                ++end;
            for (int u = x; u < end; ++u)
                across[std::size_t(y) * width + u] = end - x;
            // An empty run means a white pixel, which must be stepped over or the loop would never
            // advance.
            x = end == x ? x + 1 : end;
        }
    std::vector<int> runs;
    runs.reserve(std::size_t(pieces.sizes[piece - 1]));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height;) {
            int end = y;
            while (end < height && ink(x, end))
                ++end;
            for (int v = y; v < end; ++v) {
                const std::size_t at = std::size_t(v) * width + x;
                if (pieces.label[at] == piece)
                    runs.push_back(std::min(across[at], end - y));
            }
            y = end == y ? y + 1 : end;
        }
    // The largest piece has at least one pixel, so runs is not empty here; for an even count this
    // is the upper of the two middle values.
    const auto middle = runs.begin() + runs.size() / 2;
    std::nth_element(runs.begin(), middle, runs.end());
    return *middle;
}

// Multiplying by 4 avoids a rounded quarter: at width 6 the bound is 36, so 8 pixels (32) are
// stray and 9 (36) are kept. At widths 1 and 2 not even a single pixel is stray. The products are
// 64-bit so that large bitmaps don't overflow them.
std::vector<bool> StraysOf(const TPieces &pieces, int strokeWidth)
{
    const int largest = largestPiece(pieces);
    std::vector<bool> strays(pieces.sizes.size());
    for (std::size_t n = 0; n < strays.size(); ++n)
        strays[n] = int(n) + 1 != largest && 4 * std::int64_t(pieces.sizes[n]) < std::int64_t(strokeWidth) * strokeWidth;
    return strays;
}

} // namespace

int StrokeWidth(const TBitmap &glyph)
{
    return strokeWidthOf(glyph, piecesOf(glyph));
}

std::vector<bool> StrayPieces(const TBitmap &glyph)
{
    const TPieces pieces = piecesOf(glyph);
    return StraysOf(pieces, strokeWidthOf(glyph, pieces));
}

TBitmap WithoutStrayInk(const TBitmap &glyph)
{
    const TPieces pieces = piecesOf(glyph);
    // A lone piece is the largest and so never stray, which makes measuring the width needless.
    if (pieces.sizes.size() < 2)
        return glyph;
    const std::vector<bool> strays = StraysOf(pieces, strokeWidthOf(glyph, pieces));
    if (std::none_of(strays.begin(), strays.end(), [](bool stray) { return stray; }))
        return glyph;
    TBitmap strokes = glyph;
    for (int y = 0; y < glyph.Height(); ++y)
        for (int x = 0; x < glyph.Width(); ++x) {
            const int label = pieces.label[std::size_t(y) * glyph.Width() + x];
            if (label != 0 && strays[std::size_t(label) - 1])
                strokes.ScanLine(y)[x] = clWhite;
        }
    return strokes;
}
