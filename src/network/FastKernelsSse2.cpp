// The kernels for SSE2, which every x86-64 processor has: two lanes, and no
// fused multiply-add. See FastKernels.cpp for why they are exact.
#include "network/FastKernelsIsa.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>

namespace fastkernels {

namespace detail {

void PairPalettes(const PaletteRow *rows, int n, double (*pairs)[PairRoom][2], std::uint8_t (*places)[RowSize])
{
    static_assert(PaletteRows == 16);
    for (int p = 0; p < PaletteRows / 2; ++p) {
        const PaletteRow none{ZeroRow, reinterpret_cast<const std::uint8_t *>(ZeroRow), 1};
        const PaletteRow a = 2 * p < n ? rows[2 * p] : none;
        const PaletteRow b = 2 * p + 1 < n ? rows[2 * p + 1] : none;
        // The second row's values in the high halves, once.
        __m128d second[16];
        for (int y = 0; y < 16; ++y)
            second[y] = _mm_loadh_pd(_mm_setzero_pd(), b.values + y);
        double *pair = pairs[p][0];
        for (int x = 0; x < a.size; ++x) {
            const __m128d first = _mm_load_sd(a.values + x);
            for (int y = 0; y < b.size; ++y, pair += 2)
                _mm_store_pd(pair, _mm_or_pd(second[y], first));
        }
        // a * size + b in 16 bits, then packed to bytes: below 256.
        const __m128i size = _mm_set1_epi16(std::int16_t(b.size));
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < RowSize; i += 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a.index + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b.index + i));
            const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), size),
                                              _mm_unpacklo_epi8(y, zero));
            const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), size),
                                               _mm_unpackhi_epi8(y, zero));
            _mm_store_si128(reinterpret_cast<__m128i *>(places[p] + i), _mm_packus_epi16(low, high));
        }
    }
}

} // namespace detail

namespace sse2 {

using namespace detail;

namespace {

// One step of running sums: a + b, with the lanes whose double sum may differ
// from the extended one marked in the last bit of risky, to be read by
// Marked. Without a fused multiply-add the nudge e * K is rounded before it
// is added; FastKernels.cpp shows that the test still covers every case.
struct Stepper {
    __m128d nudge = _mm_set1_pd(NudgeFactor);
    __m128d Step(__m128d a, __m128d b, __m128d &risky) const
    {
        const __m128d sum = _mm_add_pd(a, b);
        const __m128d bPart = _mm_sub_pd(sum, a);
        const __m128d aPart = _mm_sub_pd(sum, bPart);
        const __m128d error = _mm_add_pd(_mm_sub_pd(a, aPart), _mm_sub_pd(b, bPart));
        const __m128d nudged = _mm_add_pd(sum, _mm_mul_pd(error, nudge));
        risky = _mm_or_pd(risky, _mm_andnot_pd(nudged, sum));
        return sum;
    }
    static unsigned Marked(__m128d risky)
    {
        return unsigned(_mm_movemask_pd(_mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(risky), 63))));
    }
};

// The lanes of v that are not zero.
inline unsigned NotZero(__m128d v)
{
    const __m128i halves = _mm_cmpeq_epi32(_mm_castpd_si128(v), _mm_setzero_si128());
    const __m128i zero = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
    return ~unsigned(_mm_movemask_pd(_mm_castsi128_pd(zero))) & 3;
}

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
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = _mm_setzero_pd();
    for (int block = 0; block < lit.count; block += ColumnBlock) {
        const int steps = std::min(ColumnBlock, lit.count - block);
        alignas(16) double start[2 * Vectors];
        __m128d risky[Vectors];
#pragma GCC unroll 8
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
                // A product that lost bits below the least normal double, its
                // lane marked all over.
                risky[v] = _mm_or_pd(risky[v], _mm_cmpneq_pd(_mm_mul_pd(p, inverse), w));
                sum[v] = step.Step(sum[v], p, risky[v]);
            }
        }
        std::uint64_t redo = 0;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v)
            redo |= std::uint64_t(Stepper::Marked(risky[v])) << (2 * v);
        if (redo) {
            alignas(16) double to[2 * Vectors];
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                _mm_store_pd(to + 2 * v, sum[v]);
            RedoColumns(matrix + first, lit, redo, block, steps, start, to);
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                sum[v] = _mm_load_pd(to + 2 * v);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        _mm_store_pd(sums + first + 2 * v, sum[v]);
}

// The corrections of Vectors vectors of lanes from `first` on, where keep
// is all ones, or everywhere when not Masked.
template <int Vectors, bool Masked>
void CorrectionPass(double *matrix, const LitInputs &lit, int first, const double (*table)[ColumnStride],
                    const std::int64_t *keep)
{
    __m128d mask[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        mask[v] = _mm_castsi128_pd(_mm_load_si128(reinterpret_cast<const __m128i *>(keep + first + 2 * v)));
    for (int t = 0; t < lit.count; ++t) {
        double *row = matrix + lit.rows[t] * ColumnStride + first;
        const double *correction = table[lit.shifts[t]] + first;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            const __m128d w = _mm_load_pd(row + 2 * v);
            const __m128d corrected = RoundedSum(w, _mm_load_pd(correction + 2 * v));
            _mm_store_pd(row + 2 * v, Masked ? _mm_or_pd(_mm_and_pd(mask[v], corrected), _mm_andnot_pd(mask[v], w)) : corrected);
        }
    }
}

// Rough sums of Vectors vectors of lanes from `first` on.
template <int Vectors>
void RoughPass(const double *matrix, const LitInputs &lit, int first, double *sums, double *absSums)
{
    __m128d sum[Vectors], absSum[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = absSum[v] = _mm_setzero_pd();
    for (int t = 0; t < lit.count; ++t) {
        const double *row = matrix + lit.rows[t] * ColumnStride + first;
        const __m128d level = _mm_set1_pd(lit.levels[t]);
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            const __m128d w = _mm_load_pd(row + 2 * v);
            sum[v] = _mm_add_pd(sum[v], _mm_mul_pd(w, level));
            absSum[v] = _mm_add_pd(absSum[v], _mm_mul_pd(Magnitude(w), level));
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v) {
        _mm_store_pd(sums + first + 2 * v, sum[v]);
        _mm_store_pd(absSums + first + 2 * v, absSum[v]);
    }
}

// The palette sums of four pairs of rows, from pair `firstPair` on, in four
// chains of two lanes: one load gives both lanes of a step.
void PairChains(const double (*pairs)[PairRoom][2], const std::uint8_t (*places)[RowSize], int firstPair,
                double *sums, double *most)
{
    __m128d sum[4], greatest[4];
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g)
        sum[g] = greatest[g] = _mm_setzero_pd();
    for (int i = 0; i < RowSize; i += 4) {
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
#pragma GCC unroll 4
            for (int g = 0; g < 4; ++g) {
                const int p = firstPair + g;
                sum[g] = _mm_add_pd(sum[g], _mm_load_pd(pairs[p][places[p][i + j]]));
            }
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            greatest[g] = _mm_max_pd(greatest[g], Magnitude(sum[g]));
    }
#pragma GCC unroll 4
    for (int g = 0; g < 4; ++g) {
        _mm_storeu_pd(sums + 2 * (firstPair + g), sum[g]);
        _mm_storeu_pd(most + 2 * (firstPair + g), greatest[g]);
    }
}

// a * b = p + e exactly (Dekker's product, for want of a fused
// multiply-add): both halves of each split have at most 26 significant
// bits, so their products are exact. No operand here is beyond 2^1000.
inline void TwoProduct(__m128d a, __m128d b, __m128d &p, __m128d &e)
{
    const __m128d split = _mm_set1_pd(134217729.0); // 2^27 + 1
    p = _mm_mul_pd(a, b);
    __m128d t = _mm_mul_pd(a, split);
    const __m128d aHigh = _mm_sub_pd(t, _mm_sub_pd(t, a));
    const __m128d aLow = _mm_sub_pd(a, aHigh);
    t = _mm_mul_pd(b, split);
    const __m128d bHigh = _mm_sub_pd(t, _mm_sub_pd(t, b));
    const __m128d bLow = _mm_sub_pd(b, bHigh);
    e = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_sub_pd(_mm_mul_pd(aHigh, bHigh), p), _mm_mul_pd(aHigh, bLow)),
                              _mm_mul_pd(aLow, bHigh)),
                   _mm_mul_pd(aLow, bLow));
}

// s + e = a + b exactly.
inline void TwoSumOf(__m128d a, __m128d b, __m128d &s, __m128d &e)
{
    s = _mm_add_pd(a, b);
    const __m128d bPart = _mm_sub_pd(s, a);
    const __m128d aPart = _mm_sub_pd(s, bPart);
    e = _mm_add_pd(_mm_sub_pd(a, aPart), _mm_sub_pd(b, bPart));
}

inline double PowerOf2(int e) { return std::bit_cast<double>(std::uint64_t(e + 1023) << 52); }

// The sigmoid of each lane of x where it can be told to the bit, NaN
// elsewhere: as the AVX2 kernels do it (see QuickSigmoids in
// FastKernels.cpp), with Dekker's products for the fused multiply-adds, and
// 1 + e^-x divided as 2^-a + 2^(m-a) * e' with a = max(m, 0), so that the
// quotient's operands stay near 1.
inline __m128d SigmoidLanes(__m128d x)
{
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d ok = _mm_cmple_pd(Magnitude(x), _mm_set1_pd(700.0));
    const __m128d y = _mm_and_pd(_mm_sub_pd(_mm_setzero_pd(), x), ok);
    // Rounded to an integer on the grid of 1.5 * 2^52, whose step is 1.
    const __m128d grid = _mm_set1_pd(0x1.8p52);
    const __m128d k = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(y, _mm_set1_pd(InverseStep)), grid), grid);
    const __m128d first = _mm_sub_pd(y, _mm_mul_pd(k, _mm_set1_pd(StepFirst)));
    __m128d second, secondLow, rHigh, rLow;
    TwoProduct(k, _mm_set1_pd(StepSecond), second, secondLow);
    TwoSumOf(first, _mm_sub_pd(_mm_setzero_pd(), second), rHigh, rLow);
    rLow = _mm_sub_pd(_mm_sub_pd(rLow, secondLow), _mm_mul_pd(k, _mm_set1_pd(StepThird)));
    __m128d poly = _mm_add_pd(_mm_mul_pd(rHigh, _mm_set1_pd(1.0 / 40320)), _mm_set1_pd(1.0 / 5040));
    for (const double c : {1.0 / 720, 1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5})
        poly = _mm_add_pd(_mm_mul_pd(rHigh, poly), _mm_set1_pd(c));
    const __m128d tail = _mm_add_pd(_mm_mul_pd(_mm_mul_pd(rHigh, rHigh), poly), _mm_mul_pd(rHigh, rLow));
    const __m128d low = _mm_add_pd(rLow, tail);
    const __m128d pHigh = _mm_add_pd(rHigh, low);
    const __m128d pLow = _mm_sub_pd(low, _mm_sub_pd(pHigh, rHigh));
    // k = 64m + j, lane by lane.
    const __m128i n = _mm_cvtpd_epi32(k);
    const int n0 = _mm_cvtsi128_si32(n), n1 = _mm_cvtsi128_si32(_mm_srli_si128(n, 4));
    const __m128d tHigh = _mm_set_pd(PowersOfTwoHigh[n1 & 63], PowersOfTwoHigh[n0 & 63]);
    const __m128d tLow = _mm_set_pd(PowersOfTwoLow[n1 & 63], PowersOfTwoLow[n0 & 63]);
    const int m0 = n0 >> 6, m1 = n1 >> 6;
    const __m128d inverse = _mm_set_pd(PowerOf2(-std::max(m1, 0)), PowerOf2(-std::max(m0, 0)));
    const __m128d scale = _mm_set_pd(PowerOf2(std::min(m1, 0)), PowerOf2(std::min(m0, 0)));
    // e' = 2^(j/64) (1 + p), in [1, 2).
    __m128d product, productLow, eHigh, eLow;
    TwoProduct(tHigh, pHigh, product, productLow);
    const __m128d sum = _mm_add_pd(tHigh, product);
    eLow = _mm_sub_pd(product, _mm_sub_pd(sum, tHigh));
    eLow = _mm_add_pd(eLow, _mm_add_pd(productLow, _mm_add_pd(tLow, _mm_add_pd(_mm_mul_pd(tLow, pHigh),
                                                                               _mm_mul_pd(tHigh, pLow)))));
    eHigh = _mm_add_pd(sum, eLow);
    eLow = _mm_sub_pd(eLow, _mm_sub_pd(eHigh, sum));
    // d = 2^-a + 2^(m-a) e', in [1, 3); the sigmoid is 2^-a / d.
    eHigh = _mm_mul_pd(eHigh, scale);
    eLow = _mm_mul_pd(eLow, scale);
    __m128d dHigh, dLow;
    TwoSumOf(inverse, eHigh, dHigh, dLow);
    dLow = _mm_add_pd(dLow, eLow);
    const __m128d q = _mm_div_pd(one, dHigh);
    __m128d qd, qdLow;
    TwoProduct(q, dHigh, qd, qdLow);
    // 1 - qd is exact, qd being within a few steps of 1.
    const __m128d remainder = _mm_sub_pd(_mm_sub_pd(_mm_sub_pd(one, qd), qdLow), _mm_mul_pd(q, dLow));
    const __m128d qHigh = _mm_mul_pd(q, inverse);
    const __m128d qLow = _mm_mul_pd(_mm_mul_pd(q, remainder), inverse);
    const __m128d band = _mm_mul_pd(qHigh, _mm_set1_pd(0x1p-58));
    const __m128d below = _mm_add_pd(qHigh, _mm_sub_pd(qLow, band));
    const __m128d above = _mm_add_pd(qHigh, _mm_add_pd(qLow, band));
    const __m128d same = _mm_and_pd(_mm_cmpeq_pd(below, above), ok);
    return _mm_or_pd(_mm_and_pd(same, below), _mm_andnot_pd(same, _mm_set1_pd(NAN)));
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
        if (Stepper::Marked(any)) {
            alignas(16) double from[8], to[8];
            unsigned lanes = 0;
            for (int h = 0; h < 4; ++h) {
                _mm_store_pd(from + 2 * h, start[h]);
                _mm_store_pd(to + 2 * h, sum[h]);
                lanes |= Stepper::Marked(risky[h]) << (2 * h);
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
    for (int i = 0; i < count; i += 4) {
        __m128d column[4][4];
#pragma GCC unroll 4
        for (int h = 0; h < 4; ++h) {
            Transpose2(rows[2 * h], rows[2 * h + 1], i, column[h][0], column[h][1]);
            Transpose2(rows[2 * h], rows[2 * h + 1], i + 2, column[h][2], column[h][3]);
        }
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
#pragma GCC unroll 4
            for (int h = 0; h < 4; ++h)
                sum[h] = _mm_add_pd(sum[h], column[h][j]);
#pragma GCC unroll 4
        for (int h = 0; h < 4; ++h)
            greatest[h] = _mm_max_pd(greatest[h], Magnitude(sum[h]));
    }
    for (int h = 0; h < 4; ++h) {
        _mm_storeu_pd(sums + 2 * h, sum[h]);
        _mm_storeu_pd(most + 2 * h, greatest[h]);
    }
}

// Sixteen rows at a time, as for AVX2, in two halves of eight.
void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most)
{
    constexpr int Rows = PaletteRows;
    alignas(16) double pairs[Rows / 2][PairRoom][2];
    alignas(16) std::uint8_t places[Rows / 2][RowSize];
    for (int first = 0; first < count; first += Rows) {
        const int n = std::min(Rows, count - first);
        PairPalettes(rows + first, n, pairs, places);
        alignas(16) double s[Rows], m[Rows];
        PairChains(pairs, places, 0, s, m);
        if (n > Rows / 2)
            PairChains(pairs, places, Rows / 4, s, m);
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

void NotZeros(const double *values, std::uint64_t *bits)
{
    for (int w = 0; w < RowSize / 64; ++w) {
        std::uint64_t word = 0;
        for (int j = 0; j < 64; j += 2)
            word |= std::uint64_t(NotZero(_mm_loadu_pd(values + 64 * w + j))) << j;
        bits[w] = word;
    }
}

void QuickSigmoids(const double *x, double *out, int count)
{
    for (int first = 0; first < count; first += 2) {
        alignas(16) double in[2] = {}, result[2];
        const int n = std::min(2, count - first);
        std::copy(x + first, x + first + n, in);
        _mm_store_pd(result, SigmoidLanes(_mm_load_pd(in)));
        std::copy(result, result + n, out + first);
    }
}

void AddTo16(const double *in, double *out, double c)
{
    const __m128d correction = _mm_set1_pd(c);
    for (int j = 0; j < 16; j += 2)
        _mm_store_pd(out + j, RoundedSum(_mm_loadu_pd(in + j), correction));
}

// Three passes of ten lanes and one of four: more at once would want more
// registers than there are. Lanes asked for alone go a vector at a time.
void ColumnSums(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes)
{
    static_assert(ColumnLanes == 33);
    alignas(16) double out[34];
    if (lanes == (std::uint64_t(1) << ColumnLanes) - 1) {
        for (int first = 0; first < 30; first += 10)
            ColumnPass<5>(matrix, lit, first, out);
        ColumnPass<2>(matrix, lit, 30, out);
    } else {
        for (int first = 0; first < 34; first += 2)
            if ((lanes >> first) & 3)
                ColumnPass<1>(matrix, lit, first, out);
    }
    for (; lanes != 0; lanes &= lanes - 1)
        sums[std::countr_zero(lanes)] = out[std::countr_zero(lanes)];
}

void ColumnRoughSums(const double *matrix, const LitInputs &lit, double *sums, double *absSums)
{
    alignas(16) double s[34], a[34];
    for (int first = 0; first < 32; first += 8)
        RoughPass<4>(matrix, lit, first, s, a);
    RoughPass<1>(matrix, lit, 32, s, a);
    std::copy(s, s + ColumnLanes, sums);
    std::copy(a, a + ColumnLanes, absSums);
}

void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes)
{
    alignas(16) double table[5][ColumnStride];
    alignas(16) std::int64_t keep[ColumnStride] = {};
    CorrectionTable(errors, table);
    for (int k = 0; k < ColumnLanes; ++k)
        keep[k] = (lanes >> k & 1) ? -1 : 0;
    // Most often every lane is corrected, and no blending is needed.
    for (int first = 0; first < 24; first += 12) {
        const std::uint64_t pass = (lanes >> first) & 0xFFF;
        if (pass == 0xFFF)
            CorrectionPass<6, false>(matrix, lit, first, table, keep);
        else if (pass != 0)
            CorrectionPass<6, true>(matrix, lit, first, table, keep);
    }
    const std::uint64_t last = lanes >> 24;
    if (last == AllLanes >> 24)
        CorrectionPass<5, false>(matrix, lit, 24, table, keep);
    else if (last != 0)
        CorrectionPass<5, true>(matrix, lit, 24, table, keep);
}

} // namespace sse2

} // namespace fastkernels
