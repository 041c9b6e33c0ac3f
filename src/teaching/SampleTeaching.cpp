#include "teaching/SampleTeaching.h"

#include "letters/Alphabet.h"
#include "platform/DirListing.h"
#include "platform/PathText.h"

#include <QFile>

#include <algorithm>
#include <exception>
#include <memory>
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

// A bitmap whose every pixel is black or white, as a bit a pixel: what a
// shuffled pass holds of a sample beyond the picture cache.
struct Mask {
    int width = 0, height = 0;
    std::vector<std::uint64_t> black; // bit i % 64 of word i / 64 for pixel i, row by row

    // The mask of bitmap; false, leaving this as it was, when a pixel is
    // neither black nor white.
    bool Read(const TBitmap &bitmap)
    {
        const std::size_t count = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
        const TColor *pixels = count > 0 ? bitmap.ScanLine(0) : nullptr;
        std::vector<std::uint64_t> bits((count + 63) / 64, 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (pixels[i] != clBlack && pixels[i] != clWhite)
                return false;
            bits[i / 64] |= std::uint64_t(pixels[i] == clBlack) << (i % 64);
        }
        width = bitmap.Width();
        height = bitmap.Height();
        black = std::move(bits);
        return true;
    }
    // The bitmap again, into bitmap.
    void Write(TBitmap &bitmap) const
    {
        bitmap.SetSize(width, height);
        TColor *pixels = bitmap.Empty() ? nullptr : bitmap.ScanLine(0);
        for (std::size_t w = 0; w < black.size(); ++w)
            for (std::uint64_t bits = black[w]; bits != 0; bits &= bits - 1)
                pixels[w * 64 + std::size_t(__builtin_ctzll(bits))] = clBlack;
    }
    std::int64_t Bytes() const { return std::int64_t(sizeof(Mask) + black.size() * sizeof(std::uint64_t)); }
};

struct Entry {
    QString folder;
    QByteArray name;
    QString path;
    QString letter;
    // Once a shuffled pass has read the file: its picture as the picture
    // cache keeps it, or as the pass holds it (a mask of a black-and-white
    // bitmap, or a copy), or the failure to read it; none of them for a
    // picture read again at each of its turns.
    const TPicture *kept = nullptr;
    bool masked = false;
    Mask mask;
    std::unique_ptr<TPicture> held;
    std::exception_ptr failure;
};

// The path of entry name of folder as the system opens it: the name's own
// bytes.
QByteArray pathBytes(const QString &folder, const QByteArray &name)
{
    return PathBytes(folder) + name;
}

// Whether the entry name of folder, of the listing's type, is a folder or a
// link to one: a plain file or a folder as listed needs no look at the entry.
bool isFolder(const QString &folder, const QByteArray &name, unsigned char type)
{
    if (type == DT_DIR || type == DT_REG)
        return type == DT_DIR;
    struct stat info;
    return ::stat(pathBytes(folder, name).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// How a pass picks the samples of its folders, and what it found left out.
struct Picking {
    bool letters = false;
    bool unlistedFails = false;
    const QSet<QString> *excluded = nullptr;
    QList<TLeftOut> leftOut;
    int samples = 0;

    // Whether the entry name (text as shown) of folder is a sample; an entry
    // left out is noted. "." and ".." are neither.
    // type is the listing's DT_ type of the entry.
    bool take(const QString &folder, const QByteArray &name, const QString &text, unsigned char type)
    {
        if (name == "." || name == "..")
            return false;
        if (excluded && !excluded->isEmpty() && excluded->contains(folder + text))
            return false;
        if (const std::optional<TLeftOutReason> reason = leftOutReason(folder, name, text, type)) {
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
    std::optional<TLeftOutReason> leftOutReason(const QString &folder, const QByteArray &name, const QString &text,
                                                unsigned char type) const
    {
        if (letters && isFolder(folder, name, type))
            return TLeftOutReason::Folder;
        if (!IsSampleName(text))
            return TLeftOutReason::NotBmp;
        if (letters && ClassOfText(text) == 0)
            return TLeftOutReason::NoLetter;
        return std::nullopt;
    }
};

// A shuffled pass: its sample files, sorted by path, and its visits, each a
// file's place among them, in the pass's order.
struct Shuffled {
    std::vector<Entry> files;
    std::vector<int> order;
};

// The samples of folders, each visits times, in a pass's shuffled order.
Shuffled shuffledEntries(const QStringList &folders, int pass, int visits, quint32 seed, Picking &picking)
{
    Shuffled shuffled;
    for (const QString &folder : folders) {
        TDirListing listing(folder);
        for (QByteArray name; listing.Next(name);) {
            const QString text = QFile::decodeName(name);
            if (picking.take(folder, name, text, listing.Type())) {
                Entry &entry = shuffled.files.emplace_back();
                entry.folder = folder;
                entry.name = name;
                entry.path = folder + text;
                entry.letter = SampleLetter(text);
            }
        }
        picking.check(listing, folder);
    }
    std::sort(shuffled.files.begin(), shuffled.files.end(),
              [](const Entry &a, const Entry &b) { return a.path < b.path; });
    // Every visit of a file, in the files' order: the same as the visits
    // sorted by path, as those of one path are alike.
    for (int file = 0; file < int(shuffled.files.size()); ++file)
        shuffled.order.insert(shuffled.order.end(), std::size_t(visits), file);
    // Fisher-Yates on mt19937, whose draws the standard fixes; the library's
    // distributions it does not.
    std::vector<int> &order = shuffled.order;
    std::mt19937 generator(PassOrderSeed(pass, seed));
    for (std::size_t i = order.size(); i-- > 1;)
        std::swap(order[i], order[std::size_t(generator() % std::uint32_t(i + 1))]);
    return shuffled;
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
    Picking picking;
    const Shuffled shuffled = shuffledEntries(folders, pass, visits, seed, picking);
    for (int file : shuffled.order)
        paths.append(shuffled.files[file].path);
    return paths;
}

// A pass under way: either the folders listed one after another, or the
// shuffled files and their visits.
struct TSampleSource::Listing {
    Picking picking;
    bool shuffled = false;
    Shuffled visits;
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
    listing_ = std::make_unique<Listing>();
    Picking &picking = listing_->picking;
    picking.letters = names_ == TSampleNames::Letters || kind != TNetKind::Pixel;
    picking.unlistedFails = unlistedFails_;
    picking.excluded = &excluded_;
    if (visits > 0) {
        listing_->shuffled = true;
        listing_->visits = shuffledEntries(folders_, pass, visits, seed_, picking);
        readFiles();
    }
}

void TSampleSource::SetPictureBudgets(std::int64_t cached, std::int64_t held)
{
    pictures_.SetMaxBytes(cached);
    heldBytes_ = held;
}

void TSampleSource::readFiles()
{
    std::int64_t held = 0;
    for (Entry &file : listing_->visits.files) {
        try {
            const TPicture &picture = pictures_.Load(pathBytes(file.folder, file.name).toStdString());
            if (pictures_.Keeps(picture)) {
                file.kept = &picture;
            } else if (pictures_.Settled(picture)) {
                if (picture.IsBitmap() && file.mask.Read(picture.Canvas()) && held + file.mask.Bytes() <= heldBytes_) {
                    file.masked = true;
                    held += file.mask.Bytes();
                } else if (const std::int64_t bytes = TPictureCache::BytesOf(picture); held + bytes <= heldBytes_) {
                    file.held = std::make_unique<TPicture>(picture);
                    held += bytes;
                }
                if (!file.masked)
                    file.mask = {};
            }
        } catch (...) {
            file.failure = std::current_exception();
        }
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
    while (pass.folder < folders_.size()) {
        if (!pass.current)
            pass.current = std::make_unique<TDirListing>(folders_[pass.folder]);
        while (pass.current->Next(name))
            if (text = QFile::decodeName(name);
                pass.picking.take(folders_[pass.folder], name, text, pass.current->Type())) {
                folder = folders_[pass.folder];
                return true;
            }
        pass.picking.check(*pass.current, folders_[pass.folder]);
        pass.current.reset();
        ++pass.folder;
    }
    return false;
}

bool TSampleSource::Next(TTeachingSample &sample)
{
    if (listing_ && listing_->shuffled) {
        Listing &pass = *listing_;
        if (pass.next == pass.visits.order.size())
            return false;
        const Entry &file = pass.visits.files[pass.visits.order[pass.next++]];
        sample.folder = file.folder;
        sample.name = file.name;
        sample.letter = file.letter;
        current_ = file.path;
        if (file.failure)
            std::rethrow_exception(file.failure);
        if (file.kept) {
            sample.picture = file.kept;
        } else if (file.held) {
            sample.picture = file.held.get();
        } else if (file.masked) {
            file.mask.Write(shown_.Bitmap());
            sample.picture = &shown_;
        } else {
            sample.picture = &pictures_.Load(pathBytes(file.folder, file.name).toStdString());
        }
        return true;
    }
    QString name;
    if (!listing_ || !nextName(sample.folder, sample.name, name))
        return false;
    current_ = sample.folder + name;
    sample.letter = SampleLetter(name);
    sample.picture = &pictures_.Load(pathBytes(sample.folder, sample.name).toStdString());
    return true;
}

TPassPlan TSampleSource::PassPlan() const
{
    TPassPlan plan;
    if (!listing_ || !listing_->shuffled)
        return plan;
    const std::vector<Entry> &files = listing_->visits.files;
    plan.files = int(files.size());
    plan.visits = listing_->visits.order;
    plan.glyph = [&files](int file, TBitmap &scratch) -> const TBitmap * {
        const Entry &entry = files[std::size_t(file)];
        if (entry.masked) {
            entry.mask.Write(scratch);
            return &scratch;
        }
        const TPicture *picture = entry.kept ? entry.kept : entry.held.get();
        return picture && picture->IsBitmap() ? &picture->Canvas() : nullptr;
    };
    return plan;
}

TRunEnd TeachSamples(TSampleSource &source, int passes, const TCurrentNetwork &network, TTeachingObserver &observer,
                     std::atomic<bool> &stop)
{
    stop = false;
    const bool answers = observer.ReadsAnswers();
    int pass = 0;
    try {
        for (pass = 1; pass <= passes; ++pass) {
            if (stop.exchange(false)) {
                observer.RunEnded(TRunEnd::Stopped, pass - 1);
                return TRunEnd::Stopped;
            }
            observer.PassStarted(pass, passes);
            source.StartPass(pass, network().ShuffledVisits(), network().Kind());
            network().ReadyPass(source.PassPlan(),
                                   [&observer](int done, int total) { observer.SamplesReadied(done, total); });
            TTeachingSample sample;
            while (source.Next(sample)) {
                observer.SampleShown(sample);
                TTaught taught;
                network().Teach(sample.picture->Canvas(), sample.letter, answers ? &taught : nullptr);
                observer.SampleTaught(sample, taught, pass);
            }
            observer.PassEnded(pass);
        }
    } catch (...) {
        observer.RunEnded(TRunEnd::Failed, pass);
        throw;
    }
    observer.RunEnded(TRunEnd::Completed, passes);
    return TRunEnd::Completed;
}
