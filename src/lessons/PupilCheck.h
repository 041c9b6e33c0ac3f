#pragma once

#include "letters/Alphabet.h"
#include "network/LetterNetwork.h"
#include "platform/Exception.h"
#include "teaching/Evaluation.h"
#include "teaching/RunSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The pupil a sample of the class's own is named after: the author of
// "<letter>_<author>_<n>.bmp" or "<letter>_<author>.bmp" ("свой" for the
// single saves of the menu); empty for a name of no author.
QString SampleAuthor(const QString &name);

// The samples of one pupil in the class's own folder.
struct TPupilSamples {
    // As the first of their files spells it; empty for the samples named
    // after no one, which are a group of their own.
    QString author;
    // In the order of their paths.
    std::vector<TLabelledGlyph> samples;
};

// The class's own folder holds no sample to check by pupil.
class ENoPupilSamples : public Exception {
public:
    ENoPupilSamples(const QString &folder, std::string message) : Exception(std::move(message)), folder_(folder) {}
    const QString &Folder() const { return folder_; }

private:
    QString folder_;
};

// Every sample of the class's own folder is one pupil's: leaving that pupil
// out leaves nothing of the class to compare with.
class EOnePupilOnly : public Exception {
public:
    EOnePupilOnly(const QString &author, std::string message) : Exception(std::move(message)), author_(author) {}
    const QString &Author() const { return author_; }

private:
    QString author_;
};

// The samples of ownFolder that a teaching run takes (the letter rule, the
// folder's own files, not its subfolders'), loaded and grouped by author
// with the case of the names ignored; the groups in the order of their
// authors, the samples of no author last. Raises ENoPupilSamples for none
// and EOnePupilOnly for one group; the first picture that fails to load
// raises, and reading then names it.
std::vector<TPupilSamples> PupilSamples(const QString &ownFolder, QString *reading = nullptr);

// The name a group is shown by: its author, or "без имени".
QString PupilName(const TPupilSamples &pupil);
QString PupilName(const QString &author);

// How one pupil's samples were read.
struct TPupilShare {
    QString author;
    // By the network taught on the shipped samples and every other pupil's.
    TEvaluation without;
    // By the network taught with every pupil's samples, this one's included.
    TEvaluation with;
};

// A letter a pupil's hand makes hard to read.
struct THardLetter {
    int letterClass = 0; // 1..33
    int right = 0;
    int total = 0;
    // The letter most often read in its place, 0 when no wrong answer was a
    // letter.
    int commonAnswer = 0;
};

// The letters of evaluation read wrong at least once, the least share read
// right first, then those of more samples, then in the alphabet's order; at
// most count of them.
QList<THardLetter> HardestLetters(const TEvaluation &evaluation, int count);

// What a check by pupil found.
struct TPupilCheck {
    TNetKind kind = TNetKind::Whole;
    int passes = 0;
    quint32 seed = 1;
    // The pupils checked, in the order of their groups: all of them unless
    // a stop request ended the check, which keeps the pupils finished.
    QList<TPupilShare> pupils;
    int pupilCount = 0;
    bool stopped = false;
};

// Told after each pass taught: how many of all the check's passes are done.
using TPupilCheckProgress = std::function<void(int done, int total)>;

// A new network of kind as a teaching run of settings starts it: the
// whole-glyph network at the settings' rate, the pixel and deep networks'
// start weights drawn from the program's generator seeded by the settings'
// seed, 1 without one (the generator is seeded from the clock again
// afterwards then, so that networks created later stay unforeseeable);
// variations, when given, for the whole-glyph and deep networks.
std::unique_ptr<TLetterNetwork> NewStartNetwork(TNetKind kind, const TRunSettings &settings,
                                                std::optional<int> variations = std::nullopt);

// Leave one pupil out: for each pupil, a copy of start (a network as created,
// never taught) is taught passes passes over shippedFolders and ownFolder
// with every sample of that pupil passed over, in the order of seed, as a
// teaching run of the letter rule teaches them, and reads that pupil's
// samples; one more copy, taught with all of them, reads every pupil's. The
// networks are start's copies, start itself is not changed. A stop request,
// looked at for every sample taught, ends the check with the pupils finished.
// The first failure ends the check; reading, when given, then holds the path
// of the sample that failed.
TPupilCheck CheckByPupil(const TLetterNetwork &start, const QStringList &shippedFolders, const QString &ownFolder,
                         const std::vector<TPupilSamples> &pupils, int passes, quint32 seed,
                         const TPupilCheckProgress &progress = {}, const std::atomic<bool> *stop = nullptr,
                         QString *reading = nullptr);
