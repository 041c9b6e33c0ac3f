#pragma once

#include "letters/Alphabet.h"
#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"
#include "teaching/SampleTeaching.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <vector>

// A sample a teaching run takes: its path, its letter class (1..33) and its
// glyph.
struct TSurveyedSample {
    QString path;
    int letterClass = 0;
    TBitmap glyph;
};

// Why a file of a sample folder is not taught, or would end a teaching run.
enum class TNotTaughtReason {
    Folder,     // a folder: samples are not looked for inside it
    NotBmp,     // no "bmp" in its name
    NoLetter,   // its name does not begin with one of the 33 letters
    Unreadable, // the picture loader refuses it, or it is no bitmap
    WrongSize,  // a bitmap, but not of the glyph's 32×32 pixels
    NoInk,      // a bitmap of white only
};

struct TNotTaught {
    QString path;
    TNotTaughtReason reason;
    // The loader's message for an unreadable file, the size for a wrong one.
    QString detail;
};

// What the sample folders a teaching run takes hold.
struct TSampleSurvey {
    // The glyphs taught, in the order of their paths.
    std::vector<TSurveyedSample> samples;
    // Samples of letter class k at k - 1.
    std::array<int, LetterCount> countOf{};
    // Groups of samples with the same pixels, each group's samples in order
    // (indexes into samples), the groups in the order of their first.
    std::vector<std::vector<int>> duplicates;
    // The files left out and the samples a run could not teach, in the
    // order of their paths.
    QList<TNotTaught> notTaught;
};

// Lists the samples of folders (each ending with "/") as a teaching run
// takes them by the letter rule, each folder's own and not its subfolders',
// loaded by the run's own loader; a folder that cannot be listed holds none.
TSampleSurvey SurveySamples(const QStringList &folders);

// A sample as the network reads it.
struct TDoubtfulSample {
    int sample = 0;         // index into the survey's samples
    int answerClass = 0;    // 1..33, or 0 for an answer that is no letter
    double ownOutput = 0.0; // the output of the neuron of its own letter
    // ownOutput less the greatest output of another letter: below zero when
    // the sample is read as another letter.
    double margin = 0.0;
};

// The count samples whose own letter's neuron answers lowest against the
// other letters' (the least margin), the least first, ties in the samples'
// order: the ones the network gets most wrong, and the likeliest to be
// mislabelled. Reads without teaching; the network's outputs then belong to
// the last sample read. A sample whose outputs the network cannot compute is
// left out. A stop request, looked at before each sample, ends the reading
// with the samples read so far.
std::vector<TDoubtfulSample> DoubtfulSamples(TLetterNetwork &network, const TSampleSurvey &survey, int count,
                                             const std::atomic<bool> *stop = nullptr);

// The letters with few samples: none, or fewer than half as many as the
// letter in the middle of those that have any.
std::array<bool, LetterCount> FewSamples(const std::array<int, LetterCount> &countOf);
