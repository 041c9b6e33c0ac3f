#pragma once

#include "Neuron.h"
#include "network/FastKernels.h"

class TWholeNet;

// What the fast path takes from the inputs presented to a whole-glyph network.
struct FastWholeInputs {
    // Every input is +0.0 or 2^-j with 0 <= j <= 4, as a prepared glyph's
    // grey levels are; the fast path takes no other inputs.
    bool usable = false;
    // The inputs that are not +0.0; padded is their count rounded up to 8.
    fastkernels::PackPlan plan;
    int padded = 0;
    // Each of them, and 0.5 times each, the rate's part of a correction;
    // zeros after the last, and room for packing to write 8 places beyond.
    alignas(64) double levels[TNeuron::Size + 8] = {};
    alignas(64) double halves[TNeuron::Size + 8] = {};
};

// Teaching and recognition of a whole-glyph network bit for bit as its
// neurons' own TNeuron::Teach and TNeuron::Output do them, in neuron order:
// the same weights, outputs and failures, and the same state left behind by
// a failure. Only the inputs that are not zero are summed and corrected; a
// neuron whose arithmetic the fast path cannot prove exact and free of
// faults goes through TNeuron itself.
class FastWholeNet {
public:
    // Notes what the fast path needs of inputs.
    static void Present(const double *inputs, FastWholeInputs &fast);
    // TWholeNet::Teach: neuron k toward targets[k - 1], k = 1 to 33.
    static void Teach(TWholeNet &net, const double *targets);
    // TWholeNet::Outputs.
    static void Outputs(const TWholeNet &net, double *outputs);
    // TWholeNet::Winner, or 0 when only the outputs themselves can tell.
    static int Winner(const TWholeNet &net);

private:
    struct Sums;
    // Whether neuron k + 1 may take the fast path, if its sum allows.
    static bool Eligible(const TWholeNet &net, int k);
    // The sums and outputs of neurons first + 1 to first + count, at most a group.
    static void Sum(const TWholeNet &net, int first, int count, Sums &sums);
    // Teaches neuron k + 1, whose packed weights are weights, with error
    // target - output.
    static void Correct(TWholeNet &net, int k, double *weights, long double error);
};
