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
        sums[count] = Active == Isa::Sse2 ? sse2::ExactSumScalar(rows[count]) : avx2::ExactSumScalar(rows[count]);
    }
    switch (Active) {
    case Isa::Avx512: InGroups(rows, count, sums, avx512::ExactSums8); return;
    case Isa::Avx2: InGroups(rows, count, sums, avx2::ExactSums8); return;
    case Isa::Sse2: InGroups(rows, count, sums, sse2::ExactSums8); return;
    }
}

void PlainSums(const double *const *rows, int count, double *sums, double *largest)
{
    auto *block = Active == Isa::Avx512 ? avx512::PlainBlock : Active == Isa::Avx2 ? avx2::PlainBlock : sse2::PlainBlock;
    for (int first = 0; first < count; first += 8) {
        const double *group[8];
        double out[8] = {}, most[8] = {};
        const int n = std::min(8, count - first);
        for (int k = 0; k < 8; ++k)
            group[k] = k < n ? rows[first + k] : ZeroRow;
        block(group, RowSize, out, most);
        std::copy(out, out + n, sums + first);
        std::copy(most, most + n, largest + first);
    }
}

void PaletteSums(const PaletteRow *rows, int count, double *sums, double *largest)
{
    switch (Active) {
    case Isa::Avx512: avx512::PaletteSums(rows, count, sums, largest); return;
    case Isa::Avx2: avx2::PaletteSums(rows, count, sums, largest); return;
    case Isa::Sse2: sse2::PaletteSums(rows, count, sums, largest); return;
    }
}

void RoughSums(const double *const *rows, int count, double *sums, double *absSums)
{
    auto *rough = Active == Isa::Avx512 ? avx512::RoughSum : Active == Isa::Avx2 ? avx2::RoughSum : sse2::RoughSum;
    for (int k = 0; k < count; ++k)
        rough(rows[k], &sums[k], &absSums[k]);
}

void AddToRow(double *row, double c)
{
    switch (Active) {
    case Isa::Avx512: avx512::AddToRow(row, c); return;
    case Isa::Avx2: avx2::AddToRow(row, c); return;
    case Isa::Sse2: sse2::AddToRow(row, c); return;
    }
}

bool AddToValues(double *values, int count, double c)
{
    alignas(64) double in[16] = {}, out[16];
    std::copy(values, values + count, in);
    switch (Active) {
    case Isa::Avx512: avx512::AddTo16(in, out, c); break;
    case Isa::Avx2: avx2::AddTo16(in, out, c); break;
    case Isa::Sse2: sse2::AddTo16(in, out, c); break;
    }
    std::uint64_t changed = 0;
    for (int j = 0; j < count; ++j)
        changed |= std::bit_cast<std::uint64_t>(in[j]) ^ std::bit_cast<std::uint64_t>(out[j]);
    std::copy(out, out + count, values);
    return changed != 0;
}

void NotZeros(const double *values, std::uint64_t *bits)
{
    switch (Active) {
    case Isa::Avx512: avx512::NotZeros(values, bits); return;
    case Isa::Avx2: avx2::NotZeros(values, bits); return;
    case Isa::Sse2: sse2::NotZeros(values, bits); return;
    }
}

void ColumnSums(const double *matrix, const LitInputs &lit, double *sums, std::uint64_t lanes)
{
    switch (Active) {
    case Isa::Avx512: avx512::ColumnSums(matrix, lit, sums, lanes); return;
    case Isa::Avx2: avx2::ColumnSums(matrix, lit, sums, lanes); return;
    case Isa::Sse2: sse2::ColumnSums(matrix, lit, sums, lanes); return;
    }
}

void ColumnRoughSums(const double *matrix, const LitInputs &lit, double *sums, double *absSums)
{
    switch (Active) {
    case Isa::Avx512: avx512::ColumnRoughSums(matrix, lit, sums, absSums); return;
    case Isa::Avx2: avx2::ColumnRoughSums(matrix, lit, sums, absSums); return;
    case Isa::Sse2: sse2::ColumnRoughSums(matrix, lit, sums, absSums); return;
    }
}

void ColumnCorrections(double *matrix, const LitInputs &lit, const double *errors, std::uint64_t lanes)
{
    switch (Active) {
    case Isa::Avx512: avx512::ColumnCorrections(matrix, lit, errors, lanes); return;
    case Isa::Avx2: avx2::ColumnCorrections(matrix, lit, errors, lanes); return;
    case Isa::Sse2: sse2::ColumnCorrections(matrix, lit, errors, lanes); return;
    }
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
    switch (Active) {
    case Isa::Avx512: avx512::ExpandPalette(row, palette, index); return;
    case Isa::Avx2: avx2::ExpandPalette(row, palette, index); return;
    case Isa::Sse2: break;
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
