/*
 * Picks the two neurons to compare from a network's state and works out what each one's score is
 * made of. For the whole-glyph kind the score is split into one product per input, and the two
 * lists are subtracted; for the pixel kind it is a single ink flag times a sum of weights. The
 * state's sizes are checked before anything is indexed, and known is set last, so an early return
 * leaves it false.
 */
#include "lessons/Explanation.h"

#include <cmath>

namespace {

// The places of the greatest and the next greatest of values, the lowest
// place on a tie; false when there are fewer than two or a NaN among them.
bool twoBest(const std::vector<double> &values, int &best, int &next)
{
    if (values.size() < 2)
        return false;
    best = 0;
    for (int i = 0; i < int(values.size()); ++i) {
        // A NaN compares false with everything, so one at place 0 would otherwise stay best
        // unnoticed.
        if (std::isnan(values[i]))
            return false;
        if (values[i] > values[best])
            best = i;
    }
    // next must start away from best, or no other value could exceed it. For {5, 3, 4}, best is 0
    // and next goes from 1 to 2.
    next = best == 0 ? 1 : 0;
    for (int i = 0; i < int(values.size()); ++i)
        if (i != best && values[i] > values[next])
            next = i;
    return true;
}

TNeuronReason letterReason(const TNetworkState &state, int k)
{
    TNeuronReason reason;
    reason.neuron = k + 1;
    reason.output = state.letterOutputs[k];
    const std::size_t inputs = state.inputs.size();
    reason.products.resize(inputs);
    for (std::size_t i = 0; i < inputs; ++i) {
        // The weights lie letter after letter, so with 1024 inputs those of k = 1 start at place
        // 1024.
        reason.products[i] = state.letterWeights[k * inputs + i] * state.inputs[i];
        reason.sum += reason.products[i];
    }
    return reason;
}

TNeuronReason pixelReason(const TNetworkState &state, const TBitmap &glyph, int n)
{
    TNeuronReason reason;
    reason.neuron = n + 1;
    reason.output = state.outputs[n];
    const int width = glyph.Width();
    // At width 32, n = 70 is column 6 of row 2. A neuron whose row lies below the glyph keeps ink
    // false, and so a sum of 0.
    if (width > 0 && n / width < glyph.Height())
        reason.ink = glyph.Pixel(n % width, n / width) != clWhite;
    reason.sum = reason.ink ? state.weightSums[n] : 0.0;
    return reason;
}

} // namespace

TReasons ExplainAnswer(const TNetworkState &state, const TBitmap &glyph, int against)
{
    TReasons reasons;
    reasons.kind = state.kind;
    if (!state.exists)
        return reasons;
    int best = 0, next = 0;
    if (state.kind == TNetKind::Whole) {
        const std::size_t inputs = state.inputs.size();
        if (inputs == 0 || state.letterWeights.size() != state.letterOutputs.size() * inputs
            || !twoBest(state.letterOutputs, best, next))
            return reasons;
        // against counts from 1 and best from 0. A number out of range, or the winner's own, falls
        // back on the next best.
        reasons.runnerUpChosen = against >= 1 && against <= int(state.letterOutputs.size()) && against - 1 != best;
        if (reasons.runnerUpChosen)
            next = against - 1;
        reasons.winner = letterReason(state, best);
        reasons.runnerUp = letterReason(state, next);
        reasons.difference.resize(inputs);
        for (std::size_t i = 0; i < inputs; ++i)
            reasons.difference[i] = reasons.winner.products[i] - reasons.runnerUp.products[i];
    } else {
        if (state.weightSums.size() != state.outputs.size() || !twoBest(state.outputs, best, next))
            return reasons;
        reasons.runnerUpChosen = against >= 1 && against <= int(state.outputs.size()) && against - 1 != best;
        if (reasons.runnerUpChosen)
            next = against - 1;
        reasons.winner = pixelReason(state, glyph, best);
        reasons.runnerUp = pixelReason(state, glyph, next);
    }
    reasons.known = true;
    return reasons;
}
