#include "network/FastWholeNet.h"

#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/WholeNet.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

// Why the shortcuts give TNeuron's results to the bit.
//
// With every input +0.0 or 2^-j (0 <= j <= 4) and a rate of 0.5, a product
// input * weight that is not subnormal is the exact double w * 2^-j, so each
// step of the weighted sum is the step (double)((long double)p + Sum) that
// the exact kernels take, p being the product; PackProducts finds any product
// that might not be exact. Such products are multiples of 2^-1074, so no sum
// of them rounds to -0.0 and the running sum, starting from +0.0, is never
// -0.0: adding the product of a zero input, a zero, leaves it as it is. With
// all weights finite, zero inputs can therefore be left out of the sums.
//
// A correction is ((0.5 * input) * error) + weight with an error of at most 1:
// it cannot carry a finite weight out of range. For a zero input it is a zero
// of the error's sign, which changes only a weight of -0.0, and only when the
// error is positive. For the others it is error * 2^-(j+1), an exact double
// when the error is one and not tiny, as it is for every neuron taught 0.0;
// otherwise the corrections are made in extended precision as TNeuron makes
// them.
//
// A sum that overflows, or lies where the sigmoid faults, and a neuron with a
// weight that is not finite or another rate are left to TNeuron, in neuron
// order: each neuron's results depend on its own weights only.

namespace {

constexpr int Size = TWholeNet::Size;
constexpr double SigmoidSafe = -11356.0; // e^-x stays within the extended range from here up
// Room for a packed row and the eight places beyond it that packing may write.
constexpr int Stride = TNeuron::Size + 16;

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool IsLevel(double v)
{
    for (double level : {1.0, 0.5, 0.25, 0.125, 0.0625})
        if (SameBits(v, level))
            return true;
    return false;
}

// Each neuron's packed weights and products, for this thread.
struct Scratch {
    std::vector<double> weights = std::vector<double>(Size * Stride);
    std::vector<double> products = std::vector<double>(Size * Stride);
};

Scratch &ThreadScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

} // namespace

struct FastWholeNet::Sums {
    // Whether neuron k + 1 takes the fast path: its sum is exact, its sigmoid
    // cannot fault, and packed[k] holds its weights at the inputs kept.
    bool fast[Size];
    double sum[Size];
    double *packed[Size];
};

void FastWholeNet::Present(const double *inputs, FastWholeInputs &fast)
{
    fast.usable = true;
    for (int i = 0; i < TNeuron::Size && fast.usable; ++i)
        fast.usable = SameBits(inputs[i], +0.0) || IsLevel(inputs[i]);
    if (!fast.usable)
        return;
    fastkernels::MakePackPlan(inputs, fast.plan);
    const int count = fast.plan.count;
    fast.padded = (count + 7) & ~7;
    for (int t = 0; t < fast.padded; ++t)
        fast.halves[t] = t < count ? 0.5 * inputs[fast.plan.index[t]] : 0.0;
}

void FastWholeNet::Sum(const TWholeNet &net, Sums &sums)
{
    const FastWholeInputs &in = net.fastInputs_;
    Scratch &scratch = ThreadScratch();
    const double *rows[Size];
    int which[Size];
    int count = 0;
    for (int k = 0; k < Size; ++k) {
        sums.fast[k] = false;
        const TNeuron &neuron = *net.neurons_[k];
        if (net.nonFinite_[k] != 0 || !SameBits(neuron.Rate, 0.5))
            continue;
        double *weights = &scratch.weights[k * Stride];
        double *products = &scratch.products[k * Stride];
        if (!fastkernels::PackProducts(neuron.Weights, net.inputs_.data(), in.plan, weights, products))
            continue;
        for (int t = in.plan.count; t < in.padded; ++t)
            weights[t] = products[t] = 0.0;
        sums.packed[k] = weights;
        rows[count] = products;
        which[count++] = k;
    }
    double exact[Size];
    fastkernels::ExactSums(rows, count, exact, in.padded);
    for (int n = 0; n < count; ++n) {
        const int k = which[n];
        sums.sum[k] = exact[n];
        sums.fast[k] = exact[n] >= SigmoidSafe && exact[n] <= DBL_MAX;
    }
}

void FastWholeNet::Outputs(const TWholeNet &net, double *outputs)
{
    if (!net.fastInputs_.usable) {
        for (int k = 1; k <= Size; ++k)
            outputs[k - 1] = net.Presenting(k).Output();
        return;
    }
    Sums sums;
    Sum(net, sums);
    double x[Size], y[Size];
    int count = 0;
    for (int k = 0; k < Size; ++k)
        if (sums.fast[k])
            x[count++] = sums.sum[k];
    FastNet::Sigmoids(x, y, count);
    // The neurons left to TNeuron in order: the first of them to fail fails
    // first, as the others cannot fail.
    for (int k = 0, n = 0; k < Size; ++k)
        outputs[k] = sums.fast[k] ? y[n++] : net.Presenting(k + 1).Output();
}

void FastWholeNet::Teach(TWholeNet &net, const double *targets)
{
    Sums sums;
    if (net.fastInputs_.usable)
        Sum(net, sums);
    else
        std::fill(std::begin(sums.fast), std::end(sums.fast), false);
    double x[Size], y[Size];
    int count = 0;
    for (int k = 0; k < Size; ++k)
        if (sums.fast[k])
            x[count++] = sums.sum[k];
    FastNet::Sigmoids(x, y, count);
    for (int k = 0, n = 0; k < Size; ++k) {
        if (!sums.fast[k]) {
            // Whatever it leaves behind, a failure included.
            net.negativeZeros_[k] = true;
            net.Presenting(k + 1).Teach(targets[k]);
            continue;
        }
        const double out = y[n++];
        if (targets[k] == out)
            continue;
        Correct(net, k, sums.packed[k], static_cast<long double>(targets[k]) - out);
    }
}

void FastWholeNet::Correct(TWholeNet &net, int k, double *weights, long double error)
{
    const FastWholeInputs &in = net.fastInputs_;
    TNeuron &neuron = *net.neurons_[k];
    if (error > 0 && net.negativeZeros_[k]) {
        fastkernels::ClearNegativeZeros(neuron.Weights);
        net.negativeZeros_[k] = false;
    }
    const double e = static_cast<double>(error);
    if (static_cast<long double>(e) == error && std::fabs(e) >= 0x1p-1000) {
        fastkernels::AddScaledToRow(weights, in.halves, e, in.padded);
    } else {
        for (int t = 0; t < in.plan.count; ++t)
            weights[t] = static_cast<double>(static_cast<long double>(in.halves[t]) * error + weights[t]);
        // A weight cancelled down to almost nothing may round to -0.0.
        net.negativeZeros_[k] = true;
    }
    fastkernels::UnpackRow(weights, in.plan, neuron.Weights);
}
