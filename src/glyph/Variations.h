#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// A small change of a glyph's shape, as the same letter drawn by another hand:
// a map from the prepared 32×32 square onto itself. A point (x, y) of the
// varied glyph shows what the unvaried one has at Map(x, y). The identity is
// the default; every value is computed in IEEE doubles from integers, so a
// variation gives the same pixels on every platform.
class TVariation {
public:
    // Knots of the elastic displacement: every 8 pixels, from 0 to 32.
    static constexpr int Knots = 5;

    // The linear part (rows of a 2×2 matrix, about the square's centre) and
    // the shift, in pixels.
    double a11 = 1.0, a12 = 0.0, a21 = 0.0, a22 = 1.0;
    double dx = 0.0, dy = 0.0;
    // The elastic displacement at each knot, in pixels, taken between the
    // knots bilinearly.
    std::array<std::array<double, Knots>, Knots> bendX{}, bendY{};

    // Where the point (x, y) of the varied square comes from.
    void Map(double x, double y, double &fromX, double &fromY) const;
    bool IsIdentity() const;
};

// A variation's Map at every point of a grid, the values bit for bit those of
// Map point by point, with the work that depends on a column alone done once
// for all rows.
class TVariationGrid {
public:
    // The grid's columns are at xs (count of them).
    TVariationGrid(const TVariation &variation, const double *xs, int count);
    // Map at (xs[c], y) into fromX[c], fromY[c] for the columns c in
    // [first, last).
    void Row(double y, int first, int last, double *fromX, double *fromY) const;

private:
    const TVariation &variation_;
    std::vector<double> xs_;
    // For column c and knot row j, the bend between the column's two knots
    // of row j (the inner step of Map's bilinear interpolation): each knot
    // row's count values one after another.
    std::vector<double> bendX_, bendY_;
};

// How far variations go: each is drawn uniformly within ± its bound.
struct TVariationRanges {
    double degrees = 7.0;    // rotation
    double shear = 0.15;     // horizontal shear, as a slant
    double scale = 0.08;     // relative size
    double aspect = 0.05;    // relative width against height
    double shift = 1.5;      // pixels, each way
    double bend = 1.0;       // elastic displacement of each knot, pixels
};

// The seeded small generator the variations are drawn from: the same
// numbers everywhere, whatever the standard library.
class TVariationRandom {
public:
    explicit TVariationRandom(quint32 seed) : state_(seed) {}
    quint32 Next();
    // Uniform over [-bound, bound), 24 bits of resolution.
    double Within(double bound);

private:
    quint32 state_;
};

// count variations drawn from seed within ranges; the same arguments give the
// same variations. count must not be negative.
std::vector<TVariation> MakeVariations(int count, quint32 seed, const TVariationRanges &ranges = {});
