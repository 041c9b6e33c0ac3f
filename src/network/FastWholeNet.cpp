#include "network/FastWholeNet.h"

#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/WholeNet.h"

#include <algorithm>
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
// the exact kernels take, p being the product; PackRow finds any weight whose
// products might not be exact. Such products are multiples of 2^-1074, so no sum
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
constexpr int Group = 8; // neurons packed, summed and corrected together, while in the nearest cache
// Room for a packed row and the eight places beyond it that packing may write.
constexpr int Stride = TNeuron::Size + 16;

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Packed weights of a group of neurons, for this thread.
double *ThreadScratch()
{
    thread_local std::vector<double> scratch(Group * Stride);
    return scratch.data();
}

} // namespace

struct FastWholeNet::Sums {
    // Whether neuron k + 1 takes the fast path: its sum is exact, its sigmoid
    // cannot fault, and packed[k] holds its weights at the inputs kept.
    bool fast[Size];
    double sum[Size];
    double output[Size];
    double *packed[Size];
};

void FastWholeNet::Present(const double *inputs, FastWholeInputs &fast)
{
    fastkernels::MakePackPlan(inputs, fast.plan, fast.levels);
    const int count = fast.plan.count;
    // 2^-j (0 <= j <= 4): no fraction bits, an exponent from -4 to 0.
    constexpr std::uint64_t fraction = (std::uint64_t(1) << 52) - 1;
    std::uint64_t odd = 0;
    for (int t = 0; t < count; ++t) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(fast.levels[t]);
        odd |= (bits & fraction) | ((bits >> 52) - 1019 > 4);
    }
    fast.usable = odd == 0;
    fast.padded = (count + 7) & ~7;
    for (int t = count; t < fast.padded; ++t)
        fast.levels[t] = 0.0;
    for (int t = 0; t < fast.padded; ++t)
        fast.halves[t] = 0.5 * fast.levels[t];
}

bool FastWholeNet::Eligible(const TWholeNet &net, int k)
{
    return net.fastInputs_.usable && net.nonFinite_[k] == 0 && SameBits(net.neurons_[k]->Rate, 0.5);
}

void FastWholeNet::Sum(const TWholeNet &net, int first, int count, Sums &sums)
{
    const FastWholeInputs &in = net.fastInputs_;
    double *scratch = ThreadScratch();
    const double *rows[Group];
    int which[Group];
    int summed = 0;
    for (int k = first; k < first + count; ++k) {
        sums.fast[k] = false;
        if (!Eligible(net, k))
            continue;
        double *weights = scratch + (k - first) * Stride;
        if (!fastkernels::PackRow(net.neurons_[k]->Weights, in.plan, weights))
            continue;
        for (int t = in.plan.count; t < in.padded; ++t)
            weights[t] = 0.0;
        sums.packed[k] = weights;
        rows[summed] = weights;
        which[summed++] = k;
    }
    double exact[Group], x[Group], y[Group];
    fastkernels::ExactSums(rows, summed, exact, in.padded, in.levels);
    int safe = 0;
    for (int n = 0; n < summed; ++n) {
        const int k = which[n];
        sums.sum[k] = exact[n];
        sums.fast[k] = exact[n] >= FastNet::SigmoidSafe && exact[n] <= DBL_MAX;
        if (sums.fast[k])
            x[safe++] = exact[n];
    }
    FastNet::Sigmoids(x, y, safe);
    for (int k = first, n = 0; k < first + count; ++k)
        if (sums.fast[k])
            sums.output[k] = y[n++];
}

void FastWholeNet::Outputs(const TWholeNet &net, double *outputs)
{
    Sums sums;
    for (int first = 0; first < Size; first += Group) {
        const int count = std::min(Group, Size - first);
        Sum(net, first, count, sums);
        // Neurons left to TNeuron fail, if at all, in order: the others cannot.
        for (int k = first; k < first + count; ++k)
            outputs[k] = sums.fast[k] ? sums.output[k] : net.Presenting(k + 1).Output();
    }
}

void FastWholeNet::Teach(TWholeNet &net, const double *targets)
{
    Sums sums;
    for (int first = 0; first < Size; first += Group) {
        const int count = std::min(Group, Size - first);
        Sum(net, first, count, sums);
        for (int k = first; k < first + count; ++k) {
            if (!sums.fast[k]) {
                // Whatever it leaves behind, a failure included.
                net.negativeZeros_[k] = true;
                net.Presenting(k + 1).Teach(targets[k]);
            } else if (targets[k] != sums.output[k]) {
                Correct(net, k, sums.packed[k], static_cast<long double>(targets[k]) - sums.output[k]);
            }
        }
    }
}

// Rough sums bound every output; only the neurons that might reach the
// greatest output need their exact one, and outputs proven lower can neither
// win nor tie. Any doubt leaves the answer to the outputs themselves.
int FastWholeNet::Winner(const TWholeNet &net)
{
    const FastWholeInputs &in = net.fastInputs_;
    const double *rows[Size];
    for (int k = 0; k < Size; ++k) {
        if (!Eligible(net, k))
            return 0;
        rows[k] = net.neurons_[k]->Weights;
    }
    double rough[Size], absSums[Size], low[Size], high[Size];
    fastkernels::RoughDots(rows, Size, net.inputs_.data(), in.plan, rough, absSums);
    double floor = 0.0;
    for (int k = 0; k < Size; ++k) {
        if (!(absSums[k] <= 1e300))
            return 0;
        const double slack = fastkernels::RoughSlack(absSums[k]);
        low[k] = rough[k] - slack;
        high[k] = rough[k] + slack;
        if (!(low[k] >= FastNet::SigmoidSafe + 1000.0))
            return 0;
        floor = std::max(floor, FastNet::SigmoidBelow(low[k]));
    }
    double *scratch = ThreadScratch();
    int best = 0, summed = 0, which[Group];
    double bestOutput = -1.0, exact[Group], outputs[Group];
    const double *packed[Group];
    const auto consider = [&](int k, double output) {
        if (output > bestOutput || (output == bestOutput && k < best)) {
            bestOutput = output;
            best = k;
        }
    };
    const auto sumPacked = [&] {
        fastkernels::ExactSums(packed, summed, exact, in.padded, in.levels);
        FastNet::Sigmoids(exact, outputs, summed);
        for (int n = 0; n < summed; ++n)
            consider(which[n], outputs[n]);
        summed = 0;
    };
    for (int k = 0; k < Size; ++k) {
        if (FastNet::SigmoidAbove(high[k]) < floor)
            continue;
        if (low[k] >= FastNet::SigmoidOne) {
            consider(k, 1.0);
            continue;
        }
        double *weights = scratch + summed * Stride;
        if (!fastkernels::PackRow(rows[k], in.plan, weights))
            return 0;
        for (int t = in.plan.count; t < in.padded; ++t)
            weights[t] = 0.0;
        packed[summed] = weights;
        which[summed++] = k;
        if (summed == Group)
            sumPacked();
    }
    sumPacked();
    return best + 1;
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
