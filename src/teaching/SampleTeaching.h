#pragma once

#include "network/LetterNetwork.h"
#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/PictureCache.h"
#include "teaching/TeachingStatus.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// True when a listed name is a sample: neither "." nor "..", and containing
// "bmp" in any case.
bool IsSampleName(const QString &name);

// True when a listed name is a sample by the letter rule: a sample name
// (IsSampleName) that begins with one of the 33 letters, either case.
bool IsLetterSampleName(const QString &name);

// The letter a sample teaches: the first character of its name, as written.
QString SampleLetter(const QString &name);

// Which entries of a folder a teaching run takes as samples.
enum class TSampleNames {
    // The pixel network's classic rule (IsSampleName, folders included, so
    // that a folder so named ends the run as the classic run does) for a run
    // of the pixel network; the letter rule (IsLetterSampleName, files only)
    // for the whole-glyph and deep networks.
    ByKind,
    // The letter rule for every network.
    Letters,
};

// Why an entry of a sample folder was left out.
enum class TLeftOutReason {
    Folder,   // a folder (samples are not looked for inside it)
    NotBmp,   // no "bmp" in its name
    NoLetter, // its name does not begin with one of the 33 letters
};

// An entry of a sample folder that a pass left out.
struct TLeftOut {
    QString path;
    TLeftOutReason reason;
};

// A sample folder that cannot be listed, when the source is told that this
// is an error: its path and the errno of the failure.
class EFolderNotListed : public Exception {
public:
    EFolderNotListed(const QString &folder, int systemError);
    const QString &Folder() const { return folder_; }
    int SystemError() const { return systemError_; }

private:
    QString folder_;
    int systemError_;
};

// The seed of the generator that shuffles pass of a run of seed: the pass
// itself for seed 1, another for every other seed.
std::uint32_t PassOrderSeed(int pass, quint32 seed);

// The sample paths of folders, each visits times, in a pass's shuffled
// order: sorted, then shuffled by a generator seeded with
// PassOrderSeed(pass, seed).
QStringList ShuffledSamples(const QStringList &folders, int pass, int visits = 1, quint32 seed = 1);

// One sample as a run teaches it: where it lies, its letter and its picture
// as the picture loader decoded it (a picture of another kind than a bitmap
// included: the run fails on it once it has been shown).
struct TTeachingSample {
    QString folder;  // ends with "/"
    QByteArray name; // the name's bytes as the folder lists them
    QString letter;  // SampleLetter of the name
    // The source's own, unchanged until its next Next or StartPass.
    const TPicture *picture = nullptr;

    QString Name() const;
    QString Path() const { return folder + Name(); }
};

// The samples of a list of folders, pass by pass. A pass in the folders'
// order lists each folder afresh and yields its samples as they are listed,
// so a folder changed during the pass is seen as the system shows it then; a
// shuffled pass yields ShuffledSamples, each file read once when the pass
// starts, however often the pass visits it: the picture cache keeps what it
// has room for from pass to pass, and the pass holds the others as long as
// it lasts, within a budget of its own (a black-and-white bitmap as a bit a
// pixel). A picture of a file changed a moment ago, or one past both
// budgets, is read at each of its turns. Each file the cache keeps is
// decoded once and again only when it changed. Next raises what the picture
// loader raises, at the turn of the file it failed on.
class TSampleSource {
public:
    // A folder that cannot be listed is taught as an empty one unless
    // unlistedFails, when the pass raises EFolderNotListed.
    explicit TSampleSource(QStringList folders, TSampleNames names = TSampleNames::ByKind,
                           bool unlistedFails = false);
    ~TSampleSource();

    // The memory of the decoded pictures the picture cache keeps from pass
    // to pass, and of the pictures a shuffled pass holds beside them; for
    // the passes started from now on: set before the first, as it empties
    // the cache.
    static constexpr std::int64_t DefaultCachedBytes = std::int64_t(128) << 20;
    static constexpr std::int64_t DefaultHeldBytes = std::int64_t(64) << 20;
    void SetPictureBudgets(std::int64_t cached, std::int64_t held);
    // The files read so far, all passes' together: a count of what the
    // picture cache and the pictures a pass holds save.
    std::int64_t Reads() const { return pictures_.Reads(); }

    // The seed of the shuffled passes' order (1 unless set); the order of
    // the folders' passes is the folders' own.
    void SetSeed(quint32 seed) { seed_ = seed; }
    quint32 Seed() const { return seed_; }
    // Sample paths (folder + name as text) that the passes started from now
    // on pass over as if they were not there: neither taught nor left out.
    void SetExcluded(QSet<QString> paths) { excluded_ = std::move(paths); }

    // Begins pass (1..): visits 0 in the folders' order, n > 0 each sample n
    // times in the pass's shuffled order; kind is the network taught, for
    // the name rule.
    void StartPass(int pass, int visits, TNetKind kind = TNetKind::Pixel);
    // The pass's next sample into sample; false when the pass is over.
    bool Next(TTeachingSample &sample);

    // The sample files of the pass so far (each counted once, however often
    // it is visited); the whole pass's once it is over.
    int Samples() const;
    // The entries of the folders the pass has left out so far, "." and ".."
    // aside; all of them once the pass is over.
    const QList<TLeftOut> &LeftOut() const;
    // The path of the sample Next last took up, its picture read or not.
    const QString &CurrentPath() const { return current_; }
    // A shuffled pass's files and visits for the network to ready, valid
    // until the next StartPass: the bitmap of each file it read when it
    // started; none for a file read at its turn, one that could not be read
    // or holds no bitmap (those fail when their turn comes). Nothing for a
    // pass in the folders' order, whose folders are read as it goes.
    TPassPlan PassPlan() const;

private:
    struct Listing;
    // The next sample's folder, name as listed and name as text, in a pass
    // in the folders' order.
    bool nextName(QString &folder, QByteArray &name, QString &text);
    // Reads the files of a shuffled pass.
    void readFiles();

    QStringList folders_;
    TSampleNames names_;
    bool unlistedFails_;
    quint32 seed_ = 1;
    QSet<QString> excluded_;
    TPictureCache pictures_{DefaultCachedBytes};
    std::int64_t heldBytes_ = DefaultHeldBytes;
    std::unique_ptr<Listing> listing_;
    // The picture of a sample held in another form, as Next gave it last.
    TPicture shown_;
    QString current_;
};

// What a run tells whoever follows it: the window, the command line, a
// timing run. Every call comes on the run's own thread; any of them may
// raise, and the run then ends with that exception.
class TTeachingObserver {
public:
    virtual ~TTeachingObserver() = default;
    // Pass (1..passes) begins; the stop request has been looked at.
    virtual void PassStarted(int /*pass*/, int /*passes*/) {}
    // The sample is about to be taught: its picture is the glyph now.
    virtual void SampleShown(const TTeachingSample & /*sample*/) {}
    // The pass's samples are being readied for the network before the first
    // is taught: done of total so far. A place where a window lets its
    // pending events run.
    virtual void SamplesReadied(int /*done*/, int /*total*/) {}
    // Whether SampleTaught is to say how the network read each sample
    // before it was taught: asking costs the network a look at the sample.
    virtual bool ReadsAnswers() const { return true; }
    // The sample was taught in pass; taught says how the network read it
    // before (nothing known when the observer reads no answers). The other
    // place where a window lets its pending events run.
    virtual void SampleTaught(const TTeachingSample & /*sample*/, const TTaught & /*taught*/, int /*pass*/) {}
    // Pass is over: every sample it listed was taught.
    virtual void PassEnded(int /*pass*/) {}
    // The run is over: after its last pass (Completed), at the start of the
    // pass after a stop request (Stopped, pass the last one begun), or by a
    // failure in pass (Failed; the exception then leaves the run).
    virtual void RunEnded(TRunEnd /*end*/, int /*pass*/) {}
};

// The network a run teaches, asked for every sample: a network created or
// loaded between two samples is the one the run goes on with.
using TCurrentNetwork = std::function<TLetterNetwork &()>;

// One teaching run of passes (>= 1) over source. The stop request is cleared
// when the run starts and looked at only at the start of a pass, where it is
// honoured and cleared; a pass, once begun, teaches every sample. Each sample
// is shown, its bitmap taken (a picture of another kind fails: "Can only
// modify an image if it contains a bitmap"), taught as a sample of its
// letter, and reported; the samples of a pass are readied for the network
// before its first is taught. A failure ends the run where it happens, with
// every correction made before it kept, and leaves through this call.
TRunEnd TeachSamples(TSampleSource &source, int passes, const TCurrentNetwork &network, TTeachingObserver &observer,
                     std::atomic<bool> &stop);
