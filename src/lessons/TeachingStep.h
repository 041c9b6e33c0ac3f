#pragma once

#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"

#include <QString>

#include <vector>

// One step of teaching, taken to be looked at: the glyph taught once, what
// it changed, and what is needed to take it back.
struct TTeachingStep {
    TNetKind kind = TNetKind::Pixel;
    int letterClass = 0; // 1..33
    // The 33 letter outputs for the glyph before the step and after it;
    // empty where the network's arithmetic failed on them.
    std::vector<double> outputsBefore;
    std::vector<double> outputsAfter;
    // Whole-glyph kind: the 33 letter sums before the sigmoid, before the
    // step and after it, which still move where the outputs show 0 or 1 (the
    // deep network: its scores before softmax); empty for the pixel network.
    std::vector<double> sumsBefore;
    std::vector<double> sumsAfter;
    // The neurons the step changed, ascending: letter classes for the
    // whole-glyph kind and the deep network's outputs, neurons 1..1024 for
    // the pixel network.
    std::vector<int> moved;
    // Whole-glyph kind: for each moved letter, weight after - weight before,
    // input by input (1024). Pixel network: one map of 1024, neuron n's mean
    // change of weight at place n - 1 (a neuron's weights all move alike).
    // Deep network: one map of the last layer's changes, letter k's weight
    // from hidden unit h at (k - 1) * 64 + h.
    std::vector<std::vector<double>> changes;
    // Deep network: the greatest change of a weight or bias in each layer,
    // the first convolution first.
    std::vector<double> layerShifts;
    // Every weight before the step, for Undo, and after it, to know that
    // nothing has changed the network since.
    std::vector<double> weightsBefore;
    std::vector<double> weightsAfter;
    // The class's guess, typed before the step (as GuessText keeps it);
    // empty for none.
    QString guess;
    // The single-layer kinds: the inputs the step taught (the prepared
    // glyph; for the pixel network neuron n's input at n - 1), the neurons'
    // learning rate, and for the pixel network every neuron's output before
    // the step (outputsBefore holds only the 33 letters').
    std::vector<double> inputs;
    double rate = 0.0;
    std::vector<double> neuronOutputsBefore;
};

// Teaches glyph once as a sample of the letter answerText begins with, and
// tells what that did. An empty answer, or one that is not one of the 33
// letters, is refused before anything is taught.
TTeachingStep TakeTeachingStep(TLetterNetwork &network, const TBitmap &glyph, const QString &answerText);

// Whether network still holds, bit for bit, the weights step left: only
// then does undoing it take back that step and nothing else.
bool StepIsLastChange(const TLetterNetwork &network, const TTeachingStep &step);

// Puts back every weight as it was before step, bit for bit. Refused,
// changing nothing, when the network has changed since the step (teaching,
// another network) or no longer exists.
void UndoTeachingStep(TLetterNetwork &network, const TTeachingStep &step);
