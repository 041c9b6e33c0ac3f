#pragma once

#include "network/FastKernels.h"

#include <cstdint>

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
// a failure. The vector kernels work on the network's weight matrix (see
// fastkernels::ColumnStride), lanes across neurons, and only on the inputs
// that are not zero. The network passes in its matrix, with every column
// current, and the neurons that may take the fast path (bit k for neuron
// k + 1: every weight finite, a rate RateTakesFastPath takes); a neuron whose arithmetic the
// fast path cannot prove free of faults is left to the network, which has
// TNeuron compute it.
class FastWholeNet {
public:
    static constexpr int Size = fastkernels::ColumnLanes;
    // The least rate the fast path takes is 2^-MaxRateShift: with the
    // smallest input 2^-4 and errors of at least 2^-1000 the vector kernels'
    // corrections then stay normal doubles.
    static constexpr int MaxRateShift = 16;
    // True for a rate of 2^-r with 0 <= r <= MaxRateShift, exactly.
    static bool RateTakesFastPath(double rate);

    // Notes what the fast path needs of inputs.
    static void Present(const double *inputs, FastWholeInputs &fast);

    // The sums of the eligible neurons and the outputs of those that take
    // the fast path.
    struct Sums {
        // Neurons whose sums are exact and whose sigmoid cannot fault.
        std::uint64_t fast = 0;
        double sum[Size];
        double output[Size];
    };
    static void Sum(const double *matrix, const FastWholeInputs &inputs, std::uint64_t eligible, Sums &sums);

    // The corrections teaching calls for: for the fast neurons whose output
    // differs from its target, a double error for the vector kernels or an
    // extended one.
    struct Corrections {
        std::uint64_t vector = 0;
        std::uint64_t extended = 0;
        double errors[Size] = {};
        long double extendedErrors[Size];
    };
    // The corrections for targets[k], k < 33, of the fast neurons of sums,
    // neuron k + 1 having the rate rates[k]; the errors are those of a rate
    // of 1/2 that gives the same corrections.
    static Corrections Plan(const Sums &sums, const double *targets, const double *rates);
    // Applies the corrections of the neurons below stop (0..33) to matrix.
    // negativeZeros[k] says whether neuron k + 1 may hold a weight of -0.0,
    // and is kept up to date; taught gets bit k for every neuron corrected.
    static void Correct(double *matrix, const FastWholeInputs &inputs, const Corrections &corrections, int stop,
                        bool *negativeZeros, std::uint64_t &taught);

    // The neuron with the greatest output, the lowest index on a tie, when
    // every neuron is eligible; 0 when only the outputs themselves can tell.
    static int Winner(const double *matrix, const FastWholeInputs &inputs);
};
