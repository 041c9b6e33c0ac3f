#include "glyph/Prepare.h"

#include "platform/Exception.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int Side = PreparedSide;
constexpr int SubSamples = 4;

bool inkAt(const TGlyphInputs &grid, int x, int y)
{
    return x >= 0 && x < Side && y >= 0 && y < Side && grid[y * Side + x] > 0.0;
}

struct TInkBox {
    int left, top, right, bottom; // inclusive
};

bool findInk(const TBitmap &glyph, TInkBox &box)
{
    box = {glyph.Width(), glyph.Height(), -1, -1};
    for (int y = 0; y < glyph.Height(); ++y) {
        const TColor *row = glyph.ScanLine(y);
        for (int x = 0; x < glyph.Width(); ++x)
            if (row[x] != clWhite) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    }
    return box.right >= 0;
}

// A grid's ink as 32 rows of bits, bit x of row y for pixel (x, y).
using TInkRows = std::array<std::uint32_t, Side>;

// One Zhang–Suen subiteration on every pixel of the rows at once: removes
// the boundary pixels of one side (south-east on the first, north-west on
// the second); true when any went. Outside the grid is no ink.
bool thinStep(TInkRows &rows, bool first)
{
    TInkRows drop{};
    bool dropped = false;
    for (int y = 0; y < Side; ++y) {
        const std::uint32_t up = y > 0 ? rows[y - 1] : 0, here = rows[y], down = y + 1 < Side ? rows[y + 1] : 0;
        // P2..P9, clockwise from north: bit x of p[i] is that neighbour of
        // pixel x.
        const std::uint32_t p[8] = {up, up >> 1, here >> 1, down >> 1, down, down << 1, here << 1, up << 1};
        // The neighbours counted in bits: ones, twos, fours and eights.
        std::uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        // The rises seen once, and twice or more.
        std::uint32_t once = 0, twice = 0;
        for (int i = 0; i < 8; ++i) {
            const std::uint32_t carry0 = c0 & p[i], carry1 = c1 & carry0, carry2 = c2 & carry1;
            c0 ^= p[i];
            c1 ^= carry0;
            c2 ^= carry1;
            c3 |= carry2;
            const std::uint32_t rise = ~p[i] & p[(i + 1) % 8];
            twice |= once & rise;
            once |= rise;
        }
        // Two to six neighbours: neither a stroke's end nor an inner pixel;
        // one rise: removing it splits nothing.
        const std::uint32_t atMostOne = ~(c3 | c2 | c1), atLeastSeven = c3 | (c2 & c1 & c0);
        const std::uint32_t side = first ? ~(p[0] & p[2] & p[4]) & ~(p[2] & p[4] & p[6])
                                         : ~(p[0] & p[2] & p[6]) & ~(p[0] & p[4] & p[6]);
        drop[y] = here & ~atMostOne & ~atLeastSeven & once & ~twice & side;
        dropped = dropped || drop[y] != 0;
    }
    for (int y = 0; y < Side; ++y)
        rows[y] &= ~drop[y];
    return dropped;
}

} // namespace

TGlyphInputs BoxGlyph(const TBitmap &glyph, const TVariation &variation)
{
    TInkBox box;
    if (!findInk(glyph, box))
        throw Exception(QCoreApplication::translate("Prepare", "Рисунок пуст: нарисуйте букву.").toStdString());
    // The box spans its pixels whole: [left, right + 1).
    const double width = box.right + 1 - box.left, height = box.bottom + 1 - box.top;
    const double toSource = std::max(width, height) / PreparedFit;
    const double centreX = (box.left + box.right + 1) / 2.0, centreY = (box.top + box.bottom + 1) / 2.0;
    const double half = Side / 2.0;
    // The sample points, SubSamples to a pixel each way: column c is
    // subsample c % SubSamples of pixel c / SubSamples, and so are the rows.
    constexpr int Points = Side * SubSamples;
    static_assert(Points % 2 == 0, "the points go two at a time");
    std::array<double, Points> at;
    for (int c = 0; c < Points; ++c)
        at[c] = c / SubSamples + (c % SubSamples + 0.5) / SubSamples;
    const bool identity = variation.IsIdentity();
    const TVariationGrid grid(variation, at.data(), Points);
    std::array<int, Side * Side> hits{};
    std::array<double, Points> fromX, fromY;
    for (int r = 0; r < Points; ++r) {
        if (identity) {
            fromX = at;
            fromY.fill(at[r]);
        } else {
            grid.Row(at[r], fromX.data(), fromY.data());
        }
        // The points' places in the glyph, two at a time as SSE2 computes
        // them, each lane rounding as one double does.
        using Pair = double __attribute__((vector_size(16)));
        for (int c = 0; c < Points; c += 2) {
            Pair x, y;
            std::memcpy(&x, &fromX[c], sizeof x);
            std::memcpy(&y, &fromY[c], sizeof y);
            x = centreX + (x - half) * toSource;
            y = centreY + (y - half) * toSource;
            std::memcpy(&fromX[c], &x, sizeof x);
            std::memcpy(&fromY[c], &y, sizeof y);
        }
        int *row = &hits[(r / SubSamples) * Side];
        const double columns = glyph.Width(), lines = glyph.Height();
        const TColor *pixels = glyph.ScanLine(0);
        for (int c = 0; c < Points; ++c) {
            // floor(g) lies in [0, n) exactly when g does, and is then the
            // truncation; tested as doubles, a far point cannot overflow an
            // int, and a NaN is no point of the glyph.
            const double gx = fromX[c], gy = fromY[c];
            if (gx >= 0 && gx < columns && gy >= 0 && gy < lines
                && pixels[std::size_t(int(gy)) * std::size_t(glyph.Width()) + std::size_t(int(gx))] != clWhite)
                ++row[c / SubSamples];
        }
    }
    TGlyphInputs out{};
    for (int i = 0; i < Side * Side; ++i)
        out[i] = 2 * hits[i] >= SubSamples * SubSamples ? 1.0 : 0.0;
    return out;
}

TGlyphInputs ThinGlyph(const TGlyphInputs &ink)
{
    static_assert(Side == 32, "a row of the grid is the 32 bits of a word");
    TInkRows rows{};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            rows[y] |= std::uint32_t(ink[y * Side + x] > 0.0) << x;
    bool changed = true;
    while (changed) {
        changed = thinStep(rows, true);
        changed = thinStep(rows, false) || changed;
    }
    TGlyphInputs thin;
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            thin[y * Side + x] = (rows[y] >> x) & 1 ? 1.0 : 0.0;
    return thin;
}

TGlyphInputs WidenGlyph(const TGlyphInputs &ink, int radius)
{
    TGlyphInputs wide{};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            if (!inkAt(ink, x, y))
                continue;
            for (int v = std::max(0, y - radius); v <= std::min(Side - 1, y + radius); ++v)
                for (int u = std::max(0, x - radius); u <= std::min(Side - 1, x + radius); ++u)
                    wide[v * Side + u] = 1.0;
        }
    return wide;
}

TGlyphInputs BlurGlyph(const TGlyphInputs &levels)
{
    static constexpr double weight[3] = {1.0, 2.0, 1.0};
    TGlyphInputs out{};
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            double sum = 0.0;
            for (int v = -1; v <= 1; ++v)
                for (int u = -1; u <= 1; ++u)
                    if (x + u >= 0 && x + u < Side && y + v >= 0 && y + v < Side)
                        sum += weight[u + 1] * weight[v + 1] * levels[(y + v) * Side + x + u];
            out[y * Side + x] = sum / 16.0;
        }
    return out;
}

TGlyphInputs QuantiseGlyph(const TGlyphInputs &levels)
{
    // Boundaries at the geometric means of neighbouring levels: 2^(-j-1/2).
    static constexpr double bounds[5] = {0.70710678118654752, 0.35355339059327376, 0.17677669529663688,
                                         0.08838834764831844, 0.04419417382415922};
    TGlyphInputs out;
    for (int i = 0; i < Side * Side; ++i) {
        double level = 0.0, step = 1.0;
        for (double bound : bounds) {
            if (levels[i] >= bound) {
                level = step;
                break;
            }
            step /= 2.0;
        }
        out[i] = level;
    }
    return out;
}

TGlyphInputs PrepareGlyph(const TBitmap &glyph)
{
    return PrepareGlyph(glyph, TVariation{});
}

TGlyphInputs PrepareGlyph(const TBitmap &glyph, const TVariation &variation)
{
    const TGlyphInputs box = BoxGlyph(glyph, variation);
    return QuantiseGlyph(BlurGlyph(WidenGlyph(ThinGlyph(box), PreparedStrokeRadius)));
}
