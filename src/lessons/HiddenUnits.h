#pragma once

#include "network/DeepNet.h"
#include "teaching/Evaluation.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class TDeepNetwork;

// What each of the deep network's 64 hidden units responds to, read off
// glyphs the class knows: the glyphs among those looked at that give the unit
// its greatest outputs (after ReLU), and the letters whose scores it raises
// most, its greatest weights to the outputs. The glyphs are a fact about
// these glyphs only, not the unit's ideal input: another glyph may excite it
// more; and a weight says how much a unit's output raises a letter's score
// before softmax, with the other units left as they are.
struct THiddenExample {
    // Among the glyphs looked at, from 0.
    int sample = 0;
    // The unit's output for it, always above 0.
    double response = 0.0;
};

struct THiddenLetter {
    int letterClass = 0; // 1..33
    double weight = 0.0;
};

struct THiddenUnit {
    // The glyphs that excite the unit most, at most the number asked for,
    // the strongest first, equal outputs in the order of the glyphs; only
    // outputs above 0, so a unit that never fires has none.
    std::vector<THiddenExample> strongest;
    // The glyphs it gives an output above 0.
    int fired = 0;
    // Its output's mean over all the glyphs looked at.
    double meanResponse = 0.0;
    // Its positive weights to the outputs, the greatest first (equal
    // weights by letter), at most the number of letters asked for.
    std::vector<THiddenLetter> raises;
    // The letter it holds back most: its most negative weight; letterClass
    // 0 when no weight is below 0.
    THiddenLetter lowers;
};

struct THiddenUnits {
    // One for each hidden unit, unit h at h; empty without a network.
    std::vector<THiddenUnit> units;
    // The glyphs looked at, as many as were read.
    int looked = 0;
    // Each glyph looked at: its letter class and its path, when known.
    std::vector<int> letters;
    std::vector<QString> paths;
    // The inputs the network was given of the glyphs that are among some
    // unit's strongest, by sample; other samples' are left empty.
    std::vector<std::vector<float>> inputs;
    // A stop request ended the search; what was looked at by then is kept.
    bool stopped = false;
    // Units that fire on no glyph looked at.
    int Silent() const;
};

// Told after each glyph read: how many of all have been.
using THiddenUnitsProgress = std::function<void(int done, int total)>;

// Hidden units' strongest inputs among inputs (as TDeepNet takes them; letter
// class of each in letters, which may be empty), at most top glyphs and
// topLetters letters each. A stop request is looked at before each glyph.
THiddenUnits FindHiddenUnits(const TDeepNet &net, const std::vector<TDeepNet::TInputs> &inputs,
                             const std::vector<int> &letters, int top, int topLetters,
                             const THiddenUnitsProgress &progress = {}, const std::atomic<bool> *stop = nullptr);

// The same for glyphs, each given to network as it reads it; a glyph the
// network refuses (of more pixels than it has inputs) is passed over, and the
// samples are numbered among those read. Paths are kept.
THiddenUnits FindHiddenUnits(const TDeepNetwork &network, const std::vector<TLabelledGlyph> &glyphs, int top,
                             int topLetters, const THiddenUnitsProgress &progress = {},
                             const std::atomic<bool> *stop = nullptr);

// Letters a unit raises, in words: "Д +0,41, Л +0,30", each letter joined to
// its weight by a no-break space; empty without any.
QString RaisedLettersText(const THiddenUnit &unit);
