#pragma once

// The winner by bounds, shared by the fast paths of both networks: rough sums
// bound every output, and only the neurons that might reach the greatest
// output need their exact sum. An output proven lower can neither win nor tie,
// so passing its neuron over changes no answer.

#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/Neuron.h"

#include <algorithm>
#include <cmath>

namespace fastwinner {

// A neuron beside the bounded ones whose sum and output are known exactly, as
// the pixel network's white neurons are; index 0 for none.
struct Rival {
    int index = 0;
    double sum = -HUGE_VAL;
    double output = -1.0;
};

// Bounds on the exact sum of a row from its rough sum and the sum of its
// magnitudes; false when a weight may not be finite.
inline bool RoughBounds(double sum, double absSum, double &low, double &high)
{
    if (!(absSum <= 1e300))
        return false;
    const double slack = fastkernels::RoughSlack(absSum);
    low = sum - slack;
    high = sum + slack;
    return true;
}

// The neuron with the greatest output among rival and the neurons index[k],
// ascending, whose sums lie within [low[k], high[k]] for k < count (at most
// TNeuron::Size); the lowest index on a tie, as comparing every output in
// ascending order gives it. exactSums(places, n, sums) gives sums[j], the
// exact sum of neuron index[places[j]], for the n places asked for. 0 when a
// bound lies where FastNet's bounds on the sigmoid are not meant for, and
// only the outputs themselves can tell.
template <typename ExactSums>
int BoundedWinner(const int *index, const double *low, const double *high, int count, const Rival &rival,
                  ExactSums exactSums)
{
    double greatestLow = -HUGE_VAL;
    for (int k = 0; k < count; ++k) {
        if (!(low[k] >= FastNet::SigmoidSafe + 1000.0))
            return 0;
        greatestLow = std::max(greatestLow, low[k]);
    }
    double floor = rival.output;
    if (count > 0)
        floor = std::max(floor, FastNet::SigmoidBelow(greatestLow));
    // Some neuron's sum is at least `reach`, so the greatest output is at
    // least about s(reach) for the logistic s. A sum two below m = min(reach,
    // 0) gives less than 2e^-2 s(m), as s(x)/s(m) = (1 + e^-m)/(1 + e^-x) and
    // e^-m >= 1: far below, whatever the last bits of either output, for an
    // m from which s is a normal double.
    const double reach = rival.index != 0 ? std::max(greatestLow, rival.sum) : greatestLow;
    const double farBelow = std::min(reach, 0.0) >= -600.0 ? std::min(reach, 0.0) - 2.0 : -HUGE_VAL;

    int best = rival.index;
    double bestOutput = rival.output;
    const auto consider = [&](int i, double output) {
        if (output > bestOutput || (output == bestOutput && i < best)) {
            bestOutput = output;
            best = i;
        }
    };
    int places[TNeuron::Size];
    int placeCount = 0;
    for (int k = 0; k < count; ++k) {
        if (high[k] <= farBelow || FastNet::SigmoidAbove(high[k]) < floor)
            continue;
        if (low[k] >= FastNet::SigmoidOne)
            consider(index[k], 1.0);
        else
            places[placeCount++] = k;
    }
    double sums[TNeuron::Size];
    exactSums(places, placeCount, sums);
    for (int j = 0; j < placeCount; ++j)
        consider(index[places[j]], FastNet::Sigmoid(sums[j]));
    return best;
}

} // namespace fastwinner
