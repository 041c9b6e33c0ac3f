#include "teaching/SampleTeaching.h"

#include "platform/DirListing.h"

#include <QFile>

#include <algorithm>
#include <random>
#include <vector>

bool IsSampleName(const QString &name)
{
    if (name == u"." || name == u"..")
        return false;
    // No character outside ASCII folds to b, m or p, so Qt's folding agrees
    // with the classic lower-casing of names here.
    return name.contains(QLatin1StringView("bmp"), Qt::CaseInsensitive);
}

QString SampleLetter(const QString &name)
{
    if (name.isEmpty())
        return name;
    return name.left(name.at(0).isHighSurrogate() ? 2 : 1);
}

QString TTeachingSample::Name() const
{
    return QFile::decodeName(name);
}

namespace {

struct Entry {
    QString folder;
    QByteArray name;
    QString path;
};

// The samples of folders, each visits times, in a pass's shuffled order.
std::vector<Entry> shuffledEntries(const QStringList &folders, int pass, int visits)
{
    std::vector<Entry> entries;
    for (const QString &folder : folders) {
        TDirListing listing(folder);
        for (QByteArray name; listing.Next(name);) {
            const QString text = QFile::decodeName(name);
            if (IsSampleName(text))
                for (int visit = 0; visit < visits; ++visit)
                    entries.push_back({folder, name, folder + text});
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.path < b.path; });
    // Fisher-Yates on mt19937, whose draws the standard fixes; the library's
    // distributions it does not.
    std::mt19937 generator(static_cast<std::uint32_t>(pass));
    for (std::size_t i = entries.size(); i-- > 1;)
        std::swap(entries[i], entries[std::size_t(generator() % std::uint32_t(i + 1))]);
    return entries;
}

} // namespace

QStringList ShuffledSamples(const QStringList &folders, int pass, int visits)
{
    QStringList paths;
    for (const Entry &entry : shuffledEntries(folders, pass, visits))
        paths.append(entry.path);
    return paths;
}

// A pass under way: either the folders listed one after another, or the
// shuffled entries.
struct TSampleSource::Listing {
    bool shuffled = false;
    std::vector<Entry> entries;
    std::size_t next = 0;
    qsizetype folder = 0;
    std::unique_ptr<TDirListing> current;
};

TSampleSource::TSampleSource(QStringList folders) : folders_(std::move(folders)) {}

TSampleSource::~TSampleSource() = default;

void TSampleSource::StartPass(int pass, int visits)
{
    listing_ = std::make_unique<Listing>();
    if (visits > 0) {
        listing_->shuffled = true;
        listing_->entries = shuffledEntries(folders_, pass, visits);
    }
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
            if (text = QFile::decodeName(name); IsSampleName(text)) {
                folder = folders_[pass.folder];
                return true;
            }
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
    sample.letter = SampleLetter(name);
    sample.picture = pictures_.Load((QFile::encodeName(sample.folder) + sample.name).toStdString());
    return true;
}

TRunEnd TeachSamples(TSampleSource &source, int passes, const TCurrentNetwork &network, TTeachingObserver &observer,
                     std::atomic<bool> &stop)
{
    stop = false;
    int pass = 0;
    try {
        for (pass = 1; pass <= passes; ++pass) {
            if (stop.exchange(false)) {
                observer.RunEnded(TRunEnd::Stopped, pass - 1);
                return TRunEnd::Stopped;
            }
            observer.PassStarted(pass, passes);
            source.StartPass(pass, network().ShuffledVisits());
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
    observer.RunEnded(TRunEnd::Completed, passes);
    return TRunEnd::Completed;
}
