#pragma once

#include "letters/Alphabet.h"
#include "glyph/Distortions.h"
#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"
#include "teaching/Evaluation.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

// How a network read the glyphs spoilt at one strength.
struct TRobustnessPoint {
    int strength = 0;
    int right = 0;
    int total = 0;
    // Per letter class k, at k - 1: glyphs read right, and glyphs tried.
    std::array<int, LetterCount> rightOf{};
    std::array<int, LetterCount> totalOf{};
    // The share read right, 0 to 1; 0 when nothing was tried.
    double Accuracy() const { return total == 0 ? 0.0 : double(right) / total; }
};

// One distortion tried over its strengths, in the order asked.
struct TRobustness {
    TDistortion kind = TDistortion::Noise;
    quint32 seed = 0;
    std::vector<TRobustnessPoint> points;
    // True when a stop request ended the try before its last strength; the
    // points hold the strengths finished.
    bool stopped = false;
    // The class's guess, typed before the try (as GuessText keeps it);
    // empty for none.
    QString guess;
};

// Told after each glyph read: how many of all have been.
using TRobustnessProgress = std::function<void(int done, int total)>;

// Reads every glyph spoilt by kind at each strength, without teaching. Glyph
// number n (from 0) is spoilt with a seed drawn from seed and n alone, the
// same at every strength, so that a glyph moves and turns the same way at
// each, and the pixels noise flips at one strength are among those it flips
// at a greater one. A glyph spoilt to no ink at all counts as read wrong,
// without asking the network; a sample that has no ink of its own (an empty
// file's empty bitmap among them) is read as the network reads it, which the
// pixel network answers and the whole-glyph network refuses. A stop request
// is looked at before each strength but the first, so that a stopped try has
// read at least one. The first failure of the network ends the try; reading,
// when given, then holds the path of the glyph it failed on.
TRobustness TryDistortion(TLetterNetwork &network, const std::vector<TLabelledGlyph> &glyphs, TDistortion kind,
                          const std::vector<int> &strengths, quint32 seed, const TRobustnessProgress &progress = {},
                          const std::atomic<bool> *stop = nullptr, QString *reading = nullptr);

// The seed glyph number n is spoilt with.
quint32 GlyphDistortionSeed(quint32 seed, int n);

// Strengths typed as whole numbers from -1000 to 1000 between spaces, commas
// or semicolons, in the order typed; raises the robustness window's message
// for anything else or for none.
std::vector<int> ParseStrengths(const QString &text);

// The distortion's name as the robustness window and its plots show it.
QString DistortionTitle(TDistortion kind);
