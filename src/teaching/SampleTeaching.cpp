/*
 * Finds the samples in a list of folders, puts them in a pass's order and runs the teaching loop
 * over them. Picking decides on each directory entry and keeps the count and the left-out list,
 * for shuffled and folder-order passes alike. StartPass must come before Next, which finds a name,
 * notes its path and loads its picture through a cache that outlives the passes. TeachSamples
 * drives source, network and observer, and looks at the shared stop flag between passes.
 */
#include "teaching/SampleTeaching.h"

#include "letters/Alphabet.h"
#include "platform/DirListing.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include <sys/stat.h>

bool IsSampleName(const QString &name)
{
    if (name == u"." || name == u"..")
        return false;
    // No character outside ASCII folds to b, m or p, so Qt's folding agrees
    // with the classic lower-casing of names here.
    return name.contains(QLatin1StringView("bmp"), Qt::CaseInsensitive);
}

bool IsLetterSampleName(const QString &name)
{
    return IsSampleName(name) && ClassOfText(name) != 0;
}

QString SampleLetter(const QString &name)
{
    if (name.isEmpty())
        return name;
    // A character outside the basic plane takes two QChars; taking one would leave half a
    // character as the letter.
    return name.left(name.at(0).isHighSurrogate() ? 2 : 1);
}

QString TTeachingSample::Name() const
{
    return QFile::decodeName(name);
}

EFolderNotListed::EFolderNotListed(const QString &folder, int systemError)
    : Exception(QStringLiteral("Cannot list folder \"%1\"").arg(folder).toStdString()),
      folder_(folder),
      systemError_(systemError)
{
}

namespace {

struct Entry {
    QString folder;
    // The raw bytes open the file, while path is the decoded text used for sorting and display.
    // Decoding can lose bytes, so the name cannot be rebuilt from path.
    QByteArray name;
    QString path;
};

// How a pass picks the samples of its folders, and what it found left out.
struct Picking {
    bool letters = false;
    bool unlistedFails = false;
    QList<TLeftOut> leftOut;
    int samples = 0;

    // Whether the entry name (text as shown) of folder is a sample; an entry
    // left out is noted. "." and ".." are neither.
    bool take(const QString &folder, const QByteArray &name, const QString &text)
    {
        if (name == "." || name == "..")
            return false;
        if (const std::optional<TLeftOutReason> reason = leftOutReason(folder, name, text)) {
            leftOut.append({folder + text, *reason});
            return false;
        }
        ++samples;
        return true;
    }
    // Raises for a listing that failed, when that is an error.
    void check(const TDirListing &listing, const QString &folder) const
    {
        if (unlistedFails && listing.Error() != 0)
            throw EFolderNotListed(folder, listing.Error());
    }

private:
    std::optional<TLeftOutReason> leftOutReason(const QString &folder, const QByteArray &name,
                                                const QString &text) const
    {
        // The folder test comes first, so a folder is reported as one whatever its name. stat
        // follows links, so a link to a folder counts as a folder too; when stat fails, the name
        // alone decides.
        if (letters) {
            struct stat info;
            const QByteArray path = QFile::encodeName(folder) + name;
            if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
                return TLeftOutReason::Folder;
        }
        if (!IsSampleName(text))
            return TLeftOutReason::NotBmp;
        if (letters && ClassOfText(text) == 0)
            return TLeftOutReason::NoLetter;
        return std::nullopt;
    }
};

// The samples of folders, each visits times, in a pass's shuffled order.
std::vector<Entry> shuffledEntries(const QStringList &folders, int pass, int visits, quint32 seed, Picking &picking)
{
    std::vector<Entry> entries;
    for (const QString &folder : folders) {
        TDirListing listing(folder);
        for (QByteArray name; listing.Next(name);) {
            const QString text = QFile::decodeName(name);
            // The entry is judged once and then repeated, so the sample count is of files and not
            // of visits.
            if (picking.take(folder, name, text))
                for (int visit = 0; visit < visits; ++visit)
                    entries.push_back({folder, name, folder + text});
        }
        picking.check(listing, folder);
    }
    // Directory order is not fixed, so sorting gives the shuffle the same start for the same
    // files.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.path < b.path; });
    // Fisher-Yates on mt19937, whose draws the standard fixes; the library's
    // distributions it does not.
    std::mt19937 generator(PassOrderSeed(pass, seed));
    // Four entries take three draws, modulo 4, 3 and 2; a list of one or none takes no draw.
    for (std::size_t i = entries.size(); i-- > 1;)
        std::swap(entries[i], entries[std::size_t(generator() % std::uint32_t(i + 1))]);
    return entries;
}

} // namespace

// Unsigned arithmetic wraps, so seed 0 is valid as well. Pass 3 of seed 2 gives 3 xor 0x9E3779B9,
// which is 0x9E3779BA.
std::uint32_t PassOrderSeed(int pass, quint32 seed)
{
    // Seed 1 gives the pass itself; multiplying by an odd number and xoring
    // are one-to-one, so two seeds never give one pass the same order.
    return static_cast<std::uint32_t>(pass) ^ ((seed - 1u) * 0x9E3779B9u);
}

QStringList ShuffledSamples(const QStringList &folders, int pass, int visits, quint32 seed)
{
    QStringList paths;
    // A default Picking applies the classic name rule and treats a folder that cannot be listed as
    // empty.
    Picking picking;
    for (const Entry &entry : shuffledEntries(folders, pass, visits, seed, picking))
        paths.append(entry.path);
    return paths;
}

// A pass under way: either the folders listed one after another, or the
// shuffled entries.
struct TSampleSource::Listing {
    Picking picking;
    bool shuffled = false;
    std::vector<Entry> entries;
    std::size_t next = 0;
    qsizetype folder = 0;
    // The open listing of the folder at index folder; null before a folder is begun and after it
    // is finished.
    std::unique_ptr<TDirListing> current;
};

TSampleSource::TSampleSource(QStringList folders, TSampleNames names, bool unlistedFails)
    : folders_(std::move(folders)), names_(names), unlistedFails_(unlistedFails)
{
}

// Defined here because unique_ptr needs the complete Listing to destroy it.
TSampleSource::~TSampleSource() = default;

void TSampleSource::StartPass(int pass, int visits, TNetKind kind)
{
    // A fresh Listing resets the counts and position, and ends the life of the list that LeftOut
    // gave by reference for the pass before.
    listing_ = std::make_unique<Listing>();
    Picking &picking = listing_->picking;
    picking.letters = names_ == TSampleNames::Letters || kind == TNetKind::Whole;
    picking.unlistedFails = unlistedFails_;
    // A shuffled pass lists its folders right here, so a listing failure can be raised from
    // StartPass and Samples is final at once. Otherwise nextName lists them as the pass goes on.
    if (visits > 0) {
        listing_->shuffled = true;
        listing_->entries = shuffledEntries(folders_, pass, visits, seed_, picking);
    }
}

int TSampleSource::Samples() const
{
    return listing_ ? listing_->picking.samples : 0;
}

const QList<TLeftOut> &TSampleSource::LeftOut() const
{
    static const QList<TLeftOut> none;
    return listing_ ? listing_->picking.leftOut : none;
}

bool TSampleSource::nextName(QString &folder, QByteArray &name, QString &text)
{
    Listing &pass = *listing_;
    if (pass.shuffled) {
        if (pass.next == pass.entries.size())
            return false;
        const Entry &entry = pass.entries[pass.next++];
        folder = entry.folder;
        name = entry.name;
        text = QFile::decodeName(name);
        return true;
    }
    while (pass.folder < folders_.size()) {
        if (!pass.current)
            pass.current = std::make_unique<TDirListing>(folders_[pass.folder]);
        while (pass.current->Next(name))
            if (text = QFile::decodeName(name); pass.picking.take(folders_[pass.folder], name, text)) {
                folder = folders_[pass.folder];
                return true;
            }
        // Checked before moving on, so with unlistedFails a failed listing ends the pass instead
        // of passing for the end of the folder.
        pass.picking.check(*pass.current, folders_[pass.folder]);
        pass.current.reset();
        ++pass.folder;
    }
    return false;
}

bool TSampleSource::Next(TTeachingSample &sample)
{
    QString name;
    if (!listing_ || !nextName(sample.folder, sample.name, name))
        return false;
    // Set before the load, so that CurrentPath names the file when loading raises.
    current_ = sample.folder + name;
    sample.letter = SampleLetter(name);
    // The path is put together from bytes, so a name that does not decode cleanly still opens.
    sample.picture = pictures_.Load((QFile::encodeName(sample.folder) + sample.name).toStdString());
    return true;
}

TRunEnd TeachSamples(TSampleSource &source, int passes, const TCurrentNetwork &network, TTeachingObserver &observer,
                     std::atomic<bool> &stop)
{
    stop = false;
    // Declared outside the try so that the handler can report the pass that failed.
    int pass = 0;
    try {
        for (pass = 1; pass <= passes; ++pass) {
            // exchange reads and clears the request in one step, so one that arrives at the same
            // moment is not lost. A stop seen at the start of pass 3 is reported with pass 2.
            if (stop.exchange(false)) {
                observer.RunEnded(TRunEnd::Stopped, pass - 1);
                return TRunEnd::Stopped;
            }
            observer.PassStarted(pass, passes);
            // The order and name rule are fixed here for the whole pass, even if network() later
            // gives another network for its samples.
            source.StartPass(pass, network().ShuffledVisits(), network().Kind());
            TTeachingSample sample;
            while (source.Next(sample)) {
                observer.SampleShown(sample);
                TTaught taught;
                network().Teach(sample.picture.Canvas(), sample.letter, &taught);
                observer.SampleTaught(sample, taught, pass);
            }
            observer.PassEnded(pass);
        }
    } catch (...) {
        observer.RunEnded(TRunEnd::Failed, pass);
        throw;
    }
    // This stands outside the try, so an exception from the observer here does not bring a second
    // RunEnded.
    observer.RunEnded(TRunEnd::Completed, passes);
    return TRunEnd::Completed;
}
