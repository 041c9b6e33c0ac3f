#include "network/FastKernels.h"

// GCC 12 takes the deliberately undefined vectors inside the AVX-512
// unpack intrinsics for uninitialised variables.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

// How the kernels stay exact.
//
// TNeuron rounds x = a + b first to 64 bits and then to a double. Against the
// double sum s = RN53(x), with e = x - s exact (TwoSum), that differs only when
// the 64-bit rounding lands on the midpoint between s and its neighbour and
// the tie then goes to the neighbour: s has an odd last bit and, E being the
// exponent of s, |e| >= 2^E * (2^-53 - 2^-64). Below E = -1010 the 64-bit grid
// is finer than the smallest double step, x itself is a 64-bit number and no
// double rounding happens at all; there the test may fire needlessly.
//
// The running sums keep the plain double chain, whose latency decides the
// speed, test that condition beside it, and redo a block of steps in extended
// precision for the rare lane where it fired. The limit on |e| is tested
// with few operations: s + e * K, rounded once, differs from s
// whenever |e| * K exceeds half a step of s; with K = 1 + 2^-11 + 2^-20,
// (1 - 2^-11) * K > 1, so that covers every |e| at the limit, and fires
// needlessly for |e| a little below it, about one step in 2^12. The corrections, independent of
// each other, instead compute the 64-bit rounding directly: RN64(x) = s +
// RN_q(e) with q = 2^(E-63) the 64-bit step of s's binade, and RN_q(e) = (e + M)
// - M for M = 1.5 * 2^(E-11), whose last bit is worth q; an even multiple of q,
// M keeps the ties-to-even of the 64-bit grid. Where x falls just below a power
// of two s the 64-bit grid is finer, but both roundings then give s back.
// Where M is no longer normal (E < -1011) the addition and subtraction are
// exact, as x needs no 64-bit rounding there.

namespace fastkernels {
namespace {

constexpr std::uint64_t ExponentBits = 0x7FF0000000000000;
constexpr std::uint64_t MagnitudeBits = 0x7FFFFFFFFFFFFFFF;
constexpr std::uint64_t SignBit = 0x8000000000000000;
constexpr std::uint64_t TinyBits = 0x0050000000000000; // 2^-1018
constexpr double RoundingMagic = 0x1.8p-11;         // times 2^E: M
constexpr double NudgeFactor = 1.0 + 0x1p-11 + 0x1p-20; // K

constexpr int PrefetchAhead = 64; // doubles; a prefetch past the end of a row never faults
alignas(64) const double ZeroRow[RowSize] = {};

// One step of TNeuron's running sum for an input of 1.0.
inline double ExtendedStep(double sum, double weight)
{
    return static_cast<double>(static_cast<long double>(weight) + sum);
}

// Weight i of a row, times scale[i] where there is a scale; exact.
inline double Product(const double *row, const double *scale, int i)
{
    return scale ? row[i] * scale[i] : row[i];
}

double ExtendedSum(const double *row, const double *scale, int length)
{
    double sum = +0.0;
    for (int i = 0; i < length; ++i)
        sum = ExtendedStep(sum, Product(row, scale, i));
    return sum;
}

// Redoes `steps` steps from column `first` in extended precision for the lanes
// of `lanes`, starting from start[k], into sums[k].
[[gnu::noinline]] void RedoLanes(const double *const *rows, const double *scale, unsigned lanes, int first,
                                 int steps, const double *start, double *sums)
{
    for (int k = 0; lanes != 0; ++k, lanes >>= 1) {
        if (!(lanes & 1))
            continue;
        double sum = start[k];
        for (int j = 0; j < steps; ++j)
            sum = ExtendedStep(sum, Product(rows[k], scale, first + j));
        sums[k] = sum;
    }
}

// Groups count rows by `width`, padding the last group with a row of zeros;
// kernel(group, out, length, scale).
template <int Width, typename Kernel>
void InGroups(const double *const *rows, int count, double *sums, int length, const double *scale, Kernel kernel)
{
    for (int first = 0; first < count; first += Width) {
        const double *group[Width];
        double out[Width];
        const int n = count - first < Width ? count - first : Width;
        for (int k = 0; k < Width; ++k)
            group[k] = k < n ? rows[first + k] : ZeroRow;
        kernel(group, out, length, scale);
        for (int k = 0; k < n; ++k)
            sums[first + k] = out[k];
    }
}

// ---------------------------------------------------------------- AVX-512

#define VELMIK_AVX512 __attribute__((target("avx512f,avx512dq")))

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

// Some processors add on separate units from those that multiply: an
// addition done as a fused multiply by 1.0 and add keeps both kinds busy. It
// rounds once, exactly as the addition, signed zeros and all. The 1.0 is
// hidden from the compiler so that it cannot fold the multiplication away.
struct Avx512Ones {
    __m512d one;
    VELMIK_AVX512 Avx512Ones() : one(_mm512_set1_pd(1.0)) { asm("" : "+v"(one)); }
    VELMIK_AVX512 __m512d Add(__m512d a, __m512d b) const { return _mm512_fmadd_pd(a, one, b); }
    VELMIK_AVX512 __m512d Sub(__m512d a, __m512d b) const { return _mm512_fmsub_pd(a, one, b); }
};

// The exact error of s = a + b (TwoSum), half of its additions on the FMA units.
VELMIK_AVX512 inline __m512d SumError(__m512d a, __m512d b, __m512d s, const Avx512Ones &f)
{
    const __m512d bPart = f.Sub(s, a);
    const __m512d aPart = _mm512_sub_pd(s, bPart);
    return f.Add(f.Sub(a, aPart), _mm512_sub_pd(b, bPart));
}

template <bool Scaled>
VELMIK_AVX512 void ExactSums8Avx512(const double *const *rows, double *out, int length, const double *scale)
{
    const Avx512Ones f;
    const __m512d nudge = _mm512_set1_pd(NudgeFactor);
    const __m512i lastBit = _mm512_set1_epi64(1);
    __m512d sum = _mm512_setzero_pd();
    for (int i = 0; i < length; i += 8) {
        // Eight rows are read side by side, more streams than the hardware
        // prefetcher follows well.
        for (int k = 0; k < 8; ++k)
            _mm_prefetch(reinterpret_cast<const char *>(rows[k] + i + PrefetchAhead), _MM_HINT_T0);
        __m512d column[8];
        Transpose8(rows, i, column);
        if (Scaled) {
            // Unrolled, so that the columns stay in registers.
#pragma GCC unroll 8
            for (int j = 0; j < 8; ++j)
                column[j] = _mm512_mul_pd(column[j], _mm512_set1_pd(scale[i + j]));
        }
        const __m512d start = sum;
        __mmask8 risky = 0;
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            const __m512d a = sum;
            const __m512d b = column[j];
            sum = _mm512_add_pd(a, b);
            const __m512d nudged = _mm512_fmadd_pd(SumError(a, b, sum, f), nudge, sum);
            const __mmask8 odd = _mm512_test_epi64_mask(_mm512_castpd_si512(sum), lastBit);
            risky = _kor_mask8(risky, _mm512_mask_cmp_pd_mask(odd, nudged, sum, _CMP_NEQ_UQ));
        }
        if (risky) {
            alignas(64) double from[8], to[8];
            _mm512_store_pd(from, start);
            _mm512_store_pd(to, sum);
            RedoLanes(rows, scale, risky, i, 8, from, to);
            sum = _mm512_load_pd(to);
        }
    }
    _mm512_storeu_pd(out, sum);
}

// The first `count` steps of the running sums of eight rows, carrying on from sums
// and the greatest magnitudes `most` of the partial sums so far; rows read
// from memory rather than from the nearest cache want prefetching.
template <bool Prefetch>
VELMIK_AVX512 inline void PlainBlockAvx512(const double *const *rows, int count, double *sums, double *most)
{
    __m512d sum = _mm512_loadu_pd(sums);
    __m512d greatest = _mm512_loadu_pd(most);
    for (int i = 0; i < count; i += 8) {
        if (Prefetch)
            for (int k = 0; k < 8; ++k)
                _mm_prefetch(reinterpret_cast<const char *>(rows[k] + i + PrefetchAhead), _MM_HINT_T0);
        __m512d column[8];
        Transpose8(rows, i, column);
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j) {
            sum = _mm512_add_pd(sum, column[j]);
            // The greater magnitude, made positive, in one operation.
            greatest = _mm512_range_pd(greatest, sum, 0x0B);
        }
    }
    _mm512_storeu_pd(sums, sum);
    _mm512_storeu_pd(most, greatest);
}

VELMIK_AVX512 void RoughSumAvx512(const double *row, double *sum, double *absSum)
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

// The corrections c, or c * scale[i] where Scaled, to the first count
// elements of row, a multiple of 8.
template <bool Scaled>
VELMIK_AVX512 void AddToRowAvx512(double *row, double c, const double *scale, int count)
{
    const Avx512Ones f;
    const __m512i exponent = _mm512_set1_epi64(ExponentBits);
    const __m512d magic = _mm512_set1_pd(RoundingMagic);
    const __m512d correction = _mm512_set1_pd(c);
#pragma GCC unroll 2
    for (int i = 0; i < count; i += 8) {
        const __m512d a = _mm512_loadu_pd(row + i);
        const __m512d b = Scaled ? _mm512_mul_pd(correction, _mm512_loadu_pd(scale + i)) : correction;
        const __m512d s = _mm512_add_pd(a, b);
        const __m512d error = SumError(a, b, s, f);
        const __m512d m = _mm512_mul_pd(
            _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(s), exponent)), magic);
        const __m512d rounded = f.Sub(_mm512_add_pd(error, m), m);
        _mm512_storeu_pd(row + i, f.Add(s, rounded));
    }
}

// row[i] := palette[index[i]] for i < count, a multiple of 8.
VELMIK_AVX512 inline void ExpandPaletteAvx512(double *row, const double *palette, const std::uint8_t *index, int count)
{
    const __m512d low = _mm512_loadu_pd(palette);
    const __m512d high = _mm512_loadu_pd(palette + 8);
    for (int i = 0; i < count; i += 8) {
        const __m512i places = _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(index + i)));
        _mm512_storeu_pd(row + i, _mm512_permutex2var_pd(low, places, high));
    }
}

// Palette rows are summed a block at a time, expanded into a scratch area
// that stays in the nearest cache.
constexpr int PaletteBlock = 128;

// sums and most of the first n of eight palette rows, the others left alone.
VELMIK_AVX512 void PaletteSums8Avx512(const double *const *palettes, const std::uint8_t *const *indexes, int n,
                                      double *sums, double *most)
{
    alignas(64) double scratch[8][PaletteBlock];
    const double *group[8];
    for (int k = 0; k < 8; ++k)
        group[k] = k < n ? scratch[k] : ZeroRow;
    for (int from = 0; from < RowSize; from += PaletteBlock) {
        for (int k = 0; k < n; ++k)
            ExpandPaletteAvx512(scratch[k], palettes[k], indexes[k] + from, PaletteBlock);
        PlainBlockAvx512<false>(group, PaletteBlock, sums, most);
    }
}

VELMIK_AVX512 bool PackRowAvx512(const double *row, const PackPlan &plan, double *packed)
{
    const __m512i magnitude = _mm512_set1_epi64(MagnitudeBits);
    const __m512i one = _mm512_set1_epi64(1);
    const __m512i tiny = _mm512_set1_epi64(TinyBits - 1);
    __mmask8 tinyFound = 0;
    for (int b = 0; b < plan.blocks; ++b) {
        const __mmask8 kept = plan.mask[b];
        const __m512d w = _mm512_loadu_pd(row + 8 * plan.block[b]);
        // |w| - 1 below TinyBits - 1 as integers: 0 < |w| < 2^-1018.
        const __m512i less = _mm512_sub_epi64(_mm512_and_si512(_mm512_castpd_si512(w), magnitude), one);
        tinyFound |= _mm512_mask_cmplt_epu64_mask(kept, less, tiny);
        // Eight lanes stored, the kept ones first: the next block's overwrite the rest.
        _mm512_storeu_pd(packed + plan.at[b], _mm512_maskz_compress_pd(kept, w));
    }
    return tinyFound == 0;
}

VELMIK_AVX512 void MakePackPlanAvx512(const double *values, PackPlan &plan, double *keptValues)
{
    const __m512i places = _mm512_set_epi32(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    int count = 0, blocks = 0;
    for (int b = 0; b < RowSize / 8; ++b) {
        const __m512i v = _mm512_loadu_si512(values + 8 * b);
        const __mmask8 kept = _mm512_test_epi64_mask(v, v);
        _mm512_storeu_si512(keptValues + count, _mm512_maskz_compress_epi64(kept, v));
        // Sixteen places stored, the kept ones first: later stores overwrite the rest.
        const __m512i index = _mm512_maskz_compress_epi32(kept, _mm512_add_epi32(places, _mm512_set1_epi32(8 * b)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(plan.index + count),
                         _mm256_castsi256_si128(_mm512_cvtepi32_epi16(index)));
        plan.block[blocks] = std::uint16_t(b);
        plan.mask[blocks] = kept;
        plan.at[blocks] = std::uint16_t(count);
        blocks += kept != 0;
        count += std::popcount(unsigned(kept));
    }
    plan.count = count;
    plan.blocks = blocks;
}

// Two sums of each kind, so that one's additions wait less for the last.
VELMIK_AVX512 void RoughDotAvx512(const double *row, const double *inputs, const PackPlan &plan, double *sum,
                                  double *absSum)
{
    const __m512d magnitude = _mm512_castsi512_pd(_mm512_set1_epi64(MagnitudeBits));
    __m512d s0 = _mm512_setzero_pd(), s1 = s0, a0 = s0, a1 = s0;
    int b = 0;
    for (; b + 1 < plan.blocks; b += 2) {
        const int i = 8 * plan.block[b], j = 8 * plan.block[b + 1];
        const __m512d w0 = _mm512_loadu_pd(row + i), x0 = _mm512_loadu_pd(inputs + i);
        const __m512d w1 = _mm512_loadu_pd(row + j), x1 = _mm512_loadu_pd(inputs + j);
        s0 = _mm512_fmadd_pd(w0, x0, s0);
        a0 = _mm512_fmadd_pd(_mm512_and_pd(w0, magnitude), x0, a0);
        s1 = _mm512_fmadd_pd(w1, x1, s1);
        a1 = _mm512_fmadd_pd(_mm512_and_pd(w1, magnitude), x1, a1);
    }
    if (b < plan.blocks) {
        const int i = 8 * plan.block[b];
        const __m512d w0 = _mm512_loadu_pd(row + i), x0 = _mm512_loadu_pd(inputs + i);
        s0 = _mm512_fmadd_pd(w0, x0, s0);
        a0 = _mm512_fmadd_pd(_mm512_and_pd(w0, magnitude), x0, a0);
    }
    *sum = _mm512_reduce_add_pd(_mm512_add_pd(s0, s1));
    *absSum = _mm512_reduce_add_pd(_mm512_add_pd(a0, a1));
}

VELMIK_AVX512 void UnpackRowAvx512(const double *packed, const PackPlan &plan, double *row)
{
    for (int b = 0; b < plan.blocks; ++b) {
        const __mmask8 kept = plan.mask[b];
        __m512d v = _mm512_loadu_pd(packed + plan.at[b]);
        // An expansion straight from memory is far slower on some processors.
        asm("" : "+v"(v));
        v = _mm512_maskz_expand_pd(kept, v);
        _mm512_mask_storeu_pd(row + 8 * plan.block[b], kept, v);
    }
}

// ---------------------------------------------------------------- AVX2

#define VELMIK_AVX2 __attribute__((target("avx2,fma")))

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

// As Avx512Ones, four lanes wide.
struct Avx2Ones {
    __m256d one;
    VELMIK_AVX2 Avx2Ones() : one(_mm256_set1_pd(1.0)) { asm("" : "+x"(one)); }
    VELMIK_AVX2 __m256d Add(__m256d a, __m256d b) const { return _mm256_fmadd_pd(a, one, b); }
    VELMIK_AVX2 __m256d Sub(__m256d a, __m256d b) const { return _mm256_fmsub_pd(a, one, b); }
};

VELMIK_AVX2 inline __m256d SumError(__m256d a, __m256d b, __m256d s, const Avx2Ones &f)
{
    const __m256d bPart = f.Sub(s, a);
    const __m256d aPart = _mm256_sub_pd(s, bPart);
    return f.Add(f.Sub(a, aPart), _mm256_sub_pd(b, bPart));
}

struct Avx2Consts {
    Avx2Ones f;
    __m256d nudge;
};

// One step of a running sum; ORs into risky the sign bit of each lane whose
// double sum may differ from the extended one.
VELMIK_AVX2 inline __m256d Avx2Step(__m256d a, __m256d b, const Avx2Consts &k, __m256d &risky)
{
    const __m256d sum = _mm256_add_pd(a, b);
    const __m256d nudged = _mm256_fmadd_pd(SumError(a, b, sum, k.f), k.nudge, sum);
    const __m256d moved = _mm256_cmp_pd(nudged, sum, _CMP_NEQ_UQ);
    const __m256d odd = _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(sum), 63));
    risky = _mm256_or_pd(risky, _mm256_and_pd(moved, odd));
    return sum;
}

template <bool Scaled>
VELMIK_AVX2 void ExactSums8Avx2(const double *const *rows, double *out, int length, const double *scale)
{
    const Avx2Consts k{Avx2Ones(), _mm256_set1_pd(NudgeFactor)};
    __m256d lowSum = _mm256_setzero_pd();
    __m256d highSum = _mm256_setzero_pd();
    for (int i = 0; i < length; i += 4) {
        __m256d low[4], high[4];
        Transpose4(rows, i, low);
        Transpose4(rows + 4, i, high);
        if (Scaled)
#pragma GCC unroll 4
            for (int j = 0; j < 4; ++j) {
                const __m256d factor = _mm256_set1_pd(scale[i + j]);
                low[j] = _mm256_mul_pd(low[j], factor);
                high[j] = _mm256_mul_pd(high[j], factor);
            }
        const __m256d lowStart = lowSum;
        const __m256d highStart = highSum;
        __m256d lowRisky = _mm256_setzero_pd();
        __m256d highRisky = _mm256_setzero_pd();
        for (int j = 0; j < 4; ++j) {
            lowSum = Avx2Step(lowSum, low[j], k, lowRisky);
            highSum = Avx2Step(highSum, high[j], k, highRisky);
        }
        const unsigned risky = unsigned(_mm256_movemask_pd(lowRisky))
                               | unsigned(_mm256_movemask_pd(highRisky)) << 4;
        if (risky) {
            alignas(32) double from[8], to[8];
            _mm256_store_pd(from, lowStart);
            _mm256_store_pd(from + 4, highStart);
            _mm256_store_pd(to, lowSum);
            _mm256_store_pd(to + 4, highSum);
            RedoLanes(rows, scale, risky, i, 4, from, to);
            lowSum = _mm256_load_pd(to);
            highSum = _mm256_load_pd(to + 4);
        }
    }
    _mm256_storeu_pd(out, lowSum);
    _mm256_storeu_pd(out + 4, highSum);
}

// As PlainBlockAvx512, four lanes at a time.
VELMIK_AVX2 void PlainBlockAvx2(const double *const *rows, int count, double *sums, double *most)
{
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(MagnitudeBits));
    for (int half = 0; half < 8; half += 4) {
        __m256d sum = _mm256_loadu_pd(sums + half);
        __m256d greatest = _mm256_loadu_pd(most + half);
        for (int i = 0; i < count; i += 4) {
            __m256d column[4];
            Transpose4(rows + half, i, column);
            for (int j = 0; j < 4; ++j) {
                sum = _mm256_add_pd(sum, column[j]);
                greatest = _mm256_max_pd(greatest, _mm256_and_pd(sum, magnitude));
            }
        }
        _mm256_storeu_pd(sums + half, sum);
        _mm256_storeu_pd(most + half, greatest);
    }
}

VELMIK_AVX2 double HorizontalSum(__m256d v)
{
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, v);
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

VELMIK_AVX2 void RoughSumAvx2(const double *row, double *sum, double *absSum)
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

template <bool Scaled>
VELMIK_AVX2 void AddToRowAvx2(double *row, double c, const double *scale, int count)
{
    const Avx2Ones f;
    const __m256d exponent = _mm256_castsi256_pd(_mm256_set1_epi64x(ExponentBits));
    const __m256d magic = _mm256_set1_pd(RoundingMagic);
    const __m256d correction = _mm256_set1_pd(c);
    for (int i = 0; i < count; i += 4) {
        const __m256d a = _mm256_loadu_pd(row + i);
        const __m256d b = Scaled ? _mm256_mul_pd(correction, _mm256_loadu_pd(scale + i)) : correction;
        const __m256d s = _mm256_add_pd(a, b);
        const __m256d error = SumError(a, b, s, f);
        const __m256d m = _mm256_mul_pd(_mm256_and_pd(s, exponent), magic);
        const __m256d rounded = f.Sub(_mm256_add_pd(error, m), m);
        _mm256_storeu_pd(row + i, f.Add(s, rounded));
    }
}

VELMIK_AVX2 void ExpandPaletteAvx2(double *row, const double *palette, const std::uint8_t *index)
{
    for (int i = 0; i < RowSize; i += 4) {
        const __m128i places = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(*reinterpret_cast<const int *>(index + i)));
        _mm256_storeu_pd(row + i, _mm256_i32gather_pd(palette, places, 8));
    }
}

VELMIK_AVX2 void PaletteSums8Avx2(const double *const *palettes, const std::uint8_t *const *indexes, int n,
                                  double *sums, double *most)
{
    alignas(32) double scratch[8][PaletteBlock];
    const double *group[8];
    for (int k = 0; k < 8; ++k)
        group[k] = k < n ? scratch[k] : ZeroRow;
    for (int from = 0; from < RowSize; from += PaletteBlock) {
        // One by one: gathers are slow on some processors.
        for (int k = 0; k < n; ++k) {
            const std::uint8_t *index = indexes[k] + from;
            for (int i = 0; i < PaletteBlock; ++i)
                scratch[k][i] = palettes[k][index[i]];
        }
        PlainBlockAvx2(group, PaletteBlock, sums, most);
    }
}

// The running sum of one row alone with the test of the vector kernels, in
// scalar operations: cheaper than a vector kernel with one lane of use.
VELMIK_AVX2 double ExactSumScalar(const double *row, int length, const double *scale)
{
    double sum = +0.0;
    for (int i = 0; i < length; i += 8) {
        const double start = sum;
        bool risky = false;
        for (int j = 0; j < 8; ++j) {
            const double a = sum, b = Product(row, scale, i + j);
            sum = a + b;
            const double bPart = sum - a, aPart = sum - bPart;
            const double nudged = __builtin_fma((a - aPart) + (b - bPart), NudgeFactor, sum);
            risky |= (std::bit_cast<std::uint64_t>(sum) & 1) != 0 && nudged != sum;
        }
        if (risky) {
            // Copies, so that the running sum itself can stay in a register.
            double from = start, to = sum;
            RedoLanes(&row, scale, 1, i, 8, &from, &to);
            sum = to;
        }
    }
    return sum;
}

// ---------------------------------------------------------------- plain

void RoughSumPlain(const double *row, double *sum, double *absSum)
{
    double s = 0.0, a = 0.0;
    for (int i = 0; i < RowSize; ++i) {
        s += row[i];
        a += std::fabs(row[i]);
    }
    *sum = s;
    *absSum = a;
}

void AddToRowPlain(double *row, double c, const double *scale, int count)
{
    for (int i = 0; i < count; ++i) {
        const long double correction = scale ? c * scale[i] : c;
        row[i] = static_cast<double>(correction + row[i]);
    }
}

Isa DetectIsa()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
        return Isa::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return Isa::Avx2;
    return Isa::Plain;
}

const Isa Supported = DetectIsa();
Isa Active = Supported;

} // namespace

Isa SupportedIsa() { return Supported; }
Isa ActiveIsa() { return Active; }

Isa SetActiveIsa(Isa isa)
{
    Active = isa < Supported ? isa : Supported;
    return Active;
}

const char *IsaName(Isa isa)
{
    switch (isa) {
    case Isa::Avx512: return "avx512";
    case Isa::Avx2: return "avx2";
    case Isa::Plain: break;
    }
    return "plain";
}

void ExactSums(const double *const *rows, int count, double *sums, int length, const double *scale)
{
    if (Active != Isa::Plain && count % 8 == 1) {
        --count;
        sums[count] = ExactSumScalar(rows[count], length, scale);
    }
    switch (Active) {
    case Isa::Avx512:
        InGroups<8>(rows, count, sums, length, scale, scale ? ExactSums8Avx512<true> : ExactSums8Avx512<false>);
        return;
    case Isa::Avx2:
        InGroups<8>(rows, count, sums, length, scale, scale ? ExactSums8Avx2<true> : ExactSums8Avx2<false>);
        return;
    case Isa::Plain: break;
    }
    for (int k = 0; k < count; ++k)
        sums[k] = ExtendedSum(rows[k], scale, length);
}

namespace {

// sums[k] and largest[k] for count rows, weight i of row k being weight(k, i):
// one by one in plain doubles, or by kernel(first, n, sums, most) for rows
// first to first + n - 1, at most eight, where there is a vector kernel.
template <typename Weight, typename Kernel>
void RunningSums(int count, double *sums, double *largest, Weight weight, Kernel kernel)
{
    if (Active == Isa::Plain) {
        for (int k = 0; k < count; ++k) {
            double sum = +0.0, most = 0.0;
            for (int i = 0; i < RowSize; ++i) {
                sum += weight(k, i);
                most = std::fmax(most, std::fabs(sum));
            }
            sums[k] = sum;
            largest[k] = most;
        }
        return;
    }
    for (int first = 0; first < count; first += 8) {
        double out[8] = {}, most[8] = {};
        const int n = count - first < 8 ? count - first : 8;
        kernel(first, n, out, most);
        for (int k = 0; k < n; ++k) {
            sums[first + k] = out[k];
            largest[first + k] = most[k];
        }
    }
}

} // namespace

void PlainSums(const double *const *rows, int count, double *sums, double *largest)
{
    auto *block = Active == Isa::Avx512 ? PlainBlockAvx512<true> : PlainBlockAvx2;
    RunningSums(
        count, sums, largest, [&](int k, int i) { return rows[k][i]; },
        [&](int first, int n, double *out, double *most) {
            const double *group[8];
            for (int k = 0; k < 8; ++k)
                group[k] = k < n ? rows[first + k] : ZeroRow;
            block(group, RowSize, out, most);
        });
}

// A block of each of eight rows at a time is expanded into a scratch area
// that stays in the nearest cache, and summed there: the rows' 1 KB of
// indexes are read instead of their 8 KB of weights.
void PaletteSums(const double *const *palettes, const std::uint8_t *const *indexes, int count, double *sums,
                 double *largest)
{
    auto *kernel = Active == Isa::Avx512 ? PaletteSums8Avx512 : PaletteSums8Avx2;
    RunningSums(
        count, sums, largest, [&](int k, int i) { return palettes[k][indexes[k][i]]; },
        [&](int first, int n, double *out, double *most) {
            kernel(palettes + first, indexes + first, n, out, most);
        });
}

void RoughSums(const double *const *rows, int count, double *sums, double *absSums)
{
    auto *rough = Active == Isa::Avx512 ? RoughSumAvx512 : Active == Isa::Avx2 ? RoughSumAvx2 : RoughSumPlain;
    for (int k = 0; k < count; ++k)
        rough(rows[k], &sums[k], &absSums[k]);
}

void AddToRow(double *row, double c)
{
    switch (Active) {
    case Isa::Avx512: AddToRowAvx512<false>(row, c, nullptr, RowSize); return;
    case Isa::Avx2: AddToRowAvx2<false>(row, c, nullptr, RowSize); return;
    case Isa::Plain: break;
    }
    AddToRowPlain(row, c, nullptr, RowSize);
}

void AddScaledToRow(double *row, const double *scale, double c, int count)
{
    switch (Active) {
    case Isa::Avx512: AddToRowAvx512<true>(row, c, scale, count); return;
    case Isa::Avx2: AddToRowAvx2<true>(row, c, scale, count); return;
    case Isa::Plain: break;
    }
    AddToRowPlain(row, c, scale, count);
}

// Without branches on the values, which would be mispredicted about as
// often as not.
void MakePackPlan(const double *values, PackPlan &plan, double *kept)
{
    if (Active == Isa::Avx512) {
        MakePackPlanAvx512(values, plan, kept);
        return;
    }
    int count = 0, blocks = 0;
    for (int b = 0; b < RowSize / 8; ++b) {
        unsigned mask = 0;
        const int at = count;
        for (int j = 0; j < 8; ++j) {
            const unsigned keep = std::bit_cast<std::uint64_t>(values[8 * b + j]) != 0;
            mask |= keep << j;
            plan.index[count] = std::uint16_t(8 * b + j);
            kept[count] = values[8 * b + j];
            count += int(keep);
        }
        plan.block[blocks] = std::uint16_t(b);
        plan.mask[blocks] = std::uint8_t(mask);
        plan.at[blocks] = std::uint16_t(at);
        blocks += mask != 0;
    }
    plan.count = count;
    plan.blocks = blocks;
}

void RoughDots(const double *const *rows, int count, const double *inputs, const PackPlan &plan, double *sums,
               double *absSums)
{
    if (Active == Isa::Avx512) {
        for (int k = 0; k < count; ++k)
            RoughDotAvx512(rows[k], inputs, plan, &sums[k], &absSums[k]);
        return;
    }
    for (int k = 0; k < count; ++k) {
        double sum = 0.0, absSum = 0.0;
        for (int t = 0; t < plan.count; ++t) {
            const double w = rows[k][plan.index[t]], x = inputs[plan.index[t]];
            sum += w * x;
            absSum += std::fabs(w) * x;
        }
        sums[k] = sum;
        absSums[k] = absSum;
    }
}

bool PackRow(const double *row, const PackPlan &plan, double *packed)
{
    if (Active == Isa::Avx512)
        return PackRowAvx512(row, plan, packed);
    bool tiny = false;
    for (int t = 0; t < plan.count; ++t) {
        const double w = row[plan.index[t]];
        tiny = tiny || (w != 0 && std::fabs(w) < 0x1p-1018);
        packed[t] = w;
    }
    return !tiny;
}

void UnpackRow(const double *packed, const PackPlan &plan, double *row)
{
    if (Active == Isa::Avx512) {
        UnpackRowAvx512(packed, plan, row);
        return;
    }
    for (int t = 0; t < plan.count; ++t)
        row[plan.index[t]] = packed[t];
}

void ExpandPalette(double *row, const double *palette, const std::uint8_t *index)
{
    switch (Active) {
    case Isa::Avx512: ExpandPaletteAvx512(row, palette, index, RowSize); return;
    case Isa::Avx2: ExpandPaletteAvx2(row, palette, index); return;
    case Isa::Plain: break;
    }
    for (int i = 0; i < RowSize; ++i)
        row[i] = palette[index[i]];
}

int BuildPalette(const double *row, double *palette, std::uint8_t *index)
{
    constexpr int Size = 16;
    std::uint64_t bits[Size];
    int count = 0, last = 0;
    for (int i = 0; i < RowSize; ++i) {
        const std::uint64_t b = std::bit_cast<std::uint64_t>(row[i]);
        // Runs of one value are common; look at the last one found first.
        if (count == 0 || bits[last] != b) {
            last = 0;
            while (last < count && bits[last] != b)
                ++last;
            if (last == count) {
                if (count == Size)
                    return 0;
                bits[count++] = b;
            }
        }
        index[i] = std::uint8_t(last);
    }
    for (int k = 0; k < Size; ++k)
        palette[k] = k < count ? std::bit_cast<double>(bits[k]) : 0.0;
    return count;
}

void ClearNegativeZeros(double *row, int count)
{
    for (int i = 0; i < count; ++i)
        if (std::bit_cast<std::uint64_t>(row[i]) == SignBit)
            row[i] = +0.0;
}

bool RowRange(const double *row, double *low, double *high)
{
    std::uint64_t infinite = 0;
    double least = row[0], greatest = row[0];
    for (int i = 0; i < RowSize; ++i) {
        infinite |= (~std::bit_cast<std::uint64_t>(row[i]) & ExponentBits) == 0;
        least = row[i] < least ? row[i] : least;
        greatest = row[i] > greatest ? row[i] : greatest;
    }
    *low = least;
    *high = greatest;
    return infinite == 0;
}

} // namespace fastkernels
