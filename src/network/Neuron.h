#pragma once
#include "glyph/GlyphInputs.h"

// One logistic neuron with 1024 inputs. Indexes run from 1 to 1024.
// Arithmetic is done in x87 extended precision and rounded to double where a
// value is stored, so results are fixed to the last bit.
class TNeuron {
public:
    static constexpr int Size = GlyphPixels;

    // Draws the 1024 weights (integers 0 to 9) from the program's generator.
    explicit TNeuron(double rate);
    // Takes weight i (1..1024) from weights[i - 1] and draws nothing.
    TNeuron(double rate, const double *weights);

    // Sets all 1024 inputs to value.
    void SetInputs(double value);
    // Sets input i to values[i - 1] for i = 1 to 1024: the whole-glyph
    // network gives each letter neuron every pixel of the glyph.
    void SetInputs(const double *values);
    // Sets weight index (1..1024) bit for bit.
    void SetWeight(int index, double value);
    // Weight index (1..1024) bit for bit.
    double GetWeight(int index) const;
    // All Size weights, weight 1 first, for reading in bulk.
    const double *WeightArray() const { return Weights; }
    // The same for writing in bulk: the network that owns the neuron keeps
    // other copies of its weights and writes them back here.
    double *WeightArray() { return Weights; }
    // Input index (1..1024) bit for bit.
    double GetInput(int index) const;
    // The learning rate, as given at construction.
    double GetRate() const { return Rate; }
    // Sigmoid of the weighted sum, computed afresh.
    double Output() const;
    // 1 / (1 + e^-x) in extended precision, rounded once.
    static double Sigmoid(double x);
    // One delta-rule step toward target; true when the output differed.
    bool Teach(double target);

private:
    // The order of the members is part of what the window shows: the caption
    // states sizeof(TNeuron).
    double Inputs[Size] = {};
    double Weights[Size] = {};
    double Rate = 0.0;
};
