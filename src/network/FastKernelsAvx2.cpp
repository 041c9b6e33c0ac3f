// The kernels for AVX2 with FMA; see FastKernels.cpp for why they are exact.
#include "network/FastKernelsIsa.h"

// GCC 12 takes the deliberately undefined vector inside the gather intrinsic
// for an uninitialised variable.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>

#define VELMIK_AVX2 __attribute__((target("avx2,fma")))

namespace fastkernels::avx2 {

using namespace detail;

namespace {

VELMIK_AVX2 inline void Transpose4(const double *const *r, int i, __m256d c[4])
{
    const __m256d a0 = _mm256_loadu_pd(r[0] + i);
    const __m256d a1 = _mm256_loadu_pd(r[1] + i);
    const __m256d a2 = _mm256_loadu_pd(r[2] + i);
    const __m256d a3 = _mm256_loadu_pd(r[3] + i);
    const __m256d t0 = _mm256_unpacklo_pd(a0, a1); // r0_0 r1_0 r0_2 r1_2
    const __m256d t1 = _mm256_unpackhi_pd(a0, a1); // r0_1 r1_1 r0_3 r1_3
    const __m256d t2 = _mm256_unpacklo_pd(a2, a3);
    const __m256d t3 = _mm256_unpackhi_pd(a2, a3);
    c[0] = _mm256_permute2f128_pd(t0, t2, 0x20);
    c[1] = _mm256_permute2f128_pd(t1, t3, 0x20);
    c[2] = _mm256_permute2f128_pd(t0, t2, 0x31);
    c[3] = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// The exact error of s = a + b (TwoSum).
VELMIK_AVX2 inline __m256d SumError(__m256d a, __m256d b, __m256d s)
{
    const __m256d bPart = _mm256_sub_pd(s, a);
    const __m256d aPart = _mm256_sub_pd(s, bPart);
    return _mm256_add_pd(_mm256_sub_pd(a, aPart), _mm256_sub_pd(b, bPart));
}

// One step of running sums: a + b, with the lanes whose double sum may differ
// from the extended one marked in the last bit of risky, to be read by Marked.
struct Stepper {
    __m256d nudge = _mm256_set1_pd(NudgeFactor);
    VELMIK_AVX2 Stepper() {}
    VELMIK_AVX2 __m256d Step(__m256d a, __m256d b, __m256d &risky) const
    {
        const __m256d sum = _mm256_add_pd(a, b);
        const __m256d nudged = _mm256_fmadd_pd(SumError(a, b, sum), nudge, sum);
        risky = _mm256_or_pd(risky, _mm256_andnot_pd(nudged, sum));
        return sum;
    }
    VELMIK_AVX2 static unsigned Marked(__m256d risky)
    {
        return unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(risky), 63))));
    }
};

// The lanes of v that are not zero.
VELMIK_AVX2 inline unsigned NotZero(__m256d v)
{
    const __m256i zero = _mm256_cmpeq_epi64(_mm256_castpd_si256(v), _mm256_setzero_si256());
    return ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(zero))) & 0xF;
}

// The 64-bit rounding of a + b made a double: TNeuron's correction of a by b.
VELMIK_AVX2 inline __m256d RoundedSum(__m256d a, __m256d b)
{
    const __m256d exponent = _mm256_castsi256_pd(_mm256_set1_epi64x(ExponentBits));
    const __m256d magic = _mm256_set1_pd(RoundingMagic);
    const __m256d s = _mm256_add_pd(a, b);
    const __m256d error = SumError(a, b, s);
    const __m256d m = _mm256_mul_pd(_mm256_and_pd(s, exponent), magic);
    return _mm256_add_pd(s, _mm256_sub_pd(_mm256_add_pd(error, m), m));
}

VELMIK_AVX2 double HorizontalSum(__m256d v)
{
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, v);
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

// Running sums of Vectors vectors of lanes from `first` on.
template <int Vectors>
VELMIK_AVX2 void ColumnPass(const double *matrix, const LitInputs &lit, int first, double *sums)
{
    const Stepper step;
    __m256d sum[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = _mm256_setzero_pd();
    for (int block = 0; block < lit.count; block += ColumnBlock) {
        const int steps = std::min(ColumnBlock, lit.count - block);
        alignas(32) double start[4 * Vectors];
        __m256d risky[Vectors];
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            _mm256_store_pd(start + 4 * v, sum[v]);
            risky[v] = _mm256_setzero_pd();
        }
        for (int t = block; t < block + steps; ++t) {
            const double *row = matrix + lit.rows[t] * ColumnStride + first;
            const __m256d level = _mm256_set1_pd(lit.levels[t]);
            const __m256d inverse = _mm256_set1_pd(lit.inverses[t]);
#pragma GCC unroll 3
            for (int v = 0; v < Vectors; ++v) {
                const __m256d w = _mm256_load_pd(row + 4 * v);
                const __m256d p = _mm256_mul_pd(w, level);
                // A product that lost bits below the least normal double, its
                // lane marked all over.
                risky[v] = _mm256_or_pd(risky[v], _mm256_cmp_pd(_mm256_mul_pd(p, inverse), w, _CMP_NEQ_UQ));
                sum[v] = step.Step(sum[v], p, risky[v]);
            }
        }
        std::uint64_t redo = 0;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v)
            redo |= std::uint64_t(Stepper::Marked(risky[v])) << (4 * v);
        if (redo) {
            alignas(32) double to[4 * Vectors];
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                _mm256_store_pd(to + 4 * v, sum[v]);
            RedoColumns(matrix + first, lit, redo, block, steps, start, to);
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                sum[v] = _mm256_load_pd(to + 4 * v);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        _mm256_store_pd(sums + first + 4 * v, sum[v]);
}

// Rough sums of Vectors vectors of lanes from `first` on.
template <int Vectors>
VELMIK_AVX2 void RoughPass(const double *matrix, const LitInputs &lit, int first, double *sums, double *absSums)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(MagnitudeBits));
    __m256d sum[Vectors], absSum[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = absSum[v] = _mm256_setzero_pd();
    for (int t = 0; t < lit.count; ++t) {
        const double *row = matrix + lit.rows[t] * ColumnStride + first;
        const __m256d level = _mm256_set1_pd(lit.levels[t]);
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            const __m256d w = _mm256_load_pd(row + 4 * v);
            sum[v] = _mm256_fmadd_pd(w, level, sum[v]);
            absSum[v] = _mm256_fmadd_pd(_mm256_and_pd(w, magnitude), level, absSum[v]);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v) {
        _mm256_store_pd(sums + first + 4 * v, sum[v]);
        _mm256_store_pd(absSums + first + 4 * v, absSum[v]);
    }
}

// The corrections of Vectors vectors of lanes from `first` on, where keep
// is all ones, or everywhere when not Masked.
template <int Vectors, bool Masked>
VELMIK_AVX2 void CorrectionPass(double *matrix, const LitInputs &lit, int first, const double (*table)[ColumnStride],
                                const std::int64_t *keep)
{
    __m256d mask[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        mask[v] = _mm256_castsi256_pd(_mm256_load_si256(reinterpret_cast<const __m256i *>(keep + first + 4 * v)));
    for (int t = 0; t < lit.count; ++t) {
        double *row = matrix + lit.rows[t] * ColumnStride + first;
        const double *correction = table[lit.shifts[t]] + first;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            const __m256d w = _mm256_load_pd(row + 4 * v);
            const __m256d corrected = RoundedSum(w, _mm256_load_pd(correction + 4 * v));
            _mm256_store_pd(row + 4 * v, Masked ? _mm256_blendv_pd(w, corrected, mask[v]) : corrected);
        }
    }
}

// The greater of greatest and the magnitude of s.
VELMIK_AVX2 inline __m256d Greater(__m256d greatest, __m256d s)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(MagnitudeBits));
    return _mm256_max_pd(greatest, _mm256_and_pd(s, magnitude));
}

// The sigmoid of each lane of x where it can be told to the bit, NaN
// elsewhere: see QuickSigmoids in FastKernels.cpp.
VELMIK_AVX2 inline __m256d SigmoidLanes(__m256d x)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(MagnitudeBits));
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d ok = _mm256_cmp_pd(_mm256_and_pd(x, magnitude), _mm256_set1_pd(700.0), _CMP_LE_OQ);
    const __m256d y = _mm256_and_pd(_mm256_sub_pd(_mm256_setzero_pd(), x), ok);
    const __m256d k = _mm256_round_pd(_mm256_mul_pd(y, _mm256_set1_pd(InverseStep)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // r = rHigh + rLow, exactly but for the last bits of k times the third part.
    const __m256d first = _mm256_fnmadd_pd(k, _mm256_set1_pd(StepFirst), y);
    const __m256d second = _mm256_mul_pd(k, _mm256_set1_pd(StepSecond));
    const __m256d secondLow = _mm256_fmsub_pd(k, _mm256_set1_pd(StepSecond), second);
    const __m256d rHigh = _mm256_sub_pd(first, second);
    const __m256d bPart = _mm256_sub_pd(rHigh, first);
    const __m256d aPart = _mm256_sub_pd(rHigh, bPart);
    __m256d rLow = _mm256_sub_pd(_mm256_sub_pd(first, aPart), _mm256_add_pd(second, bPart));
    rLow = _mm256_fnmadd_pd(k, _mm256_set1_pd(StepThird), _mm256_sub_pd(rLow, secondLow));
    // e^r - 1 = pHigh + pLow: r, and r^2 / 2 + ... + r^8 / 8! in doubles.
    __m256d poly = _mm256_fmadd_pd(rHigh, _mm256_set1_pd(1.0 / 40320), _mm256_set1_pd(1.0 / 5040));
    poly = _mm256_fmadd_pd(rHigh, poly, _mm256_set1_pd(1.0 / 720));
    poly = _mm256_fmadd_pd(rHigh, poly, _mm256_set1_pd(1.0 / 120));
    poly = _mm256_fmadd_pd(rHigh, poly, _mm256_set1_pd(1.0 / 24));
    poly = _mm256_fmadd_pd(rHigh, poly, _mm256_set1_pd(1.0 / 6));
    poly = _mm256_fmadd_pd(rHigh, poly, _mm256_set1_pd(0.5));
    const __m256d tail = _mm256_fmadd_pd(_mm256_mul_pd(rHigh, rHigh), poly, _mm256_mul_pd(rHigh, rLow));
    const __m256d low = _mm256_add_pd(rLow, tail);
    const __m256d pHigh = _mm256_add_pd(rHigh, low);
    const __m256d pLow = _mm256_sub_pd(low, _mm256_sub_pd(pHigh, rHigh));
    // e = 2^(j/64) (1 + p) 2^m, with k = 64m + j.
    const __m128i n = _mm256_cvtpd_epi32(k);
    const __m128i j = _mm_and_si128(n, _mm_set1_epi32(63));
    const __m256d tHigh = _mm256_i32gather_pd(PowersOfTwoHigh, j, 8);
    const __m256d tLow = _mm256_i32gather_pd(PowersOfTwoLow, j, 8);
    const __m256d product = _mm256_mul_pd(tHigh, pHigh);
    const __m256d productLow = _mm256_fmsub_pd(tHigh, pHigh, product);
    const __m256d sum = _mm256_add_pd(tHigh, product);
    __m256d eLow = _mm256_sub_pd(product, _mm256_sub_pd(sum, tHigh));
    eLow = _mm256_add_pd(eLow, _mm256_add_pd(productLow, _mm256_add_pd(tLow, _mm256_fmadd_pd(tLow, pHigh, _mm256_mul_pd(tHigh, pLow)))));
    __m256d eHigh = _mm256_add_pd(sum, eLow);
    eLow = _mm256_sub_pd(eLow, _mm256_sub_pd(eHigh, sum));
    const __m256d scale = _mm256_castsi256_pd(
        _mm256_slli_epi64(_mm256_add_epi64(_mm256_cvtepi32_epi64(_mm_srai_epi32(n, 6)), _mm256_set1_epi64x(1023)), 52));
    eHigh = _mm256_mul_pd(eHigh, scale);
    eLow = _mm256_mul_pd(eLow, scale);
    // d = 1 + e, then its inverse q + qLow: 1 - q * dHigh is exact for the
    // rounded quotient q.
    const __m256d dHigh = _mm256_add_pd(one, eHigh);
    const __m256d ePart = _mm256_sub_pd(dHigh, one);
    const __m256d onePart = _mm256_sub_pd(dHigh, ePart);
    const __m256d dLow = _mm256_add_pd(_mm256_add_pd(_mm256_sub_pd(one, onePart), _mm256_sub_pd(eHigh, ePart)), eLow);
    const __m256d q = _mm256_div_pd(one, dHigh);
    const __m256d remainder = _mm256_fnmadd_pd(q, dLow, _mm256_fnmadd_pd(q, dHigh, one));
    const __m256d qLow = _mm256_mul_pd(q, remainder);
    const __m256d band = _mm256_mul_pd(q, _mm256_set1_pd(0x1p-58));
    const __m256d below = _mm256_add_pd(q, _mm256_sub_pd(qLow, band));
    const __m256d above = _mm256_add_pd(q, _mm256_add_pd(qLow, band));
    const __m256d same = _mm256_and_pd(_mm256_cmp_pd(below, above, _CMP_EQ_OQ), ok);
    return _mm256_blendv_pd(_mm256_set1_pd(NAN), below, same);
}

} // namespace

VELMIK_AVX2 void ExactSums8(const double *const *rows, double *out)
{
    const Stepper step;
    __m256d lowSum = _mm256_setzero_pd();
    __m256d highSum = _mm256_setzero_pd();
    for (int i = 0; i < RowSize; i += 4) {
        __m256d low[4], high[4];
        Transpose4(rows, i, low);
        Transpose4(rows + 4, i, high);
        const __m256d lowStart = lowSum;
        const __m256d highStart = highSum;
        __m256d lowRisky = _mm256_setzero_pd();
        __m256d highRisky = _mm256_setzero_pd();
        for (int j = 0; j < 4; ++j) {
            lowSum = step.Step(lowSum, low[j], lowRisky);
            highSum = step.Step(highSum, high[j], highRisky);
        }
        const unsigned risky = Stepper::Marked(lowRisky) | Stepper::Marked(highRisky) << 4;
        if (risky) {
            alignas(32) double from[8], to[8];
            _mm256_store_pd(from, lowStart);
            _mm256_store_pd(from + 4, highStart);
            _mm256_store_pd(to, lowSum);
            _mm256_store_pd(to + 4, highSum);
            RedoLanes(rows, risky, i, 4, from, to);
            lowSum = _mm256_load_pd(to);
            highSum = _mm256_load_pd(to + 4);
        }
    }
    _mm256_storeu_pd(out, lowSum);
    _mm256_storeu_pd(out + 4, highSum);
}

// The running sum of one row alone with the test of the vector kernels, in
// scalar operations: cheaper than a vector kernel with one lane of use.
VELMIK_AVX2 double ExactSumScalar(const double *row)
{
    double sum = +0.0;
    for (int i = 0; i < RowSize; i += 8) {
        const double start = sum;
        bool risky = false;
        for (int j = 0; j < 8; ++j) {
            const double a = sum, b = row[i + j];
            sum = a + b;
            const double bPart = sum - a, aPart = sum - bPart;
            const double nudged = __builtin_fma((a - aPart) + (b - bPart), NudgeFactor, sum);
            risky |= (std::bit_cast<std::uint64_t>(sum) & 1) != 0 && nudged != sum;
        }
        if (risky) {
            // Copies, so that the running sum itself can stay in a register.
            double from = start, to = sum;
            RedoLanes(&row, 1, i, 8, &from, &to);
            sum = to;
        }
    }
    return sum;
}

// Two chains of four lanes side by side.
VELMIK_AVX2 void PlainBlock(const double *const *rows, int count, double *sums, double *most)
{
    __m256d sum[2], greatest[2];
    for (int h = 0; h < 2; ++h) {
        sum[h] = _mm256_loadu_pd(sums + 4 * h);
        greatest[h] = _mm256_loadu_pd(most + 4 * h);
    }
    for (int i = 0; i < count; i += 4)
        for (int h = 0; h < 2; ++h) {
            __m256d partial[4];
            Transpose4(rows + 4 * h, i, partial);
            for (int j = 0; j < 4; ++j)
                sum[h] = _mm256_add_pd(sum[h], partial[j]);
            greatest[h] = Greater(greatest[h], sum[h]);
        }
    for (int h = 0; h < 2; ++h) {
        _mm256_storeu_pd(sums + 4 * h, sum[h]);
        _mm256_storeu_pd(most + 4 * h, greatest[h]);
    }
}

// Sixteen rows at a time, in four chains of four lanes, each lane's weight
// taken by its index from its row's palette. Rows go in pairs (see
// PairPalettes), so that one load gives two lanes: no scratch rows, and no
// transposing of weights.
VELMIK_AVX2 void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most)
{
    constexpr int Rows = PaletteRows;
    alignas(32) double pairs[Rows / 2][PairRoom][2];
    alignas(32) std::uint8_t places[Rows / 2][RowSize];
    for (int first = 0; first < count; first += Rows) {
        const int n = std::min(Rows, count - first);
        PairPalettes(rows + first, n, pairs, places);
        __m256d sum[4], greatest[4];
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            sum[g] = greatest[g] = _mm256_setzero_pd();
        for (int i = 0; i < RowSize; i += 4) {
            // Not unrolled: the compiler would load ahead into more
            // registers than there are.
#pragma GCC unroll 1
            for (int j = 0; j < 4; ++j)
#pragma GCC unroll 4
                for (int g = 0; g < 4; ++g) {
                    const double *low = pairs[2 * g][places[2 * g][i + j]];
                    const double *high = pairs[2 * g + 1][places[2 * g + 1][i + j]];
                    sum[g] = _mm256_add_pd(sum[g], _mm256_loadu2_m128d(high, low));
                }
#pragma GCC unroll 4
            for (int g = 0; g < 4; ++g)
                greatest[g] = Greater(greatest[g], sum[g]);
        }
        alignas(32) double s[Rows], m[Rows];
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            _mm256_store_pd(s + 4 * g, sum[g]);
            _mm256_store_pd(m + 4 * g, greatest[g]);
        }
        std::copy(s, s + n, sums + first);
        std::copy(m, m + n, most + first);
    }
}

VELMIK_AVX2 void RoughSum(const double *row, double *sum, double *absSum)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(MagnitudeBits));
    __m256d s[4], a[4];
    for (int k = 0; k < 4; ++k)
        s[k] = a[k] = _mm256_setzero_pd();
    for (int i = 0; i < RowSize; i += 16) {
        for (int k = 0; k < 4; ++k) {
            const __m256d w = _mm256_loadu_pd(row + i + 4 * k);
            s[k] = _mm256_add_pd(s[k], w);
            a[k] = _mm256_add_pd(a[k], _mm256_and_pd(w, magnitude));
        }
    }
    *sum = HorizontalSum(_mm256_add_pd(_mm256_add_pd(s[0], s[1]), _mm256_add_pd(s[2], s[3])));
    *absSum = HorizontalSum(_mm256_add_pd(_mm256_add_pd(a[0], a[1]), _mm256_add_pd(a[2], a[3])));
}

VELMIK_AVX2 void AddToRow(double *row, double c)
{
    const __m256d correction = _mm256_set1_pd(c);
    for (int i = 0; i < RowSize; i += 4)
        _mm256_storeu_pd(row + i, RoundedSum(_mm256_loadu_pd(row + i), correction));
}

VELMIK_AVX2 void AddTo16(const double *in, double *out, double c)
{
    const __m256d correction = _mm256_set1_pd(c);
    for (int j = 0; j < 16; j += 4)
        _mm256_store_pd(out + j, RoundedSum(_mm256_loadu_pd(in + j), correction));
}

VELMIK_AVX2 void QuickSigmoids(const double *x, double *out, int count)
{
    constexpr int Lanes = 4;
    for (int first = 0; first < count; first += Lanes) {
        alignas(64) double in[Lanes] = {}, result[Lanes];
        const int n = std::min(Lanes, count - first);
        std::copy(x + first, x + first + n, in);
        _mm256_store_pd(result, SigmoidLanes(_mm256_load_pd(in)));
        std::copy(result, result + n, out + first);
    }
}

VELMIK_AVX2 void ExpandPalette(double *row, const double *palette, const std::uint8_t *index)
{
    for (int i = 0; i < RowSize; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, index + i, 4);
        const __m128i places = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(four)));
        _mm256_storeu_pd(row + i, _mm256_i32gather_pd(palette, places, 8));
    }
}

VELMIK_AVX2 void NotZeros(const double *values, std::uint64_t *bits)
{
    for (int w = 0; w < RowSize / 64; ++w) {
        std::uint64_t word = 0;
        for (int j = 0; j < 64; j += 4) {
            const __m256d v = _mm256_loadu_pd(values + 64 * w + j);
            word |= std::uint64_t(NotZero(v)) << j;
        }
        bits[w] = word;
    }
}

// Three passes of twelve lanes: all nine vectors at once would want more
// registers than there are. Lanes asked for alone go a vector at a time.
VELMIK_AVX2 void ColumnSums(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes)
{
    alignas(32) double out[36];
    if (lanes == (std::uint64_t(1) << ColumnLanes) - 1) {
        for (int first = 0; first < 36; first += 12)
            ColumnPass<3>(matrix, lit, first, out);
    } else {
        for (int first = 0; first < 36; first += 4)
            if ((lanes >> first) & 0xF)
                ColumnPass<1>(matrix, lit, first, out);
    }
    for (; lanes != 0; lanes &= lanes - 1)
        sums[std::countr_zero(lanes)] = out[std::countr_zero(lanes)];
}

VELMIK_AVX2 void ColumnRoughSums(const double *matrix, const LitInputs &lit, double *sums, double *absSums)
{
    alignas(32) double s[36], a[36];
    for (int first = 0; first < 36; first += 12)
        RoughPass<3>(matrix, lit, first, s, a);
    std::copy(s, s + ColumnLanes, sums);
    std::copy(a, a + ColumnLanes, absSums);
}

VELMIK_AVX2 void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes)
{
    alignas(32) double table[5][ColumnStride];
    alignas(32) std::int64_t keep[36] = {};
    CorrectionTable(errors, table);
    for (int k = 0; k < ColumnLanes; ++k)
        keep[k] = (lanes >> k & 1) ? -1 : 0;
    // Most often every lane is corrected, and no blending is needed.
    const std::uint64_t first = lanes & 0xFFFFF, last = lanes >> 20;
    if (first == 0xFFFFF)
        CorrectionPass<5, false>(matrix, lit, 0, table, keep);
    else if (first != 0)
        CorrectionPass<5, true>(matrix, lit, 0, table, keep);
    if (last == AllLanes >> 20)
        CorrectionPass<4, false>(matrix, lit, 20, table, keep);
    else if (last != 0)
        CorrectionPass<4, true>(matrix, lit, 20, table, keep);
}

} // namespace fastkernels::avx2
