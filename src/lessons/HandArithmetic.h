#pragma once

#include "lessons/Explanation.h"
#include "lessons/TeachingStep.h"

#include <QString>
#include <QStringList>

#include <vector>

// One pixel's arithmetic written out with the network's own numbers put in,
// so that a class can check it on paper: weight × input = product, the sum
// and the sigmoid, or a step's change of weight. Every figure is the stored
// value rounded to the digits printed.
struct THandCalculation {
    // False where there is nothing to work out by hand (no network, the deep
    // network, a place off the maps); heading then says why.
    bool available = false;
    QString heading;
    QStringList lines;
    // The heading and the lines, one a line.
    QString Text() const;
};

// What the hand calculations of the page "Почему эта буква?" are worked from:
// the network's values for the glyph presented last.
struct TWhyArithmetic {
    TNetKind kind = TNetKind::Deep;
    // The winner and the neuron it is set against: letter classes (1..33) for
    // the whole-glyph kind, neurons (1..1024) for the pixel network.
    int winner = 0;
    int runnerUp = 0;
    // The inputs presented: the prepared glyph, or for the pixel network the
    // one value on every input of neuron n at n - 1.
    std::vector<double> inputs;
    // Every weight, neuron by neuron, 1024 a neuron, weight 1 first.
    std::vector<double> weights;
    // Each neuron's sum before the sigmoid, formed as the neuron forms it,
    // and its output as the network gives it.
    std::vector<double> sums;
    std::vector<double> outputs;
};

// The arithmetic of the answer that reasons explain, from state (which gave
// reasons). For the pixel network weights are all its weights (AllWeights)
// and inputs the value on each neuron's inputs; the whole-glyph kind takes
// both from state.
TWhyArithmetic WhyArithmetic(const TReasons &reasons, const TNetworkState &state, std::vector<double> weights = {},
                             std::vector<double> inputs = {});

// Pixel pixel (0..1023) of map map of the page "Почему эта буква?" worked
// out. Whole-glyph kind: weight × input of the winner and of the runner-up,
// their sums and sigmoids, whichever map. Pixel network: map 0 (the glyph)
// gives the neuron of that pixel, maps 1 and 2 (the winner's and the
// runner-up's weights) that neuron with the weight at that place.
THandCalculation WhyCalculation(const TWhyArithmetic &arithmetic, int map, int pixel);

// What a step's hand calculations are worked from, small enough to keep
// beside the page: per neuron its target, output and sum before the step,
// and the weights before and after (the pixel network, whose weights all
// move alike, keeps weight 1 of each neuron).
struct TStepArithmetic {
    TNetKind kind = TNetKind::Deep;
    int letterClass = 0;
    double rate = 0.0;
    std::vector<double> inputs;
    std::vector<double> outputsBefore;
    std::vector<double> sumsBefore;
    std::vector<double> before;
    std::vector<double> after;
};
TStepArithmetic StepArithmetic(const TTeachingStep &step);

// Pixel pixel (0..1023) of map map of the page "Шаг обучения" worked out:
// Δw = rate × (target − output) × input and the weight before and after.
// Whole-glyph kind: map k - 1 is letter k's; the pixel network's one map
// gives the neuron of each pixel.
THandCalculation StepCalculation(const TStepArithmetic &arithmetic, int map, int pixel);

// The line a map's panel shows before a pixel is pointed at.
QString HandCalculationHint();
