// The kernels for AVX2 with FMA: four lanes. See FastKernels.cpp for why they
// are exact.
#include "network/FastKernelsIsa.h"

// GCC 12 takes the deliberately undefined vector inside the gather intrinsic
// for an uninitialised variable.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Everything below, and only that, may use AVX2 and FMA. Clang has no target
// pragma: it gives each function below the target attribute instead.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

namespace fastkernels::avx2 {

using namespace detail;

namespace {

// The vector operations of FastKernelsEachSet.inl; FastKernelsSse2.cpp says
// what each does.
struct Vec {
    using Reg = __m256d;
    using Marks = __m256d;
    using LaneMask = __m256d;
    // A comparison's result: all ones or all zeros in each lane.
    using Mask = __m256d;
    static constexpr int Width = 4;
    static constexpr bool Prefetch = false;
    static constexpr int ColumnVectors = 3, RoughVectors = 3, CorrectionVectors = 5;

    static Reg Zero() { return _mm256_setzero_pd(); }
    static Reg Set1(double x) { return _mm256_set1_pd(x); }
    static Reg Bits(std::uint64_t bits) { return _mm256_castsi256_pd(_mm256_set1_epi64x(std::int64_t(bits))); }
    static Reg Load(const double *p) { return _mm256_load_pd(p); }
    static Reg LoadU(const double *p) { return _mm256_loadu_pd(p); }
    static void Store(double *p, Reg v) { _mm256_store_pd(p, v); }
    static void StoreU(double *p, Reg v) { _mm256_storeu_pd(p, v); }
    static Reg Add(Reg a, Reg b) { return _mm256_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm256_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm256_mul_pd(a, b); }
    static Reg Div(Reg a, Reg b) { return _mm256_div_pd(a, b); }
    static Reg And(Reg a, Reg b) { return _mm256_and_pd(a, b); }
    static Reg ProductSum(Reg a, Reg b, Reg c) { return _mm256_fmadd_pd(a, b, c); }
    static Reg Nudged(Reg e, Reg k, Reg s) { return _mm256_fmadd_pd(e, k, s); }
    static double NudgedScalar(double e, double k, double s) { return __builtin_fma(e, k, s); }
    // The greater of greatest and the magnitude of s.
    static Reg Greater(Reg greatest, Reg s) { return _mm256_max_pd(greatest, And(s, Bits(MagnitudeBits))); }
    static double HorizontalSum(Reg v)
    {
        alignas(32) double lanes[4];
        _mm256_store_pd(lanes, v);
        return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
    static unsigned NotZero(Reg v)
    {
        const __m256i zero = _mm256_cmpeq_epi64(_mm256_castpd_si256(v), _mm256_setzero_si256());
        return ~unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(zero))) & 0xF;
    }
    static void Transpose(const double *const *r, int i, Reg *c)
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

    static Marks NoMarks() { return _mm256_setzero_pd(); }
    static void MarkOddMoved(Marks &marks, Reg sum, Reg nudged)
    {
        marks = _mm256_or_pd(marks, _mm256_andnot_pd(nudged, sum));
    }
    static void MarkUnequal(Marks &marks, Reg a, Reg b) { marks = _mm256_or_pd(marks, _mm256_cmp_pd(a, b, _CMP_NEQ_UQ)); }
    static Marks Either(Marks a, Marks b) { return _mm256_or_pd(a, b); }
    static unsigned Marked(Marks marks)
    {
        return unsigned(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(marks), 63))));
    }

    static LaneMask MaskOf(std::uint64_t bits)
    {
        const __m256i lane = _mm256_set_epi64x(8, 4, 2, 1);
        const __m256i set = _mm256_and_si256(_mm256_set1_epi64x(std::int64_t(bits)), lane);
        return _mm256_castsi256_pd(_mm256_cmpeq_epi64(set, lane));
    }
    static void StoreWhere(double *p, LaneMask mask, Reg v, Reg old) { _mm256_store_pd(p, _mm256_blendv_pd(old, v, mask)); }

    // What the sigmoid takes beyond the above.
    static Mask NotAbove(Reg a, Reg b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
    static Reg ZeroUnless(Mask mask, Reg v) { return _mm256_and_pd(v, mask); }
    static Mask EqualWhere(Mask mask, Reg a, Reg b) { return _mm256_and_pd(_mm256_cmp_pd(a, b, _CMP_EQ_OQ), mask); }
    static Reg Select(Mask mask, Reg a, Reg b) { return _mm256_blendv_pd(b, a, mask); }
    static Reg Nearest(Reg v) { return _mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    static Reg MulAdd(Reg a, Reg b, Reg c) { return _mm256_fmadd_pd(a, b, c); }
    static Reg MulSub(Reg a, Reg b, Reg c) { return _mm256_fmsub_pd(a, b, c); }
    static Reg NegMulAdd(Reg a, Reg b, Reg c) { return _mm256_fnmadd_pd(a, b, c); }
    // For k = 64m + j: 2^(j/64) as tHigh + tLow, and 2^m.
    static void PowerParts(Reg k, Reg &tHigh, Reg &tLow, Reg &scale)
    {
        const __m128i n = _mm256_cvtpd_epi32(k);
        const __m128i j = _mm_and_si128(n, _mm_set1_epi32(63));
        tHigh = _mm256_i32gather_pd(PowersOfTwoHigh, j, 8);
        tLow = _mm256_i32gather_pd(PowersOfTwoLow, j, 8);
        scale = _mm256_castsi256_pd(
            _mm256_slli_epi64(_mm256_add_epi64(_mm256_cvtepi32_epi64(_mm_srai_epi32(n, 6)), _mm256_set1_epi64x(1023)), 52));
    }
    static Reg SigmoidLanes(Reg x);
};

void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most);
void ExpandPalette(double *row, const double *palette, const std::uint8_t *index);

} // namespace

#include "network/FastKernelsEachSet.inl"

namespace {

inline __m256d Vec::SigmoidLanes(__m256d x) { return FusedSigmoidLanes<Vec>(x); }

// Sixteen rows at a time, in four chains of four lanes, each lane's weight
// taken by its index from its row's palette. Rows go in pairs (see
// PairPalettes), so that one load gives two lanes: no scratch rows, and no
// transposing of weights.
void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most)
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
                greatest[g] = Vec::Greater(greatest[g], sum[g]);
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

void ExpandPalette(double *row, const double *palette, const std::uint8_t *index)
{
    for (int i = 0; i < RowSize; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, index + i, 4);
        const __m128i places = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(four)));
        _mm256_storeu_pd(row + i, _mm256_i32gather_pd(palette, places, 8));
    }
}

} // namespace

} // namespace fastkernels::avx2

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
