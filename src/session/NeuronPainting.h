#pragma once

#include "glyph/GlyphInputs.h"
#include "network/WholeNetwork.h"

#include <QPoint>

#include <vector>

// The two brushes a letter neuron's weights are painted with: orange sets a
// weight for the letter (+strength), blue against it (−strength).
enum class TPaintBrush { For, Against };

// One stroke of a brush over a letter's 32×32 map of weights: every point
// sets the weights of the square of side 2·radius + 1 around it (cut at the
// map's edges) to +strength or −strength.
struct TPaintStroke {
    int letter = 0; // 1..33
    TPaintBrush brush = TPaintBrush::For;
    double strength = 1.0;
    int radius = 0;
    std::vector<QPoint> points;
};

// The most a brush may set a weight to, and its widest radius: beyond them a
// painted neuron's sum would only saturate its sigmoid.
inline constexpr double MaxPaintStrength = 100.0;
inline constexpr int MaxPaintRadius = 3;

// Stroke painted onto weights, the 1024 weights of one letter neuron (weight
// i + 1 at place i = y·32 + x). A stroke of another letter, strength or
// radius out of range, or weights of another count, is refused with its
// message before any weight changes.
void PaintOnto(std::vector<double> &weights, const TPaintStroke &stroke);

// The letters of a whole-glyph network painted by hand. The weights it held
// when painting began, the taught ones, are kept so that they come back bit
// for bit; every change (a stroke, a cleared map, a map started from an
// average glyph) is undone as one, last first.
class TNeuronPainting {
public:
    // Whether painting has changed the network since it began, or since
    // the taught weights came back.
    bool Painting() const { return !taught_.empty(); }
    // The changes that can be undone.
    int Changes() const { return int(undo_.size()); }
    // The weights held when painting began; empty while not painting.
    const std::vector<double> &TaughtWeights() const { return taught_; }

    // The 1024 weights of letter (1..33) in network, which must exist.
    static std::vector<double> LetterWeights(const TWholeNetwork &network, int letter);

    // Paints stroke onto its letter's map of network.
    void Paint(TWholeNetwork &network, const TPaintStroke &stroke);
    // Every weight of letter set to 0.
    void Clear(TWholeNetwork &network, int letter);
    // Letter's weights set to strength × the average glyph's level, pixel by pixel.
    void StartFromAverage(TWholeNetwork &network, int letter, const TGlyphInputs &average, double strength);
    // Takes back the last change; true when the weights are then the taught
    // ones again (nothing is left to undo). Refused when there is nothing to
    // undo.
    bool Undo(TWholeNetwork &network);
    // Puts every taught weight back, bit for bit; nothing is left to undo.
    // Refused when nothing was painted.
    void RestoreTaught(TWholeNetwork &network);
    // Forgets the taught weights and what can be undone: another network took
    // the place of the one painted, or teaching moved its weights on.
    void Forget();

private:
    // Sets letter's weights to weights, keeping the old ones for the undo.
    void replace(TWholeNetwork &network, int letter, const std::vector<double> &weights);
    static void setLetterWeights(TWholeNetwork &network, int letter, const std::vector<double> &weights);

    struct Change {
        int letter;
        std::vector<double> before;
    };
    // The changes kept for the undo, 8 KB each; past them the oldest go, and
    // the taught weights then come back only all at once.
    static constexpr std::size_t MaxChanges = 4096;
    std::vector<double> taught_;
    std::vector<Change> undo_;
    // Whether the oldest changes went: an empty undo is then no proof that
    // the taught weights are back.
    bool dropped_ = false;
};
