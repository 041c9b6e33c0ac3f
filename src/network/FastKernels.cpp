#include "network/FastKernels.h"

#include "network/FastKernelsIsa.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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
// with few operations: the nudged sum n = s + e * K differs from s whenever
// |e| * K reaches half a step of s, 2^(E-53), as s is odd and a tie goes to
// the even neighbour. With K = 1 + 2^-11 + 2^-20, (1 - 2^-11) * K > 1, so
// that |e| * K > 2^(E-53) for every |e| at the limit; the test fires
// needlessly for |e| a little below it, about one step in 2^12. As |e| is at
// most half a step, n is s or a neighbour of s, whose last bit differs from
// that of s: the lanes to redo are those where s & ~n has its last bit set,
// an odd s that moved, and an OR of that over a block's steps is looked at
// once, at its end. With a fused multiply-add n is rounded once; without one
// (SSE2), e * K is rounded first, but rounding is monotonic and 2^(E-53) is
// a double (subnormal, perhaps) for every E where double rounding can
// happen, so the rounded product is still at least 2^(E-53) in magnitude,
// and below a step.
//
// The corrections, independent of each other, instead compute the 64-bit
// rounding directly: RN64(x) = s + RN_q(e) with q = 2^(E-63) the 64-bit step
// of s's binade, and RN_q(e) = (e + M) - M for M = 1.5 * 2^(E-11), whose last
// bit is worth q; an even multiple of q, M keeps the ties-to-even of the
// 64-bit grid. Where x falls just below a power of two s the 64-bit grid is
// finer, but both roundings then give s back. Where M is no longer normal
// (E < -1011) the addition and subtraction are exact, as x needs no 64-bit
// rounding there. None of this needs a fused multiply-add.
//
// The whole-glyph network's sums take products w * 2^-j of weights and
// levels. Such a product is exact unless it falls below the least normal
// double and loses bits; then p * 2^j, exact, differs from w, and the kernels
// treat the step as one that may round differently: the block is redone in
// extended precision, where the product is exact.

namespace fastkernels {

namespace detail {

// 2^(j/64) for j = 0 to 63 as the sum of two doubles, within 2^-106.
alignas(64) const double PowersOfTwoHigh[64] = {
    0x1.0000000000000p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0, 0x1.0b5586cf9890fp+0,
    0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92de0p+0, 0x1.172b83c7d517bp+0, 0x1.1a35beb6fcb75p+0,
    0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0, 0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0, 0x1.29e9df51fdee1p+0,
    0x1.2d285a6e4030bp+0, 0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0, 0x1.3a7db34e59ff7p+0,
    0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cd0p+0, 0x1.4bfdad5362a27p+0,
    0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0, 0x1.5ab07dd485429p+0, 0x1.5e76f15ad2148p+0,
    0x1.6247eb03a5585p+0, 0x1.6623882552225p+0, 0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0, 0x1.71f75e8ec5f74p+0,
    0x1.75feb564267c9p+0, 0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0, 0x1.868d99b4492edp+0,
    0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e50p+0, 0x1.9c49182a3f090p+0,
    0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0, 0x1.ae89f995ad3adp+0, 0x1.b33a2b84f15fbp+0,
    0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0, 0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0, 0x1.cb720dcef9069p+0,
    0x1.d072d4a07897cp+0, 0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0, 0x1.e502ee78b3ff6p+0,
    0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e4540p+0, 0x1.fa7c1819e90d8p+0,
};
alignas(64) const double PowersOfTwoLow[64] = {
    0x0.0p+0, -0x1.19083535b085dp-56, 0x1.d73e2a475b465p-55, 0x1.186be4bb284ffp-57, 0x1.8a62e4adc610bp-54,
    0x1.03a1727c57b53p-59, -0x1.6c51039449b3ap-54, -0x1.32fbf9af1369ep-54, -0x1.19041b9d78a76p-55,
    0x1.e5b4c7b4968e4p-55, 0x1.e016e00a2643cp-54, 0x1.dc775814a8495p-55, 0x1.9b07eb6c70573p-54,
    0x1.2bd339940e9d9p-55, 0x1.612e8afad1255p-55, 0x1.0024754db41d5p-54, 0x1.6f46ad23182e4p-55,
    0x1.32721843659a6p-54, -0x1.63aeabf42eae2p-54, -0x1.5e436d661f5e3p-56, 0x1.ada0911f09ebcp-55,
    -0x1.ef3691c309278p-58, 0x1.89b7a04ef80d0p-59, 0x1.3c1a3b69062f0p-56, 0x1.d4397afec42e2p-56,
    -0x1.4b309d25957e3p-54, -0x1.07abe1db13cadp-55, 0x1.9bb2c011d93adp-54, 0x1.6324c054647adp-54,
    0x1.ba6f93080e65ep-54, -0x1.383c17e40b497p-54, -0x1.bb60987591c34p-54, -0x1.bdd3413b26456p-54,
    -0x1.bbe3a683c88abp-57, -0x1.16e4786887a99p-55, -0x1.0245957316dd3p-54, -0x1.41577ee04992fp-55,
    0x1.05d02ba15797ep-56, -0x1.d4c1dd41532d8p-54, -0x1.fc6f89bd4f6bap-54, 0x1.6e9f156864b27p-54,
    0x1.5cc13a2e3976cp-55, -0x1.75fc781b57ebcp-57, -0x1.d185b7c1b85d1p-54, 0x1.c7c46b071f2bep-56,
    -0x1.359495d1cd533p-54, -0x1.d2f6edb8d41e1p-54, 0x1.0fac90ef7fd31p-54, 0x1.7a1cd345dcc81p-54,
    -0x1.2805e3084d708p-57, -0x1.5584f7e54ac3bp-56, 0x1.23dd07a2d9e84p-55, 0x1.11065895048ddp-55,
    0x1.2884dff483cadp-54, 0x1.503cbd1e949dbp-56, -0x1.cbc3743797a9cp-54, 0x1.2ed02d75b3707p-55,
    0x1.c2300696db532p-54, -0x1.1a5cd4f184b5cp-54, 0x1.39e8980a9cc8fp-55, -0x1.e9c23179c2893p-54,
    0x1.dc7f486a4b6b0p-54, 0x1.9d3e12dd8a18bp-54, 0x1.74853f3a5931ep-55,
};


void RedoLanes(const double *const *rows, unsigned lanes, int first, int steps, const double *start, double *sums)
{
    for (int k = 0; lanes != 0; ++k, lanes >>= 1) {
        if (!(lanes & 1))
            continue;
        double sum = start[k];
        for (int j = 0; j < steps; ++j)
            sum = ExtendedStep(sum, rows[k][first + j]);
        sums[k] = sum;
    }
}

void RedoColumns(const double *matrix, const LitInputs &lit, std::uint64_t lanes, int first, int steps,
                 const double *start, double *sums)
{
    for (; lanes != 0; lanes &= lanes - 1) {
        const int k = std::countr_zero(lanes);
        double sum = start[k];
        for (int t = first; t < first + steps; ++t)
            sum = static_cast<double>(static_cast<long double>(lit.levels[t]) * matrix[lit.rows[t] * ColumnStride + k]
                                      + sum);
        sums[k] = sum;
    }
}

void CorrectionTable(const double *errors, double (*table)[ColumnStride])
{
    for (int j = 0; j < 5; ++j) {
        const double half = std::ldexp(1.0, -(j + 1));
        for (int k = 0; k < ColumnStride; ++k)
            table[j][k] = k < ColumnLanes ? errors[k] * half : 0.0;
    }
}

} // namespace detail

namespace {

using namespace detail;

// Groups count rows by eight, padding the last group with rows of zeros.
template <typename Kernel>
void InGroups(const double *const *rows, int count, double *sums, Kernel kernel)
{
    for (int first = 0; first < count; first += 8) {
        const double *group[8];
        double out[8];
        const int n = std::min(8, count - first);
        for (int k = 0; k < 8; ++k)
            group[k] = k < n ? rows[first + k] : ZeroRow;
        kernel(group, out);
        std::copy(out, out + n, sums + first);
    }
}

Isa DetectIsa()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
        return Isa::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return Isa::Avx2;
    return Isa::Sse2;
}

// Each set's kernels, by Isa.
constexpr const KernelSet *Sets[] = {&sse2::Kernels, &avx2::Kernels, &avx512::Kernels};
static_assert(int(Isa::Sse2) == 0 && int(Isa::Avx2) == 1 && int(Isa::Avx512) == 2);

const Isa Supported = DetectIsa();
Isa Active = Supported;

// The kernels of the set in use; those of SSE2 until the processor is known.
const KernelSet &Chosen() { return *Sets[int(Active)]; }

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
    case Isa::Sse2: break;
    }
    return "sse2";
}

bool ParseIsa(const char *name, Isa &isa)
{
    for (const Isa candidate : {Isa::Sse2, Isa::Avx2, Isa::Avx512})
        if (std::strcmp(name, IsaName(candidate)) == 0) {
            isa = candidate;
            return true;
        }
    if (std::strcmp(name, "plain") != 0)
        return false;
    isa = Isa::Sse2;
    return true;
}

void ExactSums(const double *const *rows, int count, double *sums)
{
    // A row alone is cheaper in scalar operations than in a vector kernel
    // with one lane of use.
    if (count % 8 == 1) {
        --count;
        sums[count] = Chosen().ExactSumScalar(rows[count]);
    }
    InGroups(rows, count, sums, Chosen().ExactSums8);
}

void PaletteSums(const PaletteRow *rows, int count, double *sums, double *largest)
{
    Chosen().PaletteSums(rows, count, sums, largest);
}

void RoughSums(const double *const *rows, int count, double *sums, double *absSums)
{
    auto *rough = Chosen().RoughSum;
    for (int k = 0; k < count; ++k)
        rough(rows[k], &sums[k], &absSums[k]);
}

void AddToRow(double *row, double c)
{
    Chosen().AddToRow(row, c);
}

// e^-x = 2^m * 2^(j/64) * e^r, with -x = (64m + j) ln2/64 + r and
// |r| <= ln2/128: r is reduced exactly but for the last bits of k * StepThird,
// e^r - 1 is r + r^2/2 + ... + r^8/8!, whose terms after r, below 2^-16, need
// no more than doubles, and the product with the table and the quotient go
// in pairs of doubles, the quotient by one step of Newton's from the double
// one. All that keeps the quotient within about 2^-64 of the truth, far
// inside the band of 2^-58 that FastNet::Sigmoid checks. Below 2^-1000, e^-x
// loses its low part to subnormal rounding, but 1 + e^-x is then 1 within
// 2^-1000 anyway; above 2^1000 the quotient's low part does, but it is worth
// less than 2^-64 of the quotient still.
void QuickSigmoids(const double *x, double *out, int count)
{
    Chosen().QuickSigmoids(x, out, count);
}

bool AddToValues(double *values, int count, double c)
{
    // Straight from the values: a vector load from scalar stores just made
    // would wait for them.
    alignas(64) double out[16];
    Chosen().AddTo16(values, out, c);
    std::uint64_t changed = 0;
    for (int j = 0; j < count; ++j) {
        changed |= std::bit_cast<std::uint64_t>(values[j]) ^ std::bit_cast<std::uint64_t>(out[j]);
        values[j] = out[j];
    }
    return changed != 0;
}

void NotZeros(const double *values, std::uint64_t *bits)
{
    Chosen().NotZeros(values, bits);
}

void ColumnSums(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes)
{
    Chosen().ColumnSums(matrix, lit, sums, lanes);
}

void ColumnRoughSums(const double *matrix, const LitInputs &lit, double *sums, double *absSums)
{
    Chosen().ColumnRoughSums(matrix, lit, sums, absSums);
}

void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes)
{
    Chosen().ColumnCorrections(matrix, lit, errors, lanes);
}

void ColumnCorrectionsExtended(double *matrix, const LitInputs &lit, int lane, long double error)
{
    for (int t = 0; t < lit.count; ++t) {
        double &w = matrix[lit.rows[t] * ColumnStride + lane];
        w = static_cast<double>(static_cast<long double>(lit.halves[t]) * error + w);
    }
}

void ExpandPalette(double *row, const double *palette, const std::uint8_t *index)
{
    Chosen().ExpandPalette(row, palette, index);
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
