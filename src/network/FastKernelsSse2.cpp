// The kernels for SSE2, which every x86-64 processor has: two lanes, and no
// fused multiply-add. See FastKernels.cpp for why they are exact.
#include "network/FastKernelsIsa.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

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

// The vector operations of FastKernelsEachSet.inl.
struct Vec {
    using Reg = __m128d;
    // Where a running sum may differ from the extended one: the last bit of
    // each lane.
    using Marks = __m128d;
    // The lanes a masked store writes: all ones or all zeros in each lane.
    using LaneMask = __m128d;
    static constexpr int Width = 2;
    static constexpr bool Prefetch = false;
    // Vectors of lanes at a time in the passes over the column matrix of
    // running sums, of rough sums and of corrections: as many as sixteen
    // registers hold.
    static constexpr int ColumnVectors = 5, RoughVectors = 4, CorrectionVectors = 6;

    static Reg Zero() { return _mm_setzero_pd(); }
    static Reg Set1(double x) { return _mm_set1_pd(x); }
    static Reg Bits(std::uint64_t bits) { return _mm_castsi128_pd(_mm_set1_epi64x(std::int64_t(bits))); }
    static Reg Load(const double *p) { return _mm_load_pd(p); }
    static Reg LoadU(const double *p) { return _mm_loadu_pd(p); }
    static void Store(double *p, Reg v) { _mm_store_pd(p, v); }
    static void StoreU(double *p, Reg v) { _mm_storeu_pd(p, v); }
    static Reg Add(Reg a, Reg b) { return _mm_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm_mul_pd(a, b); }
    static Reg And(Reg a, Reg b) { return _mm_and_pd(a, b); }
    // c + a * b, the product rounded first.
    static Reg ProductSum(Reg a, Reg b, Reg c) { return _mm_add_pd(c, _mm_mul_pd(a, b)); }
    // The sum s nudged by its error e times k (see FastKernels.cpp): without
    // a fused multiply-add, e * k is rounded before it is added.
    static Reg Nudged(Reg e, Reg k, Reg s) { return _mm_add_pd(s, _mm_mul_pd(e, k)); }
    static double NudgedScalar(double e, double k, double s) { return s + e * k; }
    static double HorizontalSum(Reg v) { return _mm_cvtsd_f64(_mm_add_sd(v, _mm_unpackhi_pd(v, v))); }
    // Bit k set where lane k is not +0.0.
    static unsigned NotZero(Reg v)
    {
        const __m128i halves = _mm_cmpeq_epi32(_mm_castpd_si128(v), _mm_setzero_si128());
        const __m128i zero = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
        return ~unsigned(_mm_movemask_pd(_mm_castsi128_pd(zero))) & 3;
    }
    // Elements i to i + Width - 1 of rows[0] to rows[Width - 1] as Width
    // columns.
    static void Transpose(const double *const *rows, int i, Reg *columns)
    {
        const __m128d x = _mm_loadu_pd(rows[0] + i), y = _mm_loadu_pd(rows[1] + i);
        columns[0] = _mm_unpacklo_pd(x, y);
        columns[1] = _mm_unpackhi_pd(x, y);
    }

    static Marks NoMarks() { return _mm_setzero_pd(); }
    // Marks the lanes where sum is odd and nudged is not sum.
    static void MarkOddMoved(Marks &marks, Reg sum, Reg nudged) { marks = _mm_or_pd(marks, _mm_andnot_pd(nudged, sum)); }
    // Marks the lanes where a and b differ.
    static void MarkUnequal(Marks &marks, Reg a, Reg b) { marks = _mm_or_pd(marks, _mm_cmpneq_pd(a, b)); }
    static Marks Either(Marks a, Marks b) { return _mm_or_pd(a, b); }
    // Bit k set where lane k is marked.
    static unsigned Marked(Marks marks)
    {
        return unsigned(_mm_movemask_pd(_mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(marks), 63))));
    }

    // The lanes of the low Width bits of bits.
    static LaneMask MaskOf(std::uint64_t bits)
    {
        return _mm_castsi128_pd(_mm_set_epi64x(-std::int64_t(bits >> 1 & 1), -std::int64_t(bits & 1)));
    }
    // *p := v in the lanes of mask, old elsewhere.
    static void StoreWhere(double *p, LaneMask mask, Reg v, Reg old)
    {
        _mm_store_pd(p, _mm_or_pd(_mm_and_pd(mask, v), _mm_andnot_pd(mask, old)));
    }

    static Reg SigmoidLanes(Reg x);
};

void PaletteSums(const PaletteRow *rows, int count, double *sums, double *most);
void ExpandPalette(double *row, const double *palette, const std::uint8_t *index);

} // namespace

#include "network/FastKernelsEachSet.inl"

namespace {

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
inline __m128d Vec::SigmoidLanes(__m128d x)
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

void ExpandPalette(double *row, const double *palette, const std::uint8_t *index)
{
#pragma GCC unroll 4
    for (int i = 0; i < RowSize; ++i)
        row[i] = palette[index[i]];
}

} // namespace

} // namespace sse2

} // namespace fastkernels
