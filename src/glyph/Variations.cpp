#include "glyph/Variations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double Centre = 16.0;
constexpr double KnotStep = 8.0;
constexpr double Pi = 3.14159265358979323846;

// sin and cos of a small angle (|a| < 0.5) by their series, so that no
// platform's library enters the result. Nine terms reach the last bit.
void sinCos(double a, double &s, double &c)
{
    double term = a, sum = a;
    for (int n = 1; n <= 9; ++n) {
        term = -term * a * a / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    s = sum;
    term = 1.0;
    sum = 1.0;
    for (int n = 1; n <= 9; ++n) {
        term = -term * a * a / double((2 * n - 1) * (2 * n));
        sum += term;
    }
    c = sum;
}

} // namespace

quint32 TVariationRandom::Next()
{
    // SplitMix32: a Weyl sequence through a 32-bit mixer.
    quint32 z = (state_ += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

double TVariationRandom::Within(double bound)
{
    const double unit = double(Next() >> 8) / 16777216.0;
    return bound * (2.0 * unit - 1.0);
}

namespace {

// The knot cell holding a coordinate, clamped so that points at or beyond
// the square's edges use the nearest cell's plane: its first knot and the
// position within it.
void knotCell(double at, int &knot, double &within)
{
    const double g = std::clamp(at / KnotStep, 0.0, double(TVariation::Knots - 1));
    knot = std::min(int(g), TVariation::Knots - 2);
    within = g - knot;
}

// The bend of knot row j between knots i and i + 1, at u of the way.
double alongRow(const std::array<double, TVariation::Knots> &row, int i, double u)
{
    return row[i] * (1.0 - u) + row[i + 1] * u;
}

} // namespace

void TVariation::Map(double x, double y, double &fromX, double &fromY) const
{
    int i, j;
    double u, v;
    knotCell(x, i, u);
    knotCell(y, j, v);
    const auto bilinear = [&](const std::array<std::array<double, Knots>, Knots> &k) {
        return alongRow(k[j], i, u) * (1.0 - v) + alongRow(k[j + 1], i, u) * v;
    };
    const double bx = x + bilinear(bendX) - Centre;
    const double by = y + bilinear(bendY) - Centre;
    fromX = Centre + a11 * bx + a12 * by + dx;
    fromY = Centre + a21 * bx + a22 * by + dy;
}

TVariationGrid::TVariationGrid(const TVariation &variation, const double *xs, int count)
    : variation_(variation), xs_(xs, xs + count),
      bendX_(std::size_t(count) * TVariation::Knots), bendY_(std::size_t(count) * TVariation::Knots)
{
    for (int c = 0; c < count; ++c) {
        int i;
        double u;
        knotCell(xs[c], i, u);
        for (int j = 0; j < TVariation::Knots; ++j) {
            bendX_[std::size_t(j) * count + c] = alongRow(variation.bendX[j], i, u);
            bendY_[std::size_t(j) * count + c] = alongRow(variation.bendY[j], i, u);
        }
    }
}

void TVariationGrid::Row(double y, int first, int last, double *fromX, double *fromY) const
{
    // Two columns at a time as SSE2 adds and multiplies them: each lane
    // rounds as the same operations on one double do.
    using Pair = double __attribute__((vector_size(16)));
    const auto load = [](const double *at) {
        Pair pair;
        std::memcpy(&pair, at, sizeof pair);
        return pair;
    };
    const auto store = [](double *at, Pair pair) { std::memcpy(at, &pair, sizeof pair); };
    const TVariation &t = variation_;
    const std::size_t count = xs_.size();
    int j;
    double v;
    knotCell(y, j, v);
    const double *aboveX = &bendX_[j * count], *belowX = &bendX_[(j + 1) * count];
    const double *aboveY = &bendY_[j * count], *belowY = &bendY_[(j + 1) * count];
    const double w = 1.0 - v;
    std::size_t c = std::size_t(first);
    const std::size_t end = std::size_t(last);
    for (; c + 2 <= end; c += 2) {
        const Pair bx = load(&xs_[c]) + (load(aboveX + c) * w + load(belowX + c) * v) - Centre;
        const Pair by = y + (load(aboveY + c) * w + load(belowY + c) * v) - Centre;
        store(fromX + c, Centre + t.a11 * bx + t.a12 * by + t.dx);
        store(fromY + c, Centre + t.a21 * bx + t.a22 * by + t.dy);
    }
    for (; c < end; ++c) {
        const double bx = xs_[c] + (aboveX[c] * w + belowX[c] * v) - Centre;
        const double by = y + (aboveY[c] * w + belowY[c] * v) - Centre;
        fromX[c] = Centre + t.a11 * bx + t.a12 * by + t.dx;
        fromY[c] = Centre + t.a21 * bx + t.a22 * by + t.dy;
    }
}

bool TVariation::IsIdentity() const
{
    const TVariation identity;
    return a11 == 1.0 && a12 == 0.0 && a21 == 0.0 && a22 == 1.0 && dx == 0.0 && dy == 0.0
        && bendX == identity.bendX && bendY == identity.bendY;
}

std::vector<TVariation> MakeVariations(int count, quint32 seed, const TVariationRanges &ranges)
{
    TVariationRandom random(seed);
    std::vector<TVariation> variations(std::max(count, 0));
    for (TVariation &v : variations) {
        double s, c;
        sinCos(random.Within(ranges.degrees) * Pi / 180.0, s, c);
        const double shear = random.Within(ranges.shear);
        const double size = 1.0 + random.Within(ranges.scale);
        const double aspect = 1.0 + random.Within(ranges.aspect);
        // The map goes from the varied glyph back to the original, so it is
        // the inverse of the change: sizes divide, the rotation turns back.
        const double sx = 1.0 / (size * aspect), sy = 1.0 / size;
        // [c s; -s c] · [1 shear; 0 1] · diag(sx, sy)
        v.a11 = c * sx;
        v.a12 = (c * shear + s) * sy;
        v.a21 = -s * sx;
        v.a22 = (-s * shear + c) * sy;
        v.dx = random.Within(ranges.shift);
        v.dy = random.Within(ranges.shift);
        for (auto &row : v.bendX)
            for (double &d : row)
                d = random.Within(ranges.bend);
        for (auto &row : v.bendY)
            for (double &d : row)
                d = random.Within(ranges.bend);
    }
    return variations;
}
