#pragma once

#include "platform/Bitmap.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

// The kinds of network the program can hold: the one whose neurons each see
// their own pixel, the one whose 33 letter neurons see the whole (prepared)
// glyph, and the deep one of convolutions and a hidden layer. The numbers are
// those network files store for their kind (the classic file stores none and
// is Pixel).
enum class TNetKind : quint32 { Pixel = 1, Whole = 2, Deep = 3 };

// "pixel", "whole" or "deep", as the command line names a kind.
QString NetKindName(TNetKind kind);
// The kind as the interface names it everywhere, the one short name
// ("нейрон на точку", "нейроны букв": the status bar, the run list, the
// legends, the check window) and the one long name ("Нейрон видит свою
// точку", "Нейроны букв видят весь рисунок": the menu, headings).
QString NetKindShortName(TNetKind kind);
QString NetKindLongName(TNetKind kind);

// What teaching one sample found before it changed the network.
struct TTaught {
    // The letter class (1..33) the network answered, 0 for no letter.
    int answerBefore = 0;
    // The sum of the squared differences between the 33 letter neurons'
    // outputs and their targets.
    double squaredError = 0.0;
    // False when the network's arithmetic could not tell (a weight that is
    // no number); teaching itself then goes on as it would without asking.
    bool known = false;
};

// What the views show of a network, taken as values when asked.
struct TNetworkState {
    TNetKind kind = TNetKind::Pixel;
    bool exists = false;
    // Outputs of letter neurons 1..33 for the inputs presented last; empty
    // when the network's arithmetic fails on them.
    std::vector<double> letterOutputs;
    // Whole-glyph kind: weight i of letter neuron k at (k - 1) * 1024 + i - 1,
    // and the prepared glyph presented last (the deep kind: the glyph as it
    // reads it, given last).
    std::vector<double> letterWeights;
    std::vector<double> inputs;
    // Deep kind: each letter's score before softmax for the inputs presented
    // last, letter k at k - 1; empty when the outputs are.
    std::vector<double> letterScores;
    // Pixel kind: the sum of each neuron's weights, and every neuron's output
    // for the inputs presented last (empty when they fail), 1024 each.
    std::vector<double> weightSums;
    std::vector<double> outputs;
};

// Told how far readying the glyphs of a pass has gone: done of total glyphs.
using TReadyProgress = std::function<void(int done, int total)>;

// A teaching pass as a network is told of it before its first sample: the
// glyph of each of its files, where the pass knows it beforehand, and the
// file each of its visits teaches, in the pass's order.
struct TPassPlan {
    int files = 0;
    // File file's glyph (0 <= file < files), written into scratch when the
    // pass holds it in another form; nullptr when the pass knows it only at
    // its turn. Called only during ReadyPass, from several threads at
    // once, each with a scratch of its own.
    std::function<const TBitmap *(int file, TBitmap &scratch)> glyph;
    // The file of each visit; empty when the order is not known.
    std::span<const int> visits;
};

// The network the window and the command line hold, of either kind. Every
// operation but Create, Exists and Load needs a network that exists, and
// raises "Сеть не создана." otherwise.
class TLetterNetwork {
public:
    virtual ~TLetterNetwork() = default;

    virtual TNetKind Kind() const = 0;
    virtual bool Exists() const = 0;
    // Builds a new network of this kind, replacing any other; gives the
    // caption that states the kind and the real size.
    virtual QString Create() = 0;
    // The caption of Create for the network as it stands.
    virtual QString Caption() const = 0;
    // Drops the network: Exists() is false afterwards.
    virtual void Discard() = 0;
    // Teaches glyph as a sample of the first character of answerText; with
    // taught, also says how the network answered it before (when it says).
    virtual void Teach(const TBitmap &glyph, const QString &answerText, TTaught *taught = nullptr) = 0;
    // The letter the network reads in glyph.
    virtual QString Recognize(const TBitmap &glyph) = 0;
    // What the network holds and last answered, for the views.
    virtual TNetworkState State() = 0;
    // Teaches glyph once, as it is, as a sample of the first character of
    // answerText: no variation of it, and the versions a teaching run teaches
    // next stay as they were.
    virtual void TeachOnce(const TBitmap &glyph, const QString &answerText) = 0;
    // Every weight, neuron by neuron and weight 1 first: 33 × 1024 of them for
    // the whole-glyph kind, 1024 × 1024 for the pixel network; the deep
    // network's parameters layer by layer.
    virtual std::vector<double> AllWeights() const = 0;
    // Puts back, bit for bit, weights that AllWeights gave; anything else is
    // refused before a weight changes.
    virtual void SetAllWeights(const std::vector<double> &weights) = 0;
    // Readies the glyphs of a teaching pass that is about to begin, so that
    // teaching them then costs only the network's arithmetic; progress is
    // told now and then on the caller's thread. What Teach does stays as it
    // is: a visit taught otherwise than planned is only slower. The pixel
    // network has nothing to ready.
    virtual void ReadyPass(const TPassPlan & /*plan*/, const TReadyProgress & /*progress*/) {}
    // The same for glyphs alone, their order not known.
    void ReadyToTeach(const std::vector<const TBitmap *> &glyphs, const TReadyProgress &progress);
    // How a teaching pass presents the samples to this network: 0 in the
    // folders' order, n > 0 each sample n times in a shuffled order.
    virtual int ShuffledVisits() const = 0;
    // Writes the network to fileName, replacing the file only once it is
    // whole.
    virtual void Save(const QString &fileName) const = 0;
    // Reads a network file of this kind into this network; false, changing
    // nothing, when fileName names no file. On any failure nothing changes.
    virtual bool Load(const QString &fileName) = 0;
};

// What taught holds for letter outputs (33 of them) and the letter class of
// the answer, the target being class letterClass.
void NoteTaught(TTaught &taught, const double *letterOutputs, int answerClass, int letterClass);
