#pragma once

#include "lessons/Explanation.h"
#include "lessons/NetworkMaps.h"
#include "lessons/TeachingStep.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// The numbers of map in words, for its tooltip and accessible description:
// its title, the sum of its values (when withSum), the greatest and least
// value and where they lie, and how many values are above and below 0.
QString MapDescription(const TValueMap &map, bool withSum);

// What the page "Почему эта буква?" shows, taken from reasons.
struct TWhyMaps {
    // Whole-glyph kind: the prepared glyph, then weight × input of the
    // winner, of the runner-up, and their difference, these three under one
    // scale. Pixel network: the glyph with the two neurons' pixels marked,
    // then each one's weights under one scale.
    std::vector<TValueMap> maps;
    double scale = 1.0;
    // Pixel network: the winner's and runner-up's pixels (0..1023), -1 for none.
    int winnerPixel = -1;
    int runnerUpPixel = -1;
    // The answer, the sums the maps add up to and the outputs they give,
    // one a line; for the pixel network also why its answer hardly depends
    // on the glyph.
    QStringList lines;
};

// The maps of reasons; inputs are the network's inputs (the prepared glyph,
// or the glyph's pixels as 0 and 1 for the pixel network); winnerWeights and
// runnerUpWeights the two neurons' weights, used for the pixel network.
TWhyMaps WhyMaps(const TReasons &reasons, const std::vector<double> &inputs,
                 const std::vector<double> &winnerWeights = {}, const std::vector<double> &runnerUpWeights = {});

// The sentence that says why the pixel network gives nearly every glyph the
// same answer.
QString PixelAnswerSentence();

// What the page "Шаг обучения" shows of step: each moved letter's change of
// weights (the pixel network: one map of its neurons' changes), all under one
// scale, and lines saying what changed.
struct TStepMaps {
    std::vector<TValueMap> maps;
    double scale = 1.0;
    QStringList lines;
};
TStepMaps StepMaps(const TTeachingStep &step);

// The 1024 pixels of glyph as the pixel network sees them: 1 for ink, 0 for white.
std::vector<double> GlyphInk(const TBitmap &glyph);
