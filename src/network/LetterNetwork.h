#pragma once

#include "platform/Bitmap.h"

#include <QString>

#include <memory>

// The two kinds of network the program can hold: the one whose neurons each
// see their own pixel, and the one whose 33 letter neurons see the whole
// (prepared) glyph.
enum class TNetKind { Pixel, Whole };

// "pixel" or "whole", as the command line names a kind.
QString NetKindName(TNetKind kind);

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
    // Teaches glyph as a sample of the first character of answerText.
    virtual void Teach(const TBitmap &glyph, const QString &answerText) = 0;
    // The letter the network reads in glyph.
    virtual QString Recognize(const TBitmap &glyph) = 0;
    // Whether a teaching pass presents its samples in a shuffled order.
    virtual bool ShufflesSamples() const = 0;
    // Writes the network to fileName, replacing the file only once it is
    // whole.
    virtual void Save(const QString &fileName) const = 0;
    // Reads a network file of this kind into this network; false, changing
    // nothing, when fileName names no file. On any failure nothing changes.
    virtual bool Load(const QString &fileName) = 0;
};

// A new, empty network of kind.
std::unique_ptr<TLetterNetwork> MakeNetwork(TNetKind kind);
