// The kernels for AVX-512 F and DQ: eight lanes. See FastKernels.cpp for why
// they are exact.
#include "network/FastKernelsIsa.h"

// GCC 12 takes the deliberately undefined vectors inside the AVX-512
// unpack intrinsics for uninitialised variables.
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

// Everything below, and only that, may use AVX-512 F and DQ. Clang has no target
// pragma: it gives each function below the target attribute instead.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512dq"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq")
#endif

namespace fastkernels::avx512 {

using namespace detail;

namespace {

// The vector operations of FastKernelsEachSet.inl; FastKernelsSse2.cpp says
// what each does.
struct Vec {
    using Reg = __m512d;
    // The lanes whose running sum is odd and moved when nudged, in the last
    // bit of odd, and those whose product lost bits, anywhere in lost.
    struct Marks {
        __m512i odd, lost;
    };
    using LaneMask = __mmask8;
    using Mask = __mmask8;
    static constexpr int Width = 8;
    // Eight rows read side by side, a line of each at a step: more streams
    // than the hardware prefetcher follows well.
    static constexpr bool Prefetch = true;
    static constexpr int ColumnVectors = 5, RoughVectors = 5, CorrectionVectors = 5;

    static Reg Zero() { return _mm512_setzero_pd(); }
    static Reg Set1(double x) { return _mm512_set1_pd(x); }
    static Reg Bits(std::uint64_t bits) { return _mm512_castsi512_pd(_mm512_set1_epi64(std::int64_t(bits))); }
    static Reg Load(const double *p) { return _mm512_load_pd(p); }
    static Reg LoadU(const double *p) { return _mm512_loadu_pd(p); }
    static void Store(double *p, Reg v) { _mm512_store_pd(p, v); }
    static void StoreU(double *p, Reg v) { _mm512_storeu_pd(p, v); }
    static Reg Add(Reg a, Reg b) { return _mm512_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm512_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm512_mul_pd(a, b); }
    static Reg Div(Reg a, Reg b) { return _mm512_div_pd(a, b); }
    static Reg And(Reg a, Reg b) { return _mm512_and_pd(a, b); }
    static Reg ProductSum(Reg a, Reg b, Reg c) { return _mm512_fmadd_pd(a, b, c); }
    static Reg Nudged(Reg e, Reg k, Reg s) { return _mm512_fmadd_pd(e, k, s); }
    static double NudgedScalar(double e, double k, double s) { return __builtin_fma(e, k, s); }
    // The greater magnitude, made positive (vrangepd 0x0B).
    static Reg Greater(Reg greatest, Reg s) { return _mm512_range_pd(greatest, s, 0x0B); }
    static double HorizontalSum(Reg v) { return _mm512_reduce_add_pd(v); }
    static unsigned NotZero(Reg v)
    {
        const __m512i bits = _mm512_castpd_si512(v);
        return _mm512_test_epi64_mask(bits, bits);
    }
    static void Transpose(const double *const *r, int i, Reg *c)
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

    static Marks NoMarks() { return {_mm512_setzero_si512(), _mm512_setzero_si512()}; }
    static void MarkOddMoved(Marks &marks, Reg sum, Reg nudged)
    {
        // odd | (sum & ~nudged)
        marks.odd = _mm512_ternarylogic_epi64(marks.odd, _mm512_castpd_si512(sum), _mm512_castpd_si512(nudged), 0xF4);
    }
    static void MarkUnequal(Marks &marks, Reg a, Reg b)
    {
        // lost | (a ^ b)
        marks.lost = _mm512_ternarylogic_epi64(marks.lost, _mm512_castpd_si512(a), _mm512_castpd_si512(b), 0xF6);
    }
    static Marks Either(Marks a, Marks b)
    {
        return {_mm512_or_si512(a.odd, b.odd), _mm512_or_si512(a.lost, b.lost)};
    }
    static unsigned Marked(Marks marks)
    {
        return _mm512_test_epi64_mask(marks.odd, _mm512_set1_epi64(1)) | _mm512_test_epi64_mask(marks.lost, marks.lost);
    }

    static LaneMask MaskOf(std::uint64_t bits) { return __mmask8(bits); }
    static void StoreWhere(double *p, LaneMask mask, Reg v, Reg) { _mm512_mask_store_pd(p, mask, v); }

    static Mask NotAbove(Reg a, Reg b) { return _mm512_cmp_pd_mask(a, b, _CMP_LE_OQ); }
    static Reg ZeroUnless(Mask mask, Reg v) { return _mm512_maskz_mov_pd(mask, v); }
    static Mask EqualWhere(Mask mask, Reg a, Reg b) { return _mm512_mask_cmp_pd_mask(mask, a, b, _CMP_EQ_OQ); }
    static Reg Select(Mask mask, Reg a, Reg b) { return _mm512_mask_blend_pd(mask, b, a); }
    static Reg Nearest(Reg v) { return _mm512_roundscale_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    static Reg MulAdd(Reg a, Reg b, Reg c) { return _mm512_fmadd_pd(a, b, c); }
    static Reg MulSub(Reg a, Reg b, Reg c) { return _mm512_fmsub_pd(a, b, c); }
    static Reg NegMulAdd(Reg a, Reg b, Reg c) { return _mm512_fnmadd_pd(a, b, c); }
    static void PowerParts(Reg k, Reg &tHigh, Reg &tLow, Reg &scale)
    {
        const __m512i n = _mm512_cvtpd_epi64(k);
        const __m512i j = _mm512_and_si512(n, _mm512_set1_epi64(63));
        tHigh = _mm512_i64gather_pd(j, PowersOfTwoHigh, 8);
        tLow = _mm512_i64gather_pd(j, PowersOfTwoLow, 8);
        scale = _mm512_castsi512_pd(_mm512_slli_epi64(_mm512_add_epi64(_mm512_srai_epi64(n, 6), _mm512_set1_epi64(1023)), 52));
    }
    static Reg SigmoidLanes(Reg x);
};

void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most);
void ExpandPalette(double *row, const double *palette, const std::uint8_t *index);

} // namespace

#include "network/FastKernelsEachSet.inl"

namespace {

inline __m512d Vec::SigmoidLanes(__m512d x) { return FusedSigmoidLanes<Vec>(x); }

// row[i] := palette[index[i]] for i < count, a multiple of 8.
inline void Expand(double *row, const double *palette, const std::uint8_t *index, int count)
{
    const __m512d low = _mm512_loadu_pd(palette);
    const __m512d high = _mm512_loadu_pd(palette + 8);
    for (int i = 0; i < count; i += 8) {
        const __m512i places = _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(index + i)));
        _mm512_storeu_pd(row + i, _mm512_permutex2var_pd(low, places, high));
    }
}

// The first `count` steps of the running sums of Groups groups of eight rows,
// carrying on from sums and the greatest magnitudes `most` of every fourth
// partial sum so far. A group's rows go in chains of Width lanes; the chains
// of a group wait on nothing but themselves, and keep the adders busy.
template <int Groups>
inline void PlainBlocks(const double *const *rows, int count, double *sums, double *most)
{
    constexpr int Chains = 8 / Width * Groups;
    constexpr int Steps = Width < 4 ? 4 : Width;
    Reg sum[Chains], greatest[Chains];
#pragma GCC unroll 16
    for (int c = 0; c < Chains; ++c) {
        sum[c] = Vec::LoadU(sums + Width * c);
        greatest[c] = Vec::LoadU(most + Width * c);
    }
    for (int i = 0; i < count; i += Steps) {
#pragma GCC unroll 16
        for (int c = 0; c < Chains; ++c) {
            const double *const *chain = rows + Width * c;
            Reg column[Steps];
#pragma GCC unroll 4
            for (int j = 0; j < Steps; j += Width)
                Vec::Transpose(chain, i + j, column + j);
#pragma GCC unroll 8
            for (int j = 0; j < Steps; ++j) {
                sum[c] = Vec::Add(sum[c], column[j]);
                if (j % 4 == 3)
                    greatest[c] = Vec::Greater(greatest[c], sum[c]);
            }
        }
    }
#pragma GCC unroll 16
    for (int c = 0; c < Chains; ++c) {
        Vec::StoreU(sums + Width * c, sum[c]);
        Vec::StoreU(most + Width * c, greatest[c]);
    }
}

// The palette sums of Groups groups of eight rows, n rows of them real.
template <int Groups>
void PaletteGroups(const PaletteRow *rows, int n, double *sums, double *most)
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
        PlainBlocks<Groups>(group, PaletteBlock, sums, most);
    }
}


void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most)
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

void ExpandPalette(double *row, const double *palette, const std::uint8_t *index)
{
    Expand(row, palette, index, RowSize);
}

} // namespace

} // namespace fastkernels::avx512

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
