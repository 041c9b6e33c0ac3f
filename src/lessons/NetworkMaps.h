#pragma once

#include "network/LetterNetwork.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// A sum before the sigmoid as the views print it: signed, two decimals.
QString SumText(double sum);
// An output as the views print it: a percentage with one decimal.
QString OutputText(double output);

// The colour of value on a diverging scale from -scale (blue) through 0
// (white) to +scale (orange), whose ends stay apart for the common kinds of
// colour blindness; values beyond the scale take its end colours, a value
// that is no number shows grey.
QRgb DivergingColour(double value, double scale);
// The colour of value on a sequential scale from 0 (white) to 1 (black).
QRgb InkColour(double value);
// The greatest magnitude among values, so that a diverging map is symmetric
// about 0; 1 when there is none (every value 0 or no number).
double SymmetricScale(const double *values, std::size_t count);

// One map of a network view, 32 by 32 unless it shows a deep network's
// filter or layer: value n lies at (n % width, n / width), as pixel n + 1
// feeds neuron n + 1.
struct TValueMap {
    static constexpr int Side = 32;
    QString title;
    std::vector<double> values;
    int width = Side;
    int height = Side;
    // Diverging maps run from -scale to +scale; the others from 0 (white) to
    // scale (black).
    bool diverging = true;
    double scale = 1.0;
    bool outlined = false;
    // Pixel (x, y) of the image shows value y * width + x.
    QImage Image() const;
};

// How the whole-glyph kind's letter maps are scaled: all under the greatest
// weight of any letter, which lets letters be compared, or each under its own
// greatest weight, which shows the pattern of a letter whose weights are all
// small.
enum class TMapScale { Shared, PerLetter };

// What a network view shows of state, computed once per refresh.
struct TNetworkMaps {
    // Whole-glyph kind: the 33 letter neurons' weights under the scale that
    // letterScale says, the winner's outlined, then the prepared glyph. Pixel
    // kind: the neurons' weight sums, then their outputs.
    std::vector<TValueMap> maps;
    // The shared scale of the diverging maps; the legend gives it when every
    // diverging map is under it.
    double scale = 1.0;
    TMapScale letterScale = TMapScale::Shared;
    // Pixel kind: the neuron (1..1024) with the greatest output, 0 when none.
    int winnerNeuron = 0;
};
TNetworkMaps NetworkMaps(const TNetworkState &state, TMapScale letterScale = TMapScale::Shared);
// Puts the whole-glyph kind's letter maps under letterScale; the pixel kind's
// maps have one diverging map and keep the shared scale.
void SetLetterScale(TNetworkMaps &maps, TMapScale letterScale);

// The letter classes (1..33) with their outputs, the greatest first and the
// lower class first on a tie; outputs that are no number come last.
std::vector<std::pair<int, double>> RankedOutputs(const std::vector<double> &letterOutputs);

// Whole-glyph kind: each letter neuron's sum of inputs times weights, before
// the sigmoid, summed as the neuron sums them; deep kind: each letter's score
// before softmax; empty for the pixel kind or without outputs.
std::vector<double> LetterSums(const TNetworkState &state);
