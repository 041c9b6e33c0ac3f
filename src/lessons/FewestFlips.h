#pragma once

#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What a glyph made a network say: the neuron that won (the letter class for
// a letter neuron; the pixel network's winner may be any of its 1024), and a
// score per neuron, greater for a stronger vote, that says how near another
// neuron came. The answer is the network's own; the scores only rank glyphs
// that do not yet give the answer sought.
struct TFlipReading {
    int answer = 0;
    std::vector<double> scores;
    // When asked for, the same scores of a rougher view of the glyph, which
    // moves with nearly every pixel where the network's own view stays put
    // (the whole-glyph kind: its ink boxed and scaled, before the strokes
    // are thinned); empty when the reader has none.
    std::vector<double> nearScores;
};

// Reads glyphs exactly as one network does, on one thread at a time.
class TGlyphReader {
public:
    virtual ~TGlyphReader() = default;
    // Fills reading for glyph; raises the network's message when it cannot
    // read it (an empty glyph, weights that are no numbers).
    virtual void Read(const TBitmap &glyph, TFlipReading &reading) = 0;
    // Read, with nearScores too.
    virtual void ReadNear(const TBitmap &glyph, TFlipReading &reading)
    {
        Read(glyph, reading);
        reading.nearScores.clear();
    }
    // For each pixel of glyph, how much its flip would lean the answer
    // from rival toward target, roughly: it only orders flips whose
    // readings tie, as those that preparation hides from the network do.
    // None by default.
    virtual void Leanings(const TBitmap &glyph, int target, int rival, std::vector<double> &leanings)
    {
        leanings.assign(std::size_t(glyph.Width()) * std::size_t(glyph.Height()), 0.0);
        (void)target;
        (void)rival;
    }
};

// Makes one more reader, each of its own; called on one thread at a time.
using TReaderMaker = std::function<std::unique_ptr<TGlyphReader>()>;

// Readers of copies of network, which must exist: a copy is taken now, on
// the caller's thread, and each reader is a copy of that, sharing nothing
// with network. The single-layer kinds only; the deep kind raises its
// message.
TReaderMaker ReadersOf(const TLetterNetwork &network);

// How far a search may go. Readings are the work: one glyph read by the
// network, preparation included.
struct TFlipLimits {
    std::int64_t readings = 2'000'000;
    std::chrono::milliseconds time{20000};
    // The most pixels a set may have.
    int largest = 24;
    // Sets kept at each size while growing them one pixel at a time.
    int beam = 4;
    // Readers working at once; 0 for the processors there are, at most 8.
    int threads = 0;
};

// What a search found. Pixel n is (n % width, n / width) of the glyph.
struct TFewestFlips {
    int target = 0;
    int answerBefore = 0;
    // Whether flipping pixels (ink to white, white to black) makes the
    // network answer target; an answer already target needs none.
    bool found = false;
    std::vector<int> pixels;
    // Of pixels, how many were white and become ink.
    int inked = 0;
    int answerAfter = 0;
    // Every set of up to this many pixels was read, and none gives target:
    // a set found of one pixel more is the least there is.
    int noneUpTo = 0;
    std::int64_t readings = 0;
    // The readings or the time ran out, or a stop was asked for, before the
    // search was done.
    bool outOfWork = false;
    bool stopped = false;

    bool Least() const { return found && int(pixels.size()) <= noneUpTo + 1; }
};

// Told now and then how many readings were made, of at most limit.
using TFlipProgress = std::function<void(std::int64_t readings, std::int64_t limit)>;

// A small set of glyph's pixels whose flip makes the network behind readers
// answer target (a letter class, 1..33). Every set is judged by reading the
// flipped glyph afresh, so what preparation does to it (box, scale, stray
// ink) counts as it does when the glyph is recognised. All single pixels are
// read first; then sets grow by the pixel that brings target nearest, a few
// sets at a time; a set found loses every pixel it does not need; then every
// set smaller than it is read while the limits allow, which proves it the
// least or finds a smaller one. Raises the network's message when it cannot
// read glyph itself.
TFewestFlips FindFewestFlips(const TBitmap &glyph, int target, const TReaderMaker &readers, const TFlipLimits &limits,
                             const std::atomic<bool> *stop = nullptr, const TFlipProgress &progress = {});

// glyph with pixels flipped: ink becomes white, white becomes black.
TBitmap FlipPixels(const TBitmap &glyph, const std::vector<int> &pixels);

// What the search found, in sentences for the page: the pixels to flip and
// what the network then answers, whether the set is the least, or why none
// was found.
QString FewestFlipsText(const TFewestFlips &flips);
