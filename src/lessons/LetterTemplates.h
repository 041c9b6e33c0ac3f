#pragma once

#include "glyph/GlyphInputs.h"
#include "lessons/NetworkMaps.h"
#include "letters/Alphabet.h"
#include "teaching/Evaluation.h"

#include <QStringList>

#include <array>
#include <vector>

// The average of each letter's glyphs as the whole-glyph network is given
// them (prepared), pixel by pixel: the picture a template of the letter
// would be.
struct TGlyphAverages {
    // averages[k - 1] for letter class k; all 0 where count is 0.
    std::array<TGlyphInputs, LetterCount> averages{};
    std::array<int, LetterCount> counts{};
    // Samples left out as having no ink to prepare.
    int empty = 0;
    int Total() const;
};

// The averages of samples, each prepared without variation.
TGlyphAverages AverageGlyphs(const std::vector<TLabelledGlyph> &samples);
// The averages of the samples a teaching pass over folders teaches. The first
// picture that cannot be read ends it with its message, naming the file.
TGlyphAverages AverageTaughtGlyphs(const QStringList &folders);

// What the sheet "template or difference" shows of one letter: its neuron's
// weights, the average of its glyphs, and their difference, each map under
// its own scale, with how alike the weights and the average are.
struct TTemplateRow {
    TValueMap weights;
    TValueMap average;
    // weights / their greatest magnitude − average / its greatest level:
    // orange where the neuron weighs a pixel more than the template would,
    // blue where the template has ink that the neuron does not count for the
    // letter, which are the strokes the letter shares with others.
    TValueMap difference;
    // The cosine of the angle between weights and average, −1 to 1; NaN when
    // either is all 0 or holds a value that is no number.
    double likeness = 0.0;
    int samples = 0;
};

// Row for letter (1..33), whose neuron has letterWeights (1024).
TTemplateRow TemplateRow(int letter, const std::vector<double> &letterWeights, const TGlyphAverages &averages);
