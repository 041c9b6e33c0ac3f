#pragma once

#include "network/LetterNetwork.h"
#include "network/WholeNet.h"

#include <QString>

#include <optional>

// The settings a teaching run is started with, beside its passes and samples.
// The defaults are those a run had before they could be set, so a run left
// at them teaches the same network.
struct TRunSettings {
    // The run's seed: the pixel network's start weights and the order a
    // whole-glyph run shuffles its samples in. Without one, the pixel network
    // draws from the generator as it stands, and the whole-glyph network
    // takes the order of seed 1.
    std::optional<quint32> seed;
    // The whole-glyph network's learning rate; the pixel network keeps 1/2.
    double rate = TWholeNet::DefaultRate;
};

// The seed a whole-glyph run shuffles its samples by.
inline quint32 OrderSeed(const TRunSettings &settings) { return settings.seed.value_or(1); }

// "1", "1/2", "1/8", ... for a power of two up to 1; the number as it is for
// any other rate.
QString RateText(double rate);
// Reads "1/N" or a decimal number into rate; false for anything else.
bool ParseRate(const QString &text, double &rate);

// What a run is called beside its curve: the kind, passes, rate (whole-glyph
// kind only), seed and samples, e.g. "буквы целиком, 20 пр., скорость 1/8,
// зерно 1, 1551 обр.".
QString RunName(TNetKind kind, int passes, const TRunSettings &settings, int samples);
