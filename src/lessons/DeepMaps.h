#pragma once

#include "lessons/LessonMaps.h"
#include "network/DeepNet.h"

#include <vector>

// What the views window shows inside the deep network: the first layer's
// filters, and for the glyph it was given last what each layer makes of it.
struct TDeepLayerMaps {
    // The eight 3 × 3 filters of the first convolution, under one diverging
    // scale: value (ky, kx) of filter c is its weight on the pixel ky - 1
    // rows and kx - 1 columns from the one it sums for.
    std::vector<TValueMap> filters;
    double filterScale = 1.0;
    // The glyph as the network reads it (32 × 32, 0 to 1).
    TValueMap input;
    // Each convolution's channels after ReLU, before pooling: 8 of 32 × 32,
    // then 16 of 16 × 16, each layer under the greatest value in it, so that
    // its channels compare.
    std::vector<TValueMap> layer1;
    std::vector<TValueMap> layer2;
    // The hidden layer's 64 units after ReLU, unit h at (h % 8, h / 8).
    TValueMap hidden;
};
// The maps of net for activations, which net's Forward filled; no maps
// when net does not exist.
TDeepLayerMaps DeepLayerMaps(const TDeepNet &net, const TDeepNet::Activations &activations);

// An estimate of why the deep network gives its answer: how each pixel moves
// the winner's score (the sum before softmax) against the other letter's.
// Unlike the single layer's products, these do not add up to the margin
// exactly but for a network without biases; they say how the answer leans
// near this glyph, not what made it.
struct TDeepReasons {
    bool known = false;
    // Letter classes (1..33): the greatest output (the first of equals) and
    // the next, or the letter asked for.
    int winner = 0;
    int runnerUp = 0;
    bool runnerUpChosen = false;
    double winnerScore = 0.0, runnerUpScore = 0.0;
    double winnerOutput = 0.0, runnerUpOutput = 0.0;
    // The gradient of winnerScore - runnerUpScore with respect to each of
    // the 1024 inputs, and that gradient times the input.
    std::vector<double> gradient;
    std::vector<double> contributions;
};
// The reasons for activations, which net's Forward filled; against (1..33,
// not the winner) sets the winner against that letter.
TDeepReasons ExplainDeepAnswer(const TDeepNet &net, const TDeepNet::Activations &activations, int against = 0);

// The maps of the page "Почему эта буква?" for the deep network: the input,
// the gradient and gradient × input under one scale, and lines that say what
// they add up to and that they are an estimate.
TWhyMaps DeepWhyMaps(const TDeepReasons &reasons, const std::vector<double> &inputs);
