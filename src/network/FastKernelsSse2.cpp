// The kernels for SSE2, which every x86-64 processor has: two lanes, and no
// fused multiply-add. See FastKernels.cpp for why they are exact.
#include "network/FastKernelsIsa.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>

namespace fastkernels {

namespace detail {

// A 16 x 16 transposition of bytes in four rounds of interleaving, each
// doubling the width of what is interleaved; it leaves column c in vector
// c with its four bits reversed.
void TransposeIndexes(const std::uint8_t *const *indexes, int n, std::uint8_t (*places)[PaletteRows])
{
    static_assert(PaletteRows == 16);
    alignas(16) std::uint8_t offsets[16];
    for (int k = 0; k < 16; ++k)
        offsets[k] = std::uint8_t(16 * k);
    const __m128i offset = _mm_load_si128(reinterpret_cast<const __m128i *>(offsets));
    constexpr int Reversed[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
    for (int i = 0; i < RowSize; i += 16) {
        __m128i x[16], y[16];
        for (int k = 0; k < 16; ++k)
            x[k] = k < n ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(indexes[k] + i)) : _mm_setzero_si128();
        for (int m = 0; m < 8; ++m) {
            y[m] = _mm_unpacklo_epi8(x[2 * m], x[2 * m + 1]);
            y[m + 8] = _mm_unpackhi_epi8(x[2 * m], x[2 * m + 1]);
        }
        for (int m = 0; m < 8; ++m) {
            x[m] = _mm_unpacklo_epi16(y[2 * m], y[2 * m + 1]);
            x[m + 8] = _mm_unpackhi_epi16(y[2 * m], y[2 * m + 1]);
        }
        for (int m = 0; m < 8; ++m) {
            y[m] = _mm_unpacklo_epi32(x[2 * m], x[2 * m + 1]);
            y[m + 8] = _mm_unpackhi_epi32(x[2 * m], x[2 * m + 1]);
        }
        for (int m = 0; m < 8; ++m) {
            x[m] = _mm_unpacklo_epi64(y[2 * m], y[2 * m + 1]);
            x[m + 8] = _mm_unpackhi_epi64(y[2 * m], y[2 * m + 1]);
        }
        for (int m = 0; m < 16; ++m)
            _mm_store_si128(reinterpret_cast<__m128i *>(places[i + Reversed[m]]), _mm_or_si128(x[m], offset));
    }
}

} // namespace detail

namespace sse2 {

using namespace detail;

namespace {

// One step of running sums: a + b, ORing into risky the sign bit of each lane
// whose double sum may differ from the extended one. Without a fused
// multiply-add the nudge e * K is rounded before it is added; FastKernels.cpp
// shows that the test still covers every case.
struct Stepper {
    __m128d nudge = _mm_set1_pd(NudgeFactor);
    __m128d Step(__m128d a, __m128d b, __m128d &risky) const
    {
        const __m128d sum = _mm_add_pd(a, b);
        const __m128d bPart = _mm_sub_pd(sum, a);
        const __m128d aPart = _mm_sub_pd(sum, bPart);
        const __m128d error = _mm_add_pd(_mm_sub_pd(a, aPart), _mm_sub_pd(b, bPart));
        const __m128d nudged = _mm_add_pd(sum, _mm_mul_pd(error, nudge));
        const __m128d moved = _mm_cmpneq_pd(nudged, sum);
        const __m128d odd = _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(sum), 63));
        risky = _mm_or_pd(risky, _mm_and_pd(moved, odd));
        return sum;
    }
};

// The 64-bit rounding of a + b made a double: TNeuron's correction of a by b.
inline __m128d RoundedSum(__m128d a, __m128d b)
{
    const __m128d exponent = _mm_castsi128_pd(_mm_set1_epi64x(std::int64_t(ExponentBits)));
    const __m128d magic = _mm_set1_pd(RoundingMagic);
    const __m128d s = _mm_add_pd(a, b);
    const __m128d bPart = _mm_sub_pd(s, a);
    const __m128d aPart = _mm_sub_pd(s, bPart);
    const __m128d error = _mm_add_pd(_mm_sub_pd(a, aPart), _mm_sub_pd(b, bPart));
    const __m128d m = _mm_mul_pd(_mm_and_pd(s, exponent), magic);
    return _mm_add_pd(s, _mm_sub_pd(_mm_add_pd(error, m), m));
}

inline __m128d Magnitude(__m128d v)
{
    return _mm_and_pd(v, _mm_castsi128_pd(_mm_set1_epi64x(std::int64_t(MagnitudeBits))));
}

// Elements i and i + 1 of rows a and b as two columns of two lanes.
inline void Transpose2(const double *a, const double *b, int i, __m128d &first, __m128d &second)
{
    const __m128d x = _mm_loadu_pd(a + i), y = _mm_loadu_pd(b + i);
    first = _mm_unpacklo_pd(x, y);
    second = _mm_unpackhi_pd(x, y);
}

// Running sums of Vectors vectors of lanes from `first` on.
template <int Vectors>
void ColumnPass(const double *matrix, const LitInputs &lit, int first, double *sums)
{
    const Stepper step;
    __m128d sum[Vectors];
    for (int v = 0; v < Vectors; ++v)
        sum[v] = _mm_setzero_pd();
    for (int block = 0; block < lit.count; block += ColumnBlock) {
        const int steps = std::min(ColumnBlock, lit.count - block);
        alignas(16) double start[2 * Vectors];
        __m128d risky[Vectors];
        for (int v = 0; v < Vectors; ++v) {
            _mm_store_pd(start + 2 * v, sum[v]);
            risky[v] = _mm_setzero_pd();
        }
        for (int t = block; t < block + steps; ++t) {
            const double *row = matrix + lit.rows[t] * ColumnStride + first;
            const __m128d level = _mm_set1_pd(lit.levels[t]);
            const __m128d inverse = _mm_set1_pd(lit.inverses[t]);
#pragma GCC unroll 4
            for (int v = 0; v < Vectors; ++v) {
                const __m128d w = _mm_load_pd(row + 2 * v);
                const __m128d p = _mm_mul_pd(w, level);
                // A product that lost bits below the least subnormal.
                risky[v] = _mm_or_pd(risky[v], _mm_cmpneq_pd(_mm_mul_pd(p, inverse), w));
                sum[v] = step.Step(sum[v], p, risky[v]);
            }
        }
        std::uint64_t redo = 0;
        for (int v = 0; v < Vectors; ++v)
            redo |= std::uint64_t(_mm_movemask_pd(risky[v])) << (2 * v);
        if (redo) {
            alignas(16) double to[2 * Vectors];
            for (int v = 0; v < Vectors; ++v)
                _mm_store_pd(to + 2 * v, sum[v]);
            RedoColumns(matrix + first, lit, redo, block, steps, start, to);
            for (int v = 0; v < Vectors; ++v)
                sum[v] = _mm_load_pd(to + 2 * v);
        }
    }
    for (int v = 0; v < Vectors; ++v)
        _mm_store_pd(sums + first + 2 * v, sum[v]);
}

// The palette sums of eight rows of places, in four chains of two lanes.
void PaletteChains(const double *table, const std::uint8_t (*places)[PaletteRows], int firstRow, double *sums,
                   double *most)
{
    __m128d sum[4], greatest[4];
    for (int g = 0; g < 4; ++g)
        sum[g] = greatest[g] = _mm_setzero_pd();
    for (int i = 0; i < RowSize; ++i) {
        const std::uint8_t *p = places[i] + firstRow;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            const __m128d w = _mm_loadh_pd(_mm_load_sd(table + p[2 * g]), table + p[2 * g + 1]);
            sum[g] = _mm_add_pd(sum[g], w);
            greatest[g] = _mm_max_pd(greatest[g], Magnitude(sum[g]));
        }
    }
    for (int g = 0; g < 4; ++g) {
        _mm_storeu_pd(sums + firstRow + 2 * g, sum[g]);
        _mm_storeu_pd(most + firstRow + 2 * g, greatest[g]);
    }
}

} // namespace

void ExactSums8(const double *const *rows, double *out)
{
    const Stepper step;
    __m128d sum[4];
    for (int h = 0; h < 4; ++h)
        sum[h] = _mm_setzero_pd();
    for (int i = 0; i < RowSize; i += 2) {
        __m128d column[4][2], start[4], risky[4];
        for (int h = 0; h < 4; ++h) {
            Transpose2(rows[2 * h], rows[2 * h + 1], i, column[h][0], column[h][1]);
            start[h] = sum[h];
            risky[h] = _mm_setzero_pd();
        }
        for (int j = 0; j < 2; ++j)
            for (int h = 0; h < 4; ++h)
                sum[h] = step.Step(sum[h], column[h][j], risky[h]);
        const __m128d any = _mm_or_pd(_mm_or_pd(risky[0], risky[1]), _mm_or_pd(risky[2], risky[3]));
        if (_mm_movemask_pd(any)) {
            alignas(16) double from[8], to[8];
            unsigned lanes = 0;
            for (int h = 0; h < 4; ++h) {
                _mm_store_pd(from + 2 * h, start[h]);
                _mm_store_pd(to + 2 * h, sum[h]);
                lanes |= unsigned(_mm_movemask_pd(risky[h])) << (2 * h);
            }
            RedoLanes(rows, lanes, i, 2, from, to);
            for (int h = 0; h < 4; ++h)
                sum[h] = _mm_load_pd(to + 2 * h);
        }
    }
    for (int h = 0; h < 4; ++h)
        _mm_storeu_pd(out + 2 * h, sum[h]);
}

// One row alone: scalar operations, with the test of the vector kernels.
double ExactSumScalar(const double *row)
{
    double sum = +0.0;
    for (int i = 0; i < RowSize; i += 8) {
        const double start = sum;
        bool risky = false;
        for (int j = 0; j < 8; ++j) {
            const double a = sum, b = row[i + j];
            sum = a + b;
            const double bPart = sum - a, aPart = sum - bPart;
            const double nudged = sum + ((a - aPart) + (b - bPart)) * NudgeFactor;
            risky |= (std::bit_cast<std::uint64_t>(sum) & 1) != 0 && nudged != sum;
        }
        if (risky) {
            double from = start, to = sum;
            RedoLanes(&row, 1, i, 8, &from, &to);
            sum = to;
        }
    }
    return sum;
}

// Four chains of two lanes side by side.
void PlainBlock(const double *const *rows, int count, double *sums, double *most)
{
    __m128d sum[4], greatest[4];
    for (int h = 0; h < 4; ++h) {
        sum[h] = _mm_loadu_pd(sums + 2 * h);
        greatest[h] = _mm_loadu_pd(most + 2 * h);
    }
    for (int i = 0; i < count; i += 2) {
        __m128d column[4][2];
        for (int h = 0; h < 4; ++h)
            Transpose2(rows[2 * h], rows[2 * h + 1], i, column[h][0], column[h][1]);
        for (int j = 0; j < 2; ++j)
            for (int h = 0; h < 4; ++h) {
                sum[h] = _mm_add_pd(sum[h], column[h][j]);
                greatest[h] = _mm_max_pd(greatest[h], Magnitude(sum[h]));
            }
    }
    for (int h = 0; h < 4; ++h) {
        _mm_storeu_pd(sums + 2 * h, sum[h]);
        _mm_storeu_pd(most + 2 * h, greatest[h]);
    }
}

// Sixteen rows at a time, as for AVX2, in two halves of eight: each lane's
// weight is loaded from its row's palette straight into place.
void PaletteSums(const double *const *palettes, const std::uint8_t *const *indexes, int count, double *sums,
                 double *most)
{
    constexpr int Rows = PaletteRows;
    alignas(16) double table[Rows * 16];
    alignas(16) std::uint8_t places[RowSize][Rows];
    for (int first = 0; first < count; first += Rows) {
        const int n = std::min(Rows, count - first);
        for (int k = 0; k < Rows; ++k)
            for (int j = 0; j < 16; ++j)
                table[16 * k + j] = k < n ? palettes[first + k][j] : 0.0;
        TransposeIndexes(indexes + first, n, places);
        alignas(16) double s[Rows], m[Rows];
        PaletteChains(table, places, 0, s, m);
        if (n > Rows / 2)
            PaletteChains(table, places, Rows / 2, s, m);
        std::copy(s, s + n, sums + first);
        std::copy(m, m + n, most + first);
    }
}

void RoughSum(const double *row, double *sum, double *absSum)
{
    __m128d s[4], a[4];
    for (int k = 0; k < 4; ++k)
        s[k] = a[k] = _mm_setzero_pd();
    for (int i = 0; i < RowSize; i += 8) {
        for (int k = 0; k < 4; ++k) {
            const __m128d w = _mm_loadu_pd(row + i + 2 * k);
            s[k] = _mm_add_pd(s[k], w);
            a[k] = _mm_add_pd(a[k], Magnitude(w));
        }
    }
    alignas(16) double ls[2], la[2];
    _mm_store_pd(ls, _mm_add_pd(_mm_add_pd(s[0], s[1]), _mm_add_pd(s[2], s[3])));
    _mm_store_pd(la, _mm_add_pd(_mm_add_pd(a[0], a[1]), _mm_add_pd(a[2], a[3])));
    *sum = ls[0] + ls[1];
    *absSum = la[0] + la[1];
}

void AddToRow(double *row, double c)
{
    const __m128d correction = _mm_set1_pd(c);
    for (int i = 0; i < RowSize; i += 2)
        _mm_storeu_pd(row + i, RoundedSum(_mm_loadu_pd(row + i), correction));
}

// Four passes of eight lanes and one of two: more at once would want more
// registers than there are.
void ColumnSums(const double *matrix, const LitInputs &lit, double *sums)
{
    static_assert(ColumnLanes == 33);
    alignas(16) double out[34];
    for (int first = 0; first < 32; first += 8)
        ColumnPass<4>(matrix, lit, first, out);
    ColumnPass<1>(matrix, lit, 32, out);
    std::copy(out, out + ColumnLanes, sums);
}

void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes)
{
    constexpr int Vectors = (ColumnLanes + 1) / 2;
    alignas(16) double padded[2 * Vectors] = {};
    alignas(16) std::int64_t keep[2 * Vectors] = {};
    std::copy(errors, errors + ColumnLanes, padded);
    for (int k = 0; k < ColumnLanes; ++k)
        keep[k] = (lanes >> k & 1) ? -1 : 0;
    for (int first = 0; first < 2 * Vectors; first += 8) {
        const int vectors = std::min(4, Vectors - first / 2);
        __m128d error[4], mask[4];
        for (int v = 0; v < vectors; ++v) {
            error[v] = _mm_load_pd(padded + first + 2 * v);
            mask[v] = _mm_castsi128_pd(_mm_load_si128(reinterpret_cast<const __m128i *>(keep + first + 2 * v)));
        }
        for (int t = 0; t < lit.count; ++t) {
            double *row = matrix + lit.rows[t] * ColumnStride + first;
            const __m128d half = _mm_set1_pd(lit.halves[t]);
            for (int v = 0; v < vectors; ++v) {
                const __m128d w = _mm_load_pd(row + 2 * v);
                const __m128d corrected = RoundedSum(w, _mm_mul_pd(half, error[v]));
                _mm_store_pd(row + 2 * v, _mm_or_pd(_mm_and_pd(mask[v], corrected), _mm_andnot_pd(mask[v], w)));
            }
        }
    }
}

} // namespace sse2

} // namespace fastkernels
