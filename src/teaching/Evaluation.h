#pragma once

#include "letters/Alphabet.h"
#include "network/LetterNetwork.h"
#include "platform/Bitmap.h"
#include "teaching/SampleTeaching.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// How many folders deep a test folder is looked into; a folder deeper than
// that is passed over, which bounds the listing however the folders nest.
constexpr int MaxTestFolderDepth = 16;

// One sample of a test folder and what the network read in it.
struct TEvaluatedSample {
    QString path; // as text; a name that is no UTF-8 shows its bytes as U+FFFD
    int rightClass = 0;  // 1..33
    int answerClass = 0; // 1..33, or 0 for an answer that is no letter
};

// A glyph whose letter is known, as a test folder gives it.
struct TLabelledGlyph {
    QString path;
    int letterClass = 0; // 1..33
    TBitmap glyph;
};

// What a test of a whole folder found.
struct TEvaluation {
    QList<TEvaluatedSample> samples;
    // confusion[right - 1][answer - 1]: samples of letter class right read as
    // class answer; answers that are no letter are not counted here.
    std::array<std::array<int, LetterCount>, LetterCount> confusion{};
    int right = 0;
    // The files of the folders that are no samples by the letter rule.
    QList<TLeftOut> leftOut;
    // The folders passed over as deeper than MaxTestFolderDepth.
    QStringList tooDeep;
    int Total() const { return int(samples.size()); }
    // The share of samples read right, 0 to 1; 0 for an empty folder.
    double Accuracy() const { return samples.isEmpty() ? 0.0 : double(right) / samples.size(); }
};

// A pair of letters that the network confused, and how often.
struct TConfusion {
    int rightClass;
    int answerClass;
    int count;
};

// The sample's picture as a bitmap, as a teaching run loads it: a picture of
// another kind fails as drawing on it would.
TBitmap LoadSampleBitmap(const QString &path);
// The same for the path's bytes as the system names the file.
TBitmap LoadSampleBitmap(const QByteArray &path);

// Recognises every sample of folder and of the folders in it, down to
// MaxTestFolderDepth (IsLetterSampleName), in the order of their paths,
// without teaching; each
// is opened by its name's bytes, so a name that is no UTF-8 opens too. The
// first failure ends the test; reading, when given, then holds the path of
// the sample that failed.
TEvaluation EvaluateFolder(TLetterNetwork &network, const QString &folder, QString *reading = nullptr);

// Recognises samples, loaded already, in their order and without teaching;
// the first failure ends the test, reading then naming the sample.
TEvaluation EvaluateSamples(TLetterNetwork &network, const std::vector<TLabelledGlyph> &samples,
                            QString *reading = nullptr);

// The samples EvaluateFolder would read in folder, counted without reading
// them.
int CountTestSamples(const QString &folder);

// Recognises, once each and without teaching, the samples a teaching pass
// over folders (each ending with "/") teaches whose first character is one
// of the 33 letters: each folder's own, not its subfolders', in the order of
// their paths. The first failure ends the test.
TEvaluation EvaluateTaughtSamples(TLetterNetwork &network, const QStringList &folders);

// The samples EvaluateTaughtSamples would read in folders, counted without
// reading them.
int CountTaughtSamples(const QStringList &folders);

// The samples of folder that EvaluateFolder reads, in its order, loaded;
// the other files go to leftOut, the folders passed over as too deep to
// tooDeep. The first picture that fails to load ends the listing; reading
// then names it.
std::vector<TLabelledGlyph> LoadTestSamples(const QString &folder, QList<TLeftOut> *leftOut = nullptr,
                                            QString *reading = nullptr, QStringList *tooDeep = nullptr);

// The samples EvaluateTaughtSamples reads, in its order, loaded. The first
// picture that fails to load ends the listing; reading then names it.
std::vector<TLabelledGlyph> LoadTaughtSamples(const QStringList &folders, QString *reading = nullptr);

// The part of evaluation that counts the samples whose paths start with
// prefix.
TEvaluation EvaluationUnder(const TEvaluation &evaluation, const QString &prefix);

// The count most frequent confusions, the most frequent first, ties in the
// order of the right letter and then of the answer.
QList<TConfusion> TopConfusions(const TEvaluation &evaluation, int count);

// The paths of the samples of letter class right that the test read as
// class answer (both 1..33), in the test's order.
QStringList CellSamples(const TEvaluation &evaluation, int right, int answer);
