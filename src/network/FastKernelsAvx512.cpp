// The kernels for AVX-512 F and DQ; see FastKernels.cpp for why they are exact.
#include "network/FastKernelsIsa.h"

// GCC 12 takes the deliberately undefined vectors inside the AVX-512
// unpack intrinsics for uninitialised variables.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <bit>

#define VELMIK_AVX512 __attribute__((target("avx512f,avx512dq")))

namespace fastkernels::avx512 {

using namespace detail;

namespace {

VELMIK_AVX512 inline void Transpose8(const double *const *r, int i, __m512d c[8])
{
    const __m512d t0 = _mm512_unpacklo_pd(_mm512_loadu_pd(r[0] + i), _mm512_loadu_pd(r[1] + i));
    const __m512d t1 = _mm512_unpackhi_pd(_mm512_loadu_pd(r[0] + i), _mm512_loadu_pd(r[1] + i));
    const __m512d t2 = _mm512_unpacklo_pd(_mm512_loadu_pd(r[2] + i), _mm512_loadu_pd(r[3] + i));
    const __m512d t3 = _mm512_unpackhi_pd(_mm512_loadu_pd(r[2] + i), _mm512_loadu_pd(r[3] + i));
    const __m512d t4 = _mm512_unpacklo_pd(_mm512_loadu_pd(r[4] + i), _mm512_loadu_pd(r[5] + i));
    const __m512d t5 = _mm512_unpackhi_pd(_mm512_loadu_pd(r[4] + i), _mm512_loadu_pd(r[5] + i));
    const __m512d t6 = _mm512_unpacklo_pd(_mm512_loadu_pd(r[6] + i), _mm512_loadu_pd(r[7] + i));
    const __m512d t7 = _mm512_unpackhi_pd(_mm512_loadu_pd(r[6] + i), _mm512_loadu_pd(r[7] + i));
    // Pairs of 128-bit lanes 0, 2 and 1, 3 of two vectors.
    const __m512i lo = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0);
    const __m512i hi = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
    const __m512d u0 = _mm512_permutex2var_pd(t0, lo, t2); // columns 0 and 4, rows 0-3
    const __m512d u2 = _mm512_permutex2var_pd(t0, hi, t2); // columns 2 and 6
    const __m512d u1 = _mm512_permutex2var_pd(t1, lo, t3); // columns 1 and 5
    const __m512d u3 = _mm512_permutex2var_pd(t1, hi, t3); // columns 3 and 7
    const __m512d v0 = _mm512_permutex2var_pd(t4, lo, t6); // the same for rows 4-7
    const __m512d v2 = _mm512_permutex2var_pd(t4, hi, t6);
    const __m512d v1 = _mm512_permutex2var_pd(t5, lo, t7);
    const __m512d v3 = _mm512_permutex2var_pd(t5, hi, t7);
    c[0] = _mm512_shuffle_f64x2(u0, v0, 0x44);
    c[4] = _mm512_shuffle_f64x2(u0, v0, 0xEE);
    c[1] = _mm512_shuffle_f64x2(u1, v1, 0x44);
    c[5] = _mm512_shuffle_f64x2(u1, v1, 0xEE);
    c[2] = _mm512_shuffle_f64x2(u2, v2, 0x44);
    c[6] = _mm512_shuffle_f64x2(u2, v2, 0xEE);
    c[3] = _mm512_shuffle_f64x2(u3, v3, 0x44);
    c[7] = _mm512_shuffle_f64x2(u3, v3, 0xEE);
}

// The exact error of s = a + b (TwoSum).
VELMIK_AVX512 inline __m512d SumError(__m512d a, __m512d b, __m512d s)
{
    const __m512d bPart = _mm512_sub_pd(s, a);
    const __m512d aPart = _mm512_sub_pd(s, bPart);
    return _mm512_add_pd(_mm512_sub_pd(a, aPart), _mm512_sub_pd(b, bPart));
}

// One step of running sums: sum + b, with the lanes whose double sum may
// differ from the extended one (see FastKernels.cpp) marked in the last bit
// of risky, to be read by Marked.
struct Stepper {
    __m512d nudge = _mm512_set1_pd(NudgeFactor);
    __m512i lastBit = _mm512_set1_epi64(1);
    VELMIK_AVX512 Stepper() {}
    VELMIK_AVX512 __m512d Step(__m512d a, __m512d b, __m512i &risky) const
    {
        const __m512d sum = _mm512_add_pd(a, b);
        const __m512d nudged = _mm512_fmadd_pd(SumError(a, b, sum), nudge, sum);
        // risky | (sum & ~nudged)
        risky = _mm512_ternarylogic_epi64(risky, _mm512_castpd_si512(sum), _mm512_castpd_si512(nudged), 0xF4);
        return sum;
    }
    VELMIK_AVX512 __mmask8 Marked(__m512i risky) const { return _mm512_test_epi64_mask(risky, lastBit); }
};

// The 64-bit rounding of a + b made a double: TNeuron's correction of a by b
// (see FastKernels.cpp).
VELMIK_AVX512 inline __m512d RoundedSum(__m512d a, __m512d b)
{
    const __m512i exponent = _mm512_set1_epi64(ExponentBits);
    const __m512d magic = _mm512_set1_pd(RoundingMagic);
    const __m512d s = _mm512_add_pd(a, b);
    const __m512d error = SumError(a, b, s);
    const __m512d m = _mm512_mul_pd(_mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(s), exponent)), magic);
    return _mm512_add_pd(s, _mm512_sub_pd(_mm512_add_pd(error, m), m));
}

// The sigmoid of each lane of x where it can be told to the bit, NaN
// elsewhere: see QuickSigmoids in FastKernels.cpp.
VELMIK_AVX512 inline __m512d SigmoidLanes(__m512d x)
{
    const __m512d one = _mm512_set1_pd(1.0);
    const __mmask8 ok = _mm512_cmp_pd_mask(_mm512_abs_pd(x), _mm512_set1_pd(700.0), _CMP_LE_OQ);
    const __m512d y = _mm512_maskz_sub_pd(ok, _mm512_setzero_pd(), x);
    const __m512d k = _mm512_roundscale_pd(_mm512_mul_pd(y, _mm512_set1_pd(InverseStep)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // r = rHigh + rLow, exactly but for the last bits of k times the third part.
    const __m512d first = _mm512_fnmadd_pd(k, _mm512_set1_pd(StepFirst), y);
    const __m512d second = _mm512_mul_pd(k, _mm512_set1_pd(StepSecond));
    const __m512d secondLow = _mm512_fmsub_pd(k, _mm512_set1_pd(StepSecond), second);
    const __m512d rHigh = _mm512_sub_pd(first, second);
    const __m512d bPart = _mm512_sub_pd(rHigh, first);
    const __m512d aPart = _mm512_sub_pd(rHigh, bPart);
    __m512d rLow = _mm512_sub_pd(_mm512_sub_pd(first, aPart), _mm512_add_pd(second, bPart));
    rLow = _mm512_fnmadd_pd(k, _mm512_set1_pd(StepThird), _mm512_sub_pd(rLow, secondLow));
    // e^r - 1 = pHigh + pLow: r, and r^2 / 2 + ... + r^8 / 8! in doubles.
    __m512d poly = _mm512_fmadd_pd(rHigh, _mm512_set1_pd(1.0 / 40320), _mm512_set1_pd(1.0 / 5040));
    poly = _mm512_fmadd_pd(rHigh, poly, _mm512_set1_pd(1.0 / 720));
    poly = _mm512_fmadd_pd(rHigh, poly, _mm512_set1_pd(1.0 / 120));
    poly = _mm512_fmadd_pd(rHigh, poly, _mm512_set1_pd(1.0 / 24));
    poly = _mm512_fmadd_pd(rHigh, poly, _mm512_set1_pd(1.0 / 6));
    poly = _mm512_fmadd_pd(rHigh, poly, _mm512_set1_pd(0.5));
    const __m512d tail = _mm512_fmadd_pd(_mm512_mul_pd(rHigh, rHigh), poly, _mm512_mul_pd(rHigh, rLow));
    const __m512d low = _mm512_add_pd(rLow, tail);
    const __m512d pHigh = _mm512_add_pd(rHigh, low);
    const __m512d pLow = _mm512_sub_pd(low, _mm512_sub_pd(pHigh, rHigh));
    // e = 2^(j/64) (1 + p) 2^m, with k = 64m + j.
    const __m512i n = _mm512_cvtpd_epi64(k);
    const __m512i j = _mm512_and_si512(n, _mm512_set1_epi64(63));
    const __m512d tHigh = _mm512_i64gather_pd(j, PowersOfTwoHigh, 8);
    const __m512d tLow = _mm512_i64gather_pd(j, PowersOfTwoLow, 8);
    const __m512d product = _mm512_mul_pd(tHigh, pHigh);
    const __m512d productLow = _mm512_fmsub_pd(tHigh, pHigh, product);
    const __m512d sum = _mm512_add_pd(tHigh, product);
    __m512d eLow = _mm512_sub_pd(product, _mm512_sub_pd(sum, tHigh));
    eLow = _mm512_add_pd(eLow, _mm512_add_pd(productLow, _mm512_add_pd(tLow, _mm512_fmadd_pd(tLow, pHigh, _mm512_mul_pd(tHigh, pLow)))));
    __m512d eHigh = _mm512_add_pd(sum, eLow);
    eLow = _mm512_sub_pd(eLow, _mm512_sub_pd(eHigh, sum));
    const __m512d scale = _mm512_castsi512_pd(
        _mm512_slli_epi64(_mm512_add_epi64(_mm512_srai_epi64(n, 6), _mm512_set1_epi64(1023)), 52));
    eHigh = _mm512_mul_pd(eHigh, scale);
    eLow = _mm512_mul_pd(eLow, scale);
    // d = 1 + e, then its inverse q + qLow: 1 - q * dHigh is exact for the
    // rounded quotient q.
    const __m512d dHigh = _mm512_add_pd(one, eHigh);
    const __m512d ePart = _mm512_sub_pd(dHigh, one);
    const __m512d onePart = _mm512_sub_pd(dHigh, ePart);
    const __m512d dLow = _mm512_add_pd(_mm512_add_pd(_mm512_sub_pd(one, onePart), _mm512_sub_pd(eHigh, ePart)), eLow);
    const __m512d q = _mm512_div_pd(one, dHigh);
    const __m512d remainder = _mm512_fnmadd_pd(q, dLow, _mm512_fnmadd_pd(q, dHigh, one));
    const __m512d qLow = _mm512_mul_pd(q, remainder);
    const __m512d band = _mm512_mul_pd(q, _mm512_set1_pd(0x1p-58));
    const __m512d below = _mm512_add_pd(q, _mm512_sub_pd(qLow, band));
    const __m512d above = _mm512_add_pd(q, _mm512_add_pd(qLow, band));
    const __mmask8 same = _mm512_mask_cmp_pd_mask(ok, below, above, _CMP_EQ_OQ);
    return _mm512_mask_blend_pd(same, _mm512_set1_pd(NAN), below);
}

} // namespace

VELMIK_AVX512 void ExactSums8(const double *const *rows, double *out)
{
    const Stepper step;
    __m512d sum = _mm512_setzero_pd();
    for (int i = 0; i < RowSize; i += 8) {
        // Eight rows are read side by side, more streams than the hardware
        // prefetcher follows well.
        for (int k = 0; k < 8; ++k)
            _mm_prefetch(reinterpret_cast<const char *>(rows[k] + i + PrefetchAhead), _MM_HINT_T0);
        __m512d column[8];
        Transpose8(rows, i, column);
        const __m512d start = sum;
        __m512i risky = _mm512_setzero_si512();
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            sum = step.Step(sum, column[j], risky);
        if (const __mmask8 lanes = step.Marked(risky)) {
            alignas(64) double from[8], to[8];
            _mm512_store_pd(from, start);
            _mm512_store_pd(to, sum);
            RedoLanes(rows, lanes, i, 8, from, to);
            sum = _mm512_load_pd(to);
        }
    }
    _mm512_storeu_pd(out, sum);
}

namespace {

// The greater magnitude of a and b, made positive (vrangepd 0x0B).
VELMIK_AVX512 inline __m512d Greater(__m512d a, __m512d b) { return _mm512_range_pd(a, b, 0x0B); }

// The first `count` steps of the running sums of Groups groups of eight rows,
// carrying on from sums and the greatest magnitudes `most` of the partial sums
// so far. One group's sums wait on each other; several groups keep the
// adders busy meanwhile.
template <int Groups, bool Prefetch>
VELMIK_AVX512 inline void PlainBlocks(const double *const *rows, int count, double *sums, double *most)
{
    __m512d sum[Groups], greatest[Groups];
    for (int g = 0; g < Groups; ++g) {
        sum[g] = _mm512_loadu_pd(sums + 8 * g);
        greatest[g] = _mm512_loadu_pd(most + 8 * g);
    }
    for (int i = 0; i < count; i += 8) {
#pragma GCC unroll 4
        for (int g = 0; g < Groups; ++g) {
            if (Prefetch)
                for (int k = 0; k < 8; ++k)
                    _mm_prefetch(reinterpret_cast<const char *>(rows[8 * g + k] + i + PrefetchAhead), _MM_HINT_T0);
            __m512d partial[8];
            Transpose8(rows + 8 * g, i, partial);
#pragma GCC unroll 8
            for (int j = 0; j < 8; ++j) {
                sum[g] = _mm512_add_pd(sum[g], partial[j]);
                partial[j] = sum[g];
            }
            greatest[g] = Greater(greatest[g], Greater(partial[3], partial[7]));
        }
    }
    for (int g = 0; g < Groups; ++g) {
        _mm512_storeu_pd(sums + 8 * g, sum[g]);
        _mm512_storeu_pd(most + 8 * g, greatest[g]);
    }
}

// row[i] := palette[index[i]] for i < count, a multiple of 8.
VELMIK_AVX512 inline void Expand(double *row, const double *palette, const std::uint8_t *index, int count)
{
    const __m512d low = _mm512_loadu_pd(palette);
    const __m512d high = _mm512_loadu_pd(palette + 8);
    for (int i = 0; i < count; i += 8) {
        const __m512i places = _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(index + i)));
        _mm512_storeu_pd(row + i, _mm512_permutex2var_pd(low, places, high));
    }
}

// The palette sums of Groups groups of eight rows, n rows of them real.
template <int Groups>
VELMIK_AVX512 void PaletteGroups(const PaletteRow *rows, int n, double *sums, double *most)
{
    // Rows a line longer than a block, so that loads of one and stores to
    // another are not taken for each other by their addresses within a page.
    alignas(64) double scratch[8 * Groups][PaletteBlock + 8];
    const double *group[8 * Groups];
    for (int k = 0; k < 8 * Groups; ++k)
        group[k] = k < n ? scratch[k] : ZeroRow;
    for (int from = 0; from < RowSize; from += PaletteBlock) {
        for (int k = 0; k < n; ++k)
            Expand(scratch[k], rows[k].values, rows[k].index + from, PaletteBlock);
        PlainBlocks<Groups, false>(group, PaletteBlock, sums, most);
    }
}

} // namespace

VELMIK_AVX512 void PlainBlock(const double *const *rows, int count, double *sums, double *most)
{
    PlainBlocks<1, true>(rows, count, sums, most);
}

VELMIK_AVX512 void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most)
{
    constexpr int Batch = 32;
    for (int first = 0; first < count; first += Batch) {
        const int n = std::min(Batch, count - first);
        double s[Batch] = {}, m[Batch] = {};
        switch ((n + 7) / 8) {
        case 1: PaletteGroups<1>(rows + first, n, s, m); break;
        case 2: PaletteGroups<2>(rows + first, n, s, m); break;
        case 3: PaletteGroups<3>(rows + first, n, s, m); break;
        default: PaletteGroups<4>(rows + first, n, s, m); break;
        }
        std::copy(s, s + n, sums + first);
        std::copy(m, m + n, most + first);
    }
}

VELMIK_AVX512 void RoughSum(const double *row, double *sum, double *absSum)
{
    const __m512d magnitude = _mm512_castsi512_pd(_mm512_set1_epi64(MagnitudeBits));
    __m512d s[4], a[4];
    for (int k = 0; k < 4; ++k)
        s[k] = a[k] = _mm512_setzero_pd();
    for (int i = 0; i < RowSize; i += 32) {
        for (int k = 0; k < 4; ++k) {
            const __m512d w = _mm512_loadu_pd(row + i + 8 * k);
            s[k] = _mm512_add_pd(s[k], w);
            a[k] = _mm512_add_pd(a[k], _mm512_and_pd(w, magnitude));
        }
    }
    *sum = _mm512_reduce_add_pd(_mm512_add_pd(_mm512_add_pd(s[0], s[1]), _mm512_add_pd(s[2], s[3])));
    *absSum = _mm512_reduce_add_pd(_mm512_add_pd(_mm512_add_pd(a[0], a[1]), _mm512_add_pd(a[2], a[3])));
}

VELMIK_AVX512 void AddToRow(double *row, double c)
{
    const __m512d correction = _mm512_set1_pd(c);
#pragma GCC unroll 2
    for (int i = 0; i < RowSize; i += 8)
        _mm512_storeu_pd(row + i, RoundedSum(_mm512_loadu_pd(row + i), correction));
}

VELMIK_AVX512 void AddTo16(const double *in, double *out, double c)
{
    const __m512d correction = _mm512_set1_pd(c);
    _mm512_store_pd(out, RoundedSum(_mm512_loadu_pd(in), correction));
    _mm512_store_pd(out + 8, RoundedSum(_mm512_loadu_pd(in + 8), correction));
}

VELMIK_AVX512 void QuickSigmoids(const double *x, double *out, int count)
{
    constexpr int Lanes = 8;
    for (int first = 0; first < count; first += Lanes) {
        alignas(64) double in[Lanes] = {}, result[Lanes];
        const int n = std::min(Lanes, count - first);
        std::copy(x + first, x + first + n, in);
        _mm512_store_pd(result, SigmoidLanes(_mm512_loadu_pd(in)));
        std::copy(result, result + n, out + first);
    }
}

VELMIK_AVX512 void ExpandPalette(double *row, const double *palette, const std::uint8_t *index)
{
    Expand(row, palette, index, RowSize);
}

VELMIK_AVX512 void NotZeros(const double *values, std::uint64_t *bits)
{
    for (int w = 0; w < RowSize / 64; ++w) {
        std::uint64_t word = 0;
        for (int j = 0; j < 64; j += 8) {
            const __m512i v = _mm512_loadu_si512(values + 64 * w + j);
            word |= std::uint64_t(_mm512_test_epi64_mask(v, v)) << j;
        }
        bits[w] = word;
    }
}

namespace {

// Running sums of Vectors vectors of lanes from `first` on, one chain each.
template <int Vectors>
VELMIK_AVX512 void ColumnPass(const double *matrix, const LitInputs &lit, int first, double *sums)
{
    const Stepper step;
    __m512d sum[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = _mm512_setzero_pd();
    for (int block = 0; block < lit.count; block += ColumnBlock) {
        const int steps = std::min(ColumnBlock, lit.count - block);
        __m512d start[Vectors];
        __m512i risky[Vectors], inexact[Vectors];
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            start[v] = sum[v];
            risky[v] = inexact[v] = _mm512_setzero_si512();
        }
        for (int t = block; t < block + steps; ++t) {
            const double *row = matrix + lit.rows[t] * ColumnStride + first;
            const __m512d level = _mm512_set1_pd(lit.levels[t]);
            const __m512d inverse = _mm512_set1_pd(lit.inverses[t]);
#pragma GCC unroll 5
            for (int v = 0; v < Vectors; ++v) {
                const __m512d w = _mm512_load_pd(row + 8 * v);
                const __m512d p = _mm512_mul_pd(w, level);
                // A product that lost bits below the least normal double:
                // inexact | (p * 2^j ^ w).
                inexact[v] = _mm512_ternarylogic_epi64(inexact[v], _mm512_castpd_si512(_mm512_mul_pd(p, inverse)),
                                                       _mm512_castpd_si512(w), 0xF6);
                sum[v] = step.Step(sum[v], p, risky[v]);
            }
        }
        std::uint64_t redo = 0;
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v)
            redo |= std::uint64_t(step.Marked(risky[v]) | _mm512_test_epi64_mask(inexact[v], inexact[v])) << (8 * v);
        if (redo) {
            alignas(64) double from[8 * Vectors], to[8 * Vectors];
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v) {
                _mm512_store_pd(from + 8 * v, start[v]);
                _mm512_store_pd(to + 8 * v, sum[v]);
            }
            RedoColumns(matrix + first, lit, redo, block, steps, from, to);
#pragma GCC unroll 8
            for (int v = 0; v < Vectors; ++v)
                sum[v] = _mm512_load_pd(to + 8 * v);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        _mm512_store_pd(sums + first + 8 * v, sum[v]);
}

// Rough sums of Vectors vectors of lanes from `first` on.
template <int Vectors>
VELMIK_AVX512 void RoughPass(const double *matrix, const LitInputs &lit, int first, double *sums, double *absSums)
{
    const __m512d magnitude = _mm512_castsi512_pd(_mm512_set1_epi64(MagnitudeBits));
    __m512d sum[Vectors], absSum[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        sum[v] = absSum[v] = _mm512_setzero_pd();
    for (int t = 0; t < lit.count; ++t) {
        const double *row = matrix + lit.rows[t] * ColumnStride + first;
        const __m512d level = _mm512_set1_pd(lit.levels[t]);
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            const __m512d w = _mm512_load_pd(row + 8 * v);
            sum[v] = _mm512_fmadd_pd(w, level, sum[v]);
            absSum[v] = _mm512_fmadd_pd(_mm512_and_pd(w, magnitude), level, absSum[v]);
        }
    }
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v) {
        _mm512_store_pd(sums + first + 8 * v, sum[v]);
        _mm512_store_pd(absSums + first + 8 * v, absSum[v]);
    }
}

} // namespace

// Lanes across neurons: each row of the matrix is five vectors, one chain of
// running sums each; lanes asked for alone go a vector at a time.
VELMIK_AVX512 void ColumnSums(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes)
{
    constexpr int Vectors = (ColumnLanes + 7) / 8;
    alignas(64) double out[8 * Vectors];
    if (lanes == (std::uint64_t(1) << ColumnLanes) - 1) {
        ColumnPass<Vectors>(matrix, lit, 0, out);
    } else {
        for (int v = 0; v < Vectors; ++v)
            if ((lanes >> (8 * v)) & 0xFF)
                ColumnPass<1>(matrix, lit, 8 * v, out);
    }
    for (; lanes != 0; lanes &= lanes - 1)
        sums[std::countr_zero(lanes)] = out[std::countr_zero(lanes)];
}

VELMIK_AVX512 void ColumnRoughSums(const double *matrix, const LitInputs &lit, double *sums, double *absSums)
{
    constexpr int Vectors = (ColumnLanes + 7) / 8;
    alignas(64) double s[8 * Vectors], a[8 * Vectors];
    RoughPass<Vectors>(matrix, lit, 0, s, a);
    std::copy(s, s + ColumnLanes, sums);
    std::copy(a, a + ColumnLanes, absSums);
}

VELMIK_AVX512 void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes)
{
    constexpr int Vectors = (ColumnLanes + 7) / 8;
    alignas(64) double table[5][ColumnStride];
    CorrectionTable(errors, table);
    __mmask8 mask[Vectors];
#pragma GCC unroll 8
    for (int v = 0; v < Vectors; ++v)
        mask[v] = __mmask8(lanes >> (8 * v));
    for (int t = 0; t < lit.count; ++t) {
        double *row = matrix + lit.rows[t] * ColumnStride;
        const double *correction = table[lit.shifts[t]];
#pragma GCC unroll 5
        for (int v = 0; v < Vectors; ++v) {
            const __m512d w = _mm512_load_pd(row + 8 * v);
            _mm512_mask_store_pd(row + 8 * v, mask[v], RoundedSum(w, _mm512_load_pd(correction + 8 * v)));
        }
    }
}

} // namespace fastkernels::avx512
