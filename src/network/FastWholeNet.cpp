#include "network/FastWholeNet.h"

#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/FastWinner.h"
#include "network/WholeNet.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>

// Why the shortcuts give TNeuron's results to the bit.
//
// With every input +0.0 or 2^-j (0 <= j <= 4) and a rate of 0.5, each step of
// the weighted sum is the step (double)((long double)(x * w) + Sum) that
// ColumnSums takes, x * w being exact in extended precision. The products of
// zero inputs are zeros, and the running sum, starting from +0.0, is never
// -0.0 (the exact sums of products, multiples of 2^-1074 in extended
// precision, round to -0.0 only when they are -0.0 themselves, and +0 + -0 is
// +0): a zero added leaves it as it is. With all weights finite, zero inputs
// can therefore be left out of the sums.
//
// A correction is ((0.5 * input) * error) + weight with an error of at most 1:
// it cannot carry a finite weight out of range. For a zero input it is a zero
// of the error's sign, which changes only a weight of -0.0, and only when the
// error is positive. For the others it is error * 2^-(j+1), an exact double
// when the error is one and not tiny, as it is for every neuron taught 0.0;
// otherwise the corrections are made in extended precision as TNeuron makes
// them. A correction of a double c, not zero, cannot give -0.0: the exact sum
// of c and a weight is a multiple of 2^-1074, and one that is not zero does
// not round to zero.
//
// A sum that overflows, or lies where the sigmoid faults, and a neuron with a
// weight that is not finite or another rate are left to TNeuron, in neuron
// order: each neuron's results depend on its own weights only, so the fast
// neurons' corrections may wait until TNeuron has taught the others, and
// stop, where one of them fails, at the ones before it.

namespace {

constexpr int Size = TWholeNet::Size;
static_assert(Size == fastkernels::ColumnLanes);

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

constexpr std::uint64_t Bit(int k) { return std::uint64_t(1) << k; }

} // namespace

struct FastWholeNet::Sums {
    // Neurons (bit k for neuron k + 1) whose sums are exact and whose sigmoid
    // cannot fault: they take the fast path.
    std::uint64_t fast = 0;
    double sum[Size];
    double output[Size];
};

void FastWholeNet::Present(const double *inputs, FastWholeInputs &fast)
{
    fastkernels::LitInputs &lit = fast.lit;
    // 2^-j (0 <= j <= 4): no fraction bits, an exponent from -4 to 0.
    constexpr std::uint64_t fraction = (std::uint64_t(1) << 52) - 1;
    constexpr std::uint64_t twoToThe2046 = std::uint64_t(2046) << 52;
    std::uint64_t kept[TNeuron::Size / 64];
    fastkernels::NotZeros(inputs, kept);
    std::uint64_t odd = 0;
    int count = 0;
    for (int w = 0; w < TNeuron::Size / 64; ++w)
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

std::uint64_t FastWholeNet::Eligible(const TWholeNet &net)
{
    if (!net.fastInputs_.usable)
        return 0;
    std::uint64_t eligible = 0;
    for (int k = 0; k < Size; ++k)
        if (net.nonFinite_[k] == 0 && SameBits(net.neurons_[k]->GetRate(), 0.5))
            eligible |= Bit(k);
    return eligible;
}

void FastWholeNet::Sum(const TWholeNet &net, const double *matrix, Sums &sums)
{
    const std::uint64_t eligible = Eligible(net);
    sums.fast = 0;
    if (eligible == 0)
        return;
    fastkernels::ColumnSums(matrix, net.fastInputs_.lit, sums.sum);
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

void FastWholeNet::Outputs(const TWholeNet &net, double *outputs)
{
    Sums sums;
    Sum(net, net.Columns(), sums);
    // Neurons left to TNeuron fail, if at all, in order: the others cannot.
    for (int k = 0; k < Size; ++k)
        outputs[k] = (sums.fast & Bit(k)) ? sums.output[k] : net.Presenting(k + 1).Output();
}

void FastWholeNet::Teach(TWholeNet &net, const double *targets)
{
    double *matrix = net.Columns();
    Sums sums;
    Sum(net, matrix, sums);

    // What each fast neuron's correction calls for: a double error for the
    // vector kernels, or an extended one.
    std::uint64_t vector = 0, extended = 0;
    double errors[Size] = {};
    long double extendedErrors[Size];
    for (int k = 0; k < Size; ++k) {
        if (!(sums.fast & Bit(k)) || targets[k] == sums.output[k])
            continue;
        const long double error = static_cast<long double>(targets[k]) - sums.output[k];
        const double e = static_cast<double>(error);
        if (static_cast<long double>(e) == error && std::fabs(e) >= 0x1p-1000) {
            errors[k] = e;
            vector |= Bit(k);
        } else {
            extendedErrors[k] = error;
            extended |= Bit(k);
        }
    }

    // The others in order, up to the first that fails; then the fast ones
    // before it.
    int stop = Size;
    std::exception_ptr failure;
    for (int k = 0; k < Size && !failure; ++k)
        if (!(sums.fast & Bit(k))) {
            // Whatever it leaves behind, a failure included.
            net.negativeZeros_[k] = true;
            try {
                net.Teaching(k + 1).Teach(targets[k]);
            } catch (...) {
                failure = std::current_exception();
                stop = k;
            }
        }
    if (stop < Size) {
        vector &= Bit(stop) - 1;
        extended &= Bit(stop) - 1;
    }

    const fastkernels::LitInputs &lit = net.fastInputs_.lit;
    for (std::uint64_t lanes = vector | extended; lanes != 0; lanes &= lanes - 1) {
        const int k = std::countr_zero(lanes);
        const bool positive = (vector & Bit(k)) ? errors[k] > 0 : extendedErrors[k] > 0;
        if (positive && net.negativeZeros_[k])
            ClearNegativeZeros(net, matrix, k);
        net.neuronStale_[k] = true;
    }
    if (vector)
        fastkernels::ColumnCorrections(matrix, lit, errors, vector);
    for (std::uint64_t lanes = extended; lanes != 0; lanes &= lanes - 1) {
        const int k = std::countr_zero(lanes);
        fastkernels::ColumnCorrectionsExtended(matrix, lit, k, extendedErrors[k]);
        // A weight cancelled down to almost nothing may round to -0.0.
        net.negativeZeros_[k] = true;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void FastWholeNet::ClearNegativeZeros(TWholeNet &net, double *matrix, int k)
{
    for (int i = 0; i < TWholeNet::Inputs; ++i) {
        double &w = matrix[i * fastkernels::ColumnStride + k];
        if (SameBits(w, -0.0))
            w = +0.0;
    }
    net.negativeZeros_[k] = false;
}

// Any doubt (a neuron that might fault, sums where the bounds on the sigmoid
// are not meant for) leaves the answer to the outputs themselves.
int FastWholeNet::Winner(const TWholeNet &net)
{
    if (Eligible(net) != fastkernels::AllLanes)
        return 0;
    const double *matrix = net.Columns();
    const fastkernels::LitInputs &lit = net.fastInputs_.lit;
    double rough[Size], absSums[Size], low[Size], high[Size];
    fastkernels::ColumnRoughSums(matrix, lit, rough, absSums);
    int index[Size];
    for (int k = 0; k < Size; ++k) {
        if (!fastwinner::RoughBounds(rough[k], absSums[k], low[k], high[k]))
            return 0;
        index[k] = k + 1;
    }
    return fastwinner::BoundedWinner(index, low, high, Size, {}, [&](const int *places, int count, double *exact) {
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
