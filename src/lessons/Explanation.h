#pragma once

#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"

#include <vector>

// Why a neuron's output is what it is: a single layer's score is the sum over
// its inputs of weight × input, so these products are the whole reason.
struct TNeuronReason {
    // The letter class (1..33) of a letter neuron; for the pixel network the
    // neuron (1..1024), whose pixel is neuron - 1 in reading order.
    int neuron = 0;
    // The sum of the products (for the pixel network, its input times the
    // sum of its weights), and the output as the network gives it.
    double sum = 0.0;
    double output = 0.0;
    // Weight i × input i, 1024 of them; empty for the pixel network, whose
    // neuron feeds its one pixel to every weight.
    std::vector<double> products;
    // For the pixel network: whether the neuron's pixel is ink.
    bool ink = false;
};

// The two best neurons for the glyph presented last, and what tells them
// apart.
struct TReasons {
    TNetKind kind = TNetKind::Pixel;
    // False when there is no network, or its outputs could not be formed.
    bool known = false;
    // The neuron with the greatest output (the lowest on a tie, as the
    // network's answer), and the next one.
    TNeuronReason winner;
    TNeuronReason runnerUp;
    // Whether runnerUp is the neuron asked for rather than the next best.
    bool runnerUpChosen = false;
    // winner.products - runnerUp.products, input by input; its sum is
    // winner.sum - runnerUp.sum, the margin before the sigmoid.
    std::vector<double> difference;
};

// The reasons in state, as the network's State gives it after a glyph was
// presented; the pixel network's inputs are read from glyph, the glyph it was
// given (any colour but white is ink). With against (a neuron, 1..) other
// than the winner, the winner is set against that neuron instead of the
// next best.
TReasons ExplainAnswer(const TNetworkState &state, const TBitmap &glyph, int against = 0);
