#pragma once

#include "network/Neuron.h"
#include "network/FastKernels.h"

class TWholeNet;

// What the fast path takes from the inputs presented to a whole-glyph network.
struct FastWholeInputs {
    // Every input is +0.0 or 2^-j with 0 <= j <= 4, as a prepared glyph's
    // grey levels are; the fast path takes no other inputs.
    bool usable = false;
    // The inputs that are not +0.0.
    fastkernels::LitInputs lit;
};

// Teaching and recognition of a whole-glyph network bit for bit as its
// neurons' own TNeuron::Teach and TNeuron::Output do them, in neuron order:
// the same weights, outputs and failures, and the same state left behind by
// a failure. The vector kernels work on the network's weight matrix, lanes
// across neurons, and only on the inputs that are not zero; a neuron whose
// arithmetic the fast path cannot prove free of faults goes through TNeuron
// itself.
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
    // The neurons (bit k for neuron k + 1) that may take the fast path, if
    // their sums allow.
    static std::uint64_t Eligible(const TWholeNet &net);
    // The sums of the eligible neurons and the outputs of those that take the
    // fast path.
    static void Sum(const TWholeNet &net, const double *matrix, Sums &sums);
    // Makes every weight of -0.0 of neuron k + 1 +0.0.
    static void ClearNegativeZeros(TWholeNet &net, double *matrix, int k);
};
