#include "network/FastWholeNet.h"

#include "network/FastKernels.h"
#include "network/FastNet.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

// Why the shortcuts give TNeuron's results to the bit.
//
// With every input +0.0 or 2^-j (0 <= j <= 4), each step of the weighted sum is the step (double)((long double)(x * w) + Sum) that
// ColumnSums takes, x * w being exact in extended precision. The products of
// zero inputs are zeros, and the running sum, starting from +0.0, is never
// -0.0 (the exact sums of products, multiples of 2^-1074 in extended
// precision, round to -0.0 only when they are -0.0 themselves, and +0 + -0 is
// +0): a zero added leaves it as it is. With all weights finite, zero inputs
// can therefore be left out of the sums.
//
// A correction is ((rate * input) * error) + weight, with a rate 2^-r
// (0 <= r <= MaxRateShift) and an error of at most 1: it cannot carry a
// finite weight out of range. For a zero input it is a zero of the error's
// sign, which changes only a weight of -0.0, and only when the error is
// positive. For the others it is error * 2^-(r+j), the kernels' 2^-(j+1)
// times the error scaled by 2^(1-r): an exact double when the error is one
// and not tiny, as it is for every neuron taught 0.0; otherwise the
// corrections are made in extended precision as TNeuron makes them, where
// scaling by a power of two is exact as well. A correction of a double c, not zero, cannot give -0.0: the exact sum
// of c and a weight is a multiple of 2^-1074, and one that is not zero does
// not round to zero.
//
// A sum that overflows, or lies where the sigmoid faults, and a neuron with a
// weight that is not finite or a rate that is no such power are left to TNeuron, in neuron
// order: each neuron's results depend on its own weights only, so the fast
// neurons' corrections may wait until TNeuron has taught the others, and
// stop, where one of them fails, at the ones before it.

namespace {

constexpr int Size = FastWholeNet::Size;

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

constexpr std::uint64_t Bit(int k) { return std::uint64_t(1) << k; }

// Makes every weight of -0.0 in column k +0.0.
void ClearNegativeZeros(double *matrix, int k)
{
    for (int i = 0; i < fastkernels::RowSize; ++i) {
        double &w = matrix[i * fastkernels::ColumnStride + k];
        if (SameBits(w, -0.0))
            w = +0.0;
    }
}

} // namespace

void FastWholeNet::Present(const double *inputs, FastWholeInputs &fast)
{
    fastkernels::LitInputs &lit = fast.lit;
    // 2^-j (0 <= j <= 4): no fraction bits, an exponent from -4 to 0.
    constexpr std::uint64_t fraction = (std::uint64_t(1) << 52) - 1;
    constexpr std::uint64_t twoToThe2046 = std::uint64_t(2046) << 52;
    std::uint64_t kept[fastkernels::RowSize / 64];
    fastkernels::NotZeros(inputs, kept);
    std::uint64_t odd = 0;
    int count = 0;
    for (int w = 0; w < fastkernels::RowSize / 64; ++w)
        for (std::uint64_t bits = kept[w]; bits != 0; bits &= bits - 1) {
            const int i = 64 * w + std::countr_zero(bits);
            const std::uint64_t level = std::bit_cast<std::uint64_t>(inputs[i]);
            odd |= (level & fraction) | ((level >> 52) - 1019 > 4);
            lit.rows[count] = std::uint16_t(i);
            lit.shifts[count] = std::uint8_t(1023 - (level >> 52));
            lit.levels[count] = inputs[i];
            // The exponent of 2^j is that of 2^-j reflected about 2^0.
            lit.inverses[count] = std::bit_cast<double>(twoToThe2046 - level);
            lit.halves[count++] = 0.5 * inputs[i];
        }
    lit.count = count;
    fast.usable = odd == 0;
}

void FastWholeNet::Sum(const double *matrix, const FastWholeInputs &inputs, std::uint64_t eligible, Sums &sums)
{
    sums.fast = 0;
    if (!inputs.usable || eligible == 0)
        return;
    fastkernels::ColumnSums(matrix, inputs.lit, sums.sum);
    double x[Size], y[Size];
    int safe = 0;
    for (int k = 0; k < Size; ++k)
        if ((eligible & Bit(k)) && sums.sum[k] >= FastNet::SigmoidSafe && sums.sum[k] <= DBL_MAX) {
            sums.fast |= Bit(k);
            x[safe++] = sums.sum[k];
        }
    FastNet::Sigmoids(x, y, safe);
    for (int k = 0, n = 0; k < Size; ++k)
        if (sums.fast & Bit(k))
            sums.output[k] = y[n++];
}

bool FastWholeNet::RateTakesFastPath(double rate)
{
    // 2^-r is 0.5 * 2^(1-r).
    int exponent = 0;
    return std::frexp(rate, &exponent) == 0.5 && exponent <= 1 && exponent >= 1 - MaxRateShift;
}

FastWholeNet::Corrections FastWholeNet::Plan(const Sums &sums, const double *targets, const double *rates)
{
    Corrections c;
    for (int k = 0; k < Size; ++k) {
        if (!(sums.fast & Bit(k)) || targets[k] == sums.output[k])
            continue;
        // The kernels multiply by 2^-(j+1), the correction's factor at a rate
        // of 1/2; the error scaled by 2 * rate makes up for the rest, exactly.
        const double scale = 2.0 * rates[k];
        const long double error = static_cast<long double>(targets[k]) - sums.output[k];
        const double e = static_cast<double>(error);
        if (static_cast<long double>(e) == error && std::fabs(e) >= 0x1p-1000) {
            c.errors[k] = e * scale;
            c.vector |= Bit(k);
        } else {
            c.extendedErrors[k] = error * scale;
            c.extended |= Bit(k);
        }
    }
    return c;
}

void FastWholeNet::Correct(double *matrix, const FastWholeInputs &inputs, const Corrections &corrections, int stop,
                           bool *negativeZeros, std::uint64_t &taught)
{
    const std::uint64_t below = stop < Size ? Bit(stop) - 1 : ~std::uint64_t(0);
    const std::uint64_t vector = corrections.vector & below;
    const std::uint64_t extended = corrections.extended & below;
    for (std::uint64_t lanes = vector | extended; lanes != 0; lanes &= lanes - 1) {
        const int k = std::countr_zero(lanes);
        const bool positive = (vector & Bit(k)) ? corrections.errors[k] > 0 : corrections.extendedErrors[k] > 0;
        if (positive && negativeZeros[k]) {
            ClearNegativeZeros(matrix, k);
            negativeZeros[k] = false;
        }
    }
    taught = vector | extended;
    if (vector)
        fastkernels::ColumnCorrections(matrix, inputs.lit, corrections.errors, vector);
    for (std::uint64_t lanes = extended; lanes != 0; lanes &= lanes - 1) {
        const int k = std::countr_zero(lanes);
        fastkernels::ColumnCorrectionsExtended(matrix, inputs.lit, k, corrections.extendedErrors[k]);
        // A weight cancelled down to almost nothing may round to -0.0.
        negativeZeros[k] = true;
    }
}

// Any doubt (a neuron that might fault, sums where the bounds on the sigmoid
// are not meant for) leaves the answer to the outputs themselves.
int FastWholeNet::Winner(const double *matrix, const FastWholeInputs &inputs)
{
    if (!inputs.usable)
        return 0;
    const fastkernels::LitInputs &lit = inputs.lit;
    double rough[Size], absSums[Size], low[Size], high[Size];
    fastkernels::ColumnRoughSums(matrix, lit, rough, absSums);
    int index[Size];
    for (int k = 0; k < Size; ++k) {
        if (!FastNet::RoughBounds(rough[k], absSums[k], low[k], high[k]))
            return 0;
        index[k] = k + 1;
    }
    return FastNet::BoundedWinner(index, low, high, Size, {}, [&](const int *places, int count, double *exact) {
        if (count == 0)
            return;
        std::uint64_t lanes = 0;
        for (int j = 0; j < count; ++j)
            lanes |= Bit(places[j]);
        double sums[Size];
        fastkernels::ColumnSums(matrix, lit, sums, lanes);
        for (int j = 0; j < count; ++j)
            exact[j] = sums[places[j]];
    });
}
