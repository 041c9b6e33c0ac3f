#include "glyph/Prepare.h"

#include "glyph/StrayInk.h"

#include "platform/Exception.h"
#include "platform/Refusals.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace {

constexpr int Side = PreparedSide;

// Outside the grid counts as blank, so callers can ask for the neighbours of an edge pixel without
// a test.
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
    const auto ink = [](TColor color) { return color != clWhite; };
    for (int y = 0; y < glyph.Height(); ++y) {
        const TColor *row = glyph.ScanLine(y), *end = row + glyph.Width();
        const TColor *first = std::find_if(row, end, ink);
        if (first == end)
            continue;
        const auto last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first), ink);
        box.left = std::min(box.left, int(first - row));
        box.right = std::max(box.right, int(last.base() - 1 - row));
        box.top = std::min(box.top, y);
        box.bottom = y;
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

constexpr int SubSamples = 4;
// Sample points of the grid each way, SubSamples to a pixel: point c is
// subsample c % SubSamples of pixel c / SubSamples.
constexpr int Points = Side * SubSamples;
static_assert(Side % (TVariation::Knots - 1) == 0, "the variation's knots fall on the edges of pixels");

// Where sample point c lies along either side of the square.
double sampleAt(int c)
{
    return c / SubSamples + (c % SubSamples + 0.5) / SubSamples;
}

// The places in the glyph of points (xs[c], y) of the square: through the
// variation's map, then the ink box's fit into the square.
class TPlaces {
public:
    TPlaces(const TVariation &variation, const TInkBox &box, std::vector<double> xs);
    // The places of the points of row y in columns [first, last), into
    // gx[c] and gy[c].
    void Row(double y, int first, int last, double *gx, double *gy) const;

private:
    std::vector<double> xs_;
    bool identity_;
    TVariationGrid grid_;
    double toSource_, centreX_, centreY_;
};

TPlaces::TPlaces(const TVariation &variation, const TInkBox &box, std::vector<double> xs)
    : xs_(std::move(xs)), identity_(variation.IsIdentity()), grid_(variation, xs_.data(), int(xs_.size()))
{
    // The box spans its pixels whole: [left, right + 1).
    const double width = box.right + 1 - box.left, height = box.bottom + 1 - box.top;
    toSource_ = std::max(width, height) / PreparedFit;
    centreX_ = (box.left + box.right + 1) / 2.0;
    centreY_ = (box.top + box.bottom + 1) / 2.0;
}

void TPlaces::Row(double y, int first, int last, double *gx, double *gy) const
{
    if (identity_) {
        std::copy(xs_.begin() + first, xs_.begin() + last, gx + first);
        std::fill(gy + first, gy + last, y);
    } else {
        grid_.Row(y, first, last, gx, gy);
    }
    // Two at a time as SSE2 computes them, each lane rounding as one double
    // does.
    using Pair = double __attribute__((vector_size(16)));
    constexpr double half = Side / 2.0;
    int c = first;
    for (; c + 2 <= last; c += 2) {
        Pair x, y;
        std::memcpy(&x, gx + c, sizeof x);
        std::memcpy(&y, gy + c, sizeof y);
        x = centreX_ + (x - half) * toSource_;
        y = centreY_ + (y - half) * toSource_;
        std::memcpy(gx + c, &x, sizeof x);
        std::memcpy(gy + c, &y, sizeof y);
    }
    for (; c < last; ++c) {
        gx[c] = centreX_ + (gx[c] - half) * toSource_;
        gy[c] = centreY_ + (gy[c] - half) * toSource_;
    }
}

// Whether the glyph has ink at the place (gx, gy); outside it has none.
bool onInk(const TBitmap &glyph, double gx, double gy)
{
    // floor(g) lies in [0, n) exactly when g does, and is then the
    // truncation; tested as doubles, a far point cannot overflow an int, and
    // a NaN is no point of the glyph.
    return gx >= 0 && gx < glyph.Width() && gy >= 0 && gy < glyph.Height()
        && glyph.ScanLine(int(gy))[int(gx)] != clWhite;
}

// Grid pixels [first, last) of row y into out[x]: ink when at least half of
// their sample points fall on ink.
void countRun(const TPlaces &places, const TBitmap &glyph, int y, int first, int last, double *out)
{
    std::array<std::array<double, Points>, SubSamples> gx, gy;
    for (int s = 0; s < SubSamples; ++s)
        places.Row(sampleAt(y * SubSamples + s), first * SubSamples, last * SubSamples, gx[s].data(), gy[s].data());
    for (int x = first; x < last; ++x) {
        int hits = 0;
        for (int s = 0; s < SubSamples; ++s)
            for (int c = x * SubSamples; c < (x + 1) * SubSamples; ++c)
                hits += onInk(glyph, gx[s][c], gy[s][c]);
        out[x] = 2 * hits >= SubSamples * SubSamples ? 1.0 : 0.0;
    }
}

// The glyph's pixels [x0, x1] × [y0, y1].
struct TPixels {
    int x0, x1, y0, y1;
};

// What a rectangle of the glyph holds: no ink, only ink, or some of each.
enum class TCover : std::uint8_t { None, All, Some };
using TCovers = std::array<TCover, Side * Side>;

// The ink of the glyph counted over any rectangle at the cost of four
// look-ups: a table of the ink above and left of each pixel of the ink box.
class TInkCount {
public:
    TInkCount(const TBitmap &glyph, const TInkBox &box);
    // What the glyph's pixels hold; outside the glyph is no ink.
    TCover Cover(const TPixels &pixels) const;

private:
    TInkBox box_;
    int stride_;
    // At (x + 1, y + 1): the ink of the box's pixels up to column x and row
    // y, counted from the box's corner.
    std::vector<int> sums_;
};

TInkCount::TInkCount(const TBitmap &glyph, const TInkBox &box)
    : box_(box), stride_(box.right - box.left + 2), sums_(std::size_t(stride_) * (box.bottom - box.top + 2), 0)
{
    for (int y = box.top; y <= box.bottom; ++y) {
        const TColor *pixels = glyph.ScanLine(y);
        int *sum = &sums_[std::size_t(y - box.top + 1) * stride_ + 1];
        const int *above = sum - stride_;
        int line = 0;
        for (int x = box.left; x <= box.right; ++x) {
            line += pixels[x] != clWhite;
            sum[x - box.left] = above[x - box.left] + line;
        }
    }
}

TCover TInkCount::Cover(const TPixels &pixels) const
{
    // Clamped to the ink box, beyond which is no ink; clamping keeps the
    // order of the bounds, so an empty rectangle counts nothing. Only the
    // whole rectangle can hold as much ink as its area.
    const int width = box_.right + 1 - box_.left, height = box_.bottom + 1 - box_.top;
    const int l = std::clamp(pixels.x0 - box_.left, 0, width), r = std::clamp(pixels.x1 + 1 - box_.left, 0, width);
    const int t = std::clamp(pixels.y0 - box_.top, 0, height), b = std::clamp(pixels.y1 + 1 - box_.top, 0, height);
    const auto at = [this](int x, int y) { return sums_[std::size_t(y) * stride_ + x]; };
    const int ink = at(r, b) - at(l, b) - at(r, t) + at(l, t);
    const std::int64_t area = std::int64_t(pixels.x1 + 1 - pixels.x0) * (pixels.y1 + 1 - pixels.y0);
    return ink == 0 ? TCover::None : ink == area ? TCover::All : TCover::Some;
}

// Whether every place computed for a point of the square lies within 2^-21
// glyph pixels of its exact value, and within ±2^28: true for a glyph of at
// most 2^15 pixels a side under a variation whose numbers are all within
// ±64, as the bounds of each step of the map and the fit show.
bool roundingSmall(const TBitmap &glyph, const TVariation &v)
{
    const auto small = [](double n) { return std::abs(n) <= 64.0; }; // false for a NaN
    bool all = glyph.Width() <= 1 << 15 && glyph.Height() <= 1 << 15;
    for (double n : {v.a11, v.a12, v.a21, v.a22, v.dx, v.dy})
        all = all && small(n);
    for (int j = 0; j < TVariation::Knots; ++j)
        all = all && std::all_of(v.bendX[j].begin(), v.bendX[j].end(), small)
            && std::all_of(v.bendY[j].begin(), v.bendY[j].end(), small);
    return all;
}

// floor of both lanes, for values within ±2^31, as the low two ints: SSE2
// has no instruction that rounds down.
__m128i floorPair(__m128d g)
{
    const __m128i t = _mm_cvttpd_epi32(g);
    const __m128d above = _mm_cmpgt_pd(_mm_cvtepi32_pd(t), g);
    // Each lane's mask, all ones where truncation went up, as one int.
    return _mm_add_epi32(t, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(3, 3, 2, 0)));
}

// The glyph pixels [x0, x1] × [y0, y1] that hold a grid pixel's four corner
// places, widened by margin: its two corners in the top row at top*[0] and
// top*[1], and the two in the bottom row.
TPixels cornerPixels(const double *topX, const double *topY, const double *bottomX, const double *bottomY,
                     double margin)
{
    const __m128d tx = _mm_loadu_pd(topX), ty = _mm_loadu_pd(topY);
    const __m128d bx = _mm_loadu_pd(bottomX), by = _mm_loadu_pd(bottomY);
    // The left and right corners' extremes, then x beside y.
    const __m128d minX = _mm_min_pd(tx, bx), minY = _mm_min_pd(ty, by);
    const __m128d maxX = _mm_max_pd(tx, bx), maxY = _mm_max_pd(ty, by);
    const __m128d low = _mm_min_pd(_mm_unpacklo_pd(minX, minY), _mm_unpackhi_pd(minX, minY));
    const __m128d high = _mm_max_pd(_mm_unpacklo_pd(maxX, maxY), _mm_unpackhi_pd(maxX, maxY));
    const __m128i first = floorPair(_mm_sub_pd(low, _mm_set1_pd(margin)));
    const __m128i last = floorPair(_mm_add_pd(high, _mm_set1_pd(margin)));
    return {_mm_cvtsi128_si32(first), _mm_cvtsi128_si32(last), _mm_cvtsi128_si32(_mm_srli_si128(first, 4)),
            _mm_cvtsi128_si32(_mm_srli_si128(last, 4))};
}

// Calls run(first, last) for each run [first, last) of Some in covers[0, count).
template <class TRun>
void forEachSomeRun(const TCover *covers, int count, TRun run)
{
    for (int first = 0; first < count; ++first) {
        if (covers[first] != TCover::Some)
            continue;
        int last = first + 1;
        while (last < count && covers[last] == TCover::Some)
            ++last;
        run(first, last);
        first = last;
    }
}

// What ink the sample points of blocks of size × size grid pixels can find,
// judged from the places of each block's four corner points. A block lies
// within one knot cell, away from the square's edges where the map clamps,
// so there the map is bilinear and the fit affine, and every sample point's
// exact place is a weighted mean of the corners'; rounding (roundingSmall)
// moves none by as much as the margin, so the pixels the widened box of the
// corners covers hold every point of the block that falls in the glyph.
class TBlockCorners {
public:
    TBlockCorners(const TVariation &variation, const TInkBox &box, int size);
    // The covers of blocks [first, last) of block row y into covers[b].
    void Cover(const TInkCount &ink, int y, int first, int last, TCover *covers) const;

private:
    static std::vector<double> columns(int size);
    int size_;
    TPlaces places_;
};

TBlockCorners::TBlockCorners(const TVariation &variation, const TInkBox &box, int size)
    : size_(size), places_(variation, box, columns(size))
{
}

// The corner points' columns: block b's left one at 2b, its right one at 2b + 1.
std::vector<double> TBlockCorners::columns(int size)
{
    const int points = size * SubSamples;
    std::vector<double> xs(2 * (Side / size));
    for (int b = 0; b < Side / size; ++b) {
        xs[2 * b] = sampleAt(b * points);
        xs[2 * b + 1] = sampleAt(b * points + points - 1);
    }
    return xs;
}

void TBlockCorners::Cover(const TInkCount &ink, int y, int first, int last, TCover *covers) const
{
    constexpr double Margin = 1.0 / 1024;
    const int points = size_ * SubSamples;
    std::array<double, 2 * Side> topX, topY, bottomX, bottomY;
    places_.Row(sampleAt(y * points), 2 * first, 2 * last, topX.data(), topY.data());
    places_.Row(sampleAt(y * points + points - 1), 2 * first, 2 * last, bottomX.data(), bottomY.data());
    for (int b = first; b < last; ++b)
        covers[b] = ink.Cover(cornerPixels(&topX[2 * b], &topY[2 * b], &bottomX[2 * b], &bottomY[2 * b], Margin));
}

// What ink each grid pixel's sample points can find: judged for blocks of
// pixels first, then for each pixel of the blocks that hold some.
TCovers coverByCorners(const TVariation &variation, const TInkBox &box, const TInkCount &ink)
{
    constexpr int Block = 2, Blocks = Side / Block;
    static_assert(Side / (TVariation::Knots - 1) % Block == 0, "a block lies within one knot cell");
    const TBlockCorners blocks(variation, box, Block), pixels(variation, box, 1);
    TCovers covers;
    std::array<TCover, Blocks> blockRow;
    for (int by = 0; by < Blocks; ++by) {
        blocks.Cover(ink, by, 0, Blocks, blockRow.data());
        for (int y = by * Block; y < (by + 1) * Block; ++y) {
            TCover *row = &covers[y * Side];
            for (int x = 0; x < Side; ++x)
                row[x] = blockRow[x / Block];
            forEachSomeRun(blockRow.data(), Blocks, [&](int first, int last) {
                pixels.Cover(ink, y, first * Block, last * Block, row);
            });
        }
    }
    return covers;
}

} // namespace

TGlyphInputs BoxGlyph(const TBitmap &drawn, const TVariation &variation)
{
    const TBitmap glyph = WithoutStrayInk(drawn);
    TInkBox box;
    if (!findInk(glyph, box))
        throw EBlankPicture(
            QCoreApplication::translate("Prepare", "Рисунок пуст: нарисуйте букву.").toStdString());
    TCovers covers;
    if (roundingSmall(glyph, variation))
        covers = coverByCorners(variation, box, TInkCount(glyph, box));
    else
        covers.fill(TCover::Some);
    std::vector<double> xs(Points);
    for (int c = 0; c < Points; ++c)
        xs[c] = sampleAt(c);
    const TPlaces places(variation, box, std::move(xs));
    TGlyphInputs out{};
    for (int y = 0; y < Side; ++y) {
        const TCover *row = &covers[y * Side];
        for (int x = 0; x < Side; ++x)
            out[y * Side + x] = row[x] == TCover::All ? 1.0 : 0.0;
        forEachSomeRun(row, Side, [&](int first, int last) { countRun(places, glyph, y, first, last, &out[y * Side]); });
    }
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
            // The square is cut at the grid's edge. With radius 1 a line one pixel wide becomes
            // three wide.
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
            // The weights add up to 16, so solid ink stays at 1.0. Across a long straight stroke
            // three pixels wide the levels become 0.25, 0.75, 1, 0.75, 0.25.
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
        // Bounds run from high to low while step halves along with them: 0.75 passes the first and
        // becomes 1, 0.25 fails two and stays 0.25. A level under the last bound keeps 0.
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
    // The variation acts before thinning, so it alters the shape of the strokes but not the width
    // they are redrawn at.
    return QuantiseGlyph(BlurGlyph(WidenGlyph(ThinGlyph(box), PreparedStrokeRadius)));
}
