/*
 * Measures how well a network reads the hand of a pupil it was not taught on. PupilSamples groups
 * the class's own files by the author in their names, and its groups go to CheckByPupil together
 * with a start network, which NewStartNetwork can make. CheckByPupil teaches one copy with all
 * pupils and then one copy per pupil without that pupil's samples, and keeps both readings for
 * each. HardestLetters picks the worst letters out of such an evaluation. Progress and stop
 * requests reach the teaching through CheckRun, which ends a run by throwing Stopped.
 */
#include "lessons/PupilCheck.h"

#include "network/MakeNetwork.h"
#include "network/NetworkCopy.h"
#include "network/DeepNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Random.h"
#include "teaching/SampleTeaching.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Gives folders one spelling, since CheckByPupil compares them as plain text.
QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// A stop request honoured in the middle of a run.
struct Stopped {};

// Follows one run of the check: its passes for the progress, each sample
// for the stop request.
class CheckRun : public TTeachingObserver {
public:
    // progress and done are kept by reference and must outlive the run. CheckByPupil passes the
    // same done to each run, so the count goes on from one network to the next.
    CheckRun(const TPupilCheckProgress &progress, const std::atomic<bool> *stop, int &done, int total)
        : progress_(progress), stop_(stop), done_(done), total_(total)
    {
    }
    bool ReadsAnswers() const override { return false; }
    void SampleShown(const TTeachingSample &) override
    {
        // Throwing is what leaves the teaching loop in the middle of a pass; CheckByPupil catches
        // it. A null stop means the run cannot be stopped.
        if (stop_ && stop_->load())
            throw Stopped();
    }
    void PassEnded(int) override
    {
        ++done_;
        if (progress_)
            progress_(done_, total_);
    }

private:
    const TPupilCheckProgress &progress_;
    const std::atomic<bool> *stop_;
    int &done_;
    const int total_;
};

} // namespace

// Strips the name from both ends: "А_свой_2.bmp" loses the letter and its underscore, then the
// extension, then "_2", which leaves "свой". The extension has to go before the number, or "2.bmp"
// would not pass as digits.
QString SampleAuthor(const QString &name)
{
    const QString letter = SampleLetter(name);
    if (letter.isEmpty() || !name.mid(letter.size()).startsWith(u'_'))
        return {};
    QString rest = name.mid(letter.size() + 1);
    if (const qsizetype dot = rest.lastIndexOf(u'.'); dot >= 0)
        rest.truncate(dot);
    // The number after the last "_" tells the samples of one author apart.
    if (const qsizetype under = rest.lastIndexOf(u'_'); under > 0) {
        const QString number = rest.mid(under + 1);
        if (!number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
            rest.truncate(under);
    }
    return rest;
}

QString PupilName(const QString &author)
{
    return author.isEmpty() ? QCoreApplication::translate("PupilCheck", "без имени") : author;
}

QString PupilName(const TPupilSamples &pupil)
{
    return PupilName(pupil.author);
}

std::vector<TPupilSamples> PupilSamples(const QString &ownFolder, QString *reading)
{
    const QString folder = withSlash(ownFolder);
    std::vector<TLabelledGlyph> all = LoadTaughtSamples({folder}, reading);
    std::vector<TPupilSamples> groups;
    // Holds positions in groups rather than pointers, which would dangle when the vector grows.
    // The positions hold until the sort below, after which the table is not used.
    QHash<QString, std::size_t> groupOf;
    for (TLabelledGlyph &sample : all) {
        // The path is read before the sample is moved into its group.
        const QString author = SampleAuthor(QFileInfo(sample.path).fileName());
        const QString key = author.toCaseFolded();
        auto found = groupOf.constFind(key);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(key, groups.size());
            groups.push_back({author, {}});
        }
        groups[*found].samples.push_back(std::move(sample));
    }
    // When just one of the two has no author, the named one goes first; otherwise the case-folded
    // names decide, the same form that the groups were keyed by.
    std::stable_sort(groups.begin(), groups.end(), [](const TPupilSamples &a, const TPupilSamples &b) {
        if (a.author.isEmpty() != b.author.isEmpty())
            return b.author.isEmpty();
        return a.author.toCaseFolded() < b.author.toCaseFolded();
    });
    if (groups.empty())
        throw ENoPupilSamples(
            folder, QCoreApplication::translate("PupilCheck", "В папке своих образцов «%1» нет образцов букв: "
                                                              "сохраните рисунки учеников как образцы или соберите их.")
                        .arg(folder)
                        .toStdString());
    // Samples without an author count as a group too, so one named pupil beside them is enough to
    // pass.
    if (groups.size() == 1)
        throw EOnePupilOnly(
            groups[0].author,
            QCoreApplication::translate("PupilCheck", "Все свои образцы — одного ученика («%1»): для проверки по "
                                                      "ученикам нужны образцы хотя бы двух.")
                .arg(PupilName(groups[0]))
                .toStdString());
    return groups;
}

QList<THardLetter> HardestLetters(const TEvaluation &evaluation, int count)
{
    QList<THardLetter> hard;
    for (int k = 1; k <= LetterCount; ++k) {
        THardLetter letter{k, 0, 0, 0};
        int common = 0;
        for (int answer = 1; answer <= LetterCount; ++answer) {
            const int read = evaluation.confusion[k - 1][answer - 1];
            if (answer == k) {
                letter.right = read;
            } else if (read > common) {
                // Only a strictly greater count replaces the answer, so the lower class stays on a
                // tie.
                common = read;
                letter.commonAnswer = answer;
            }
        }
        // Counted from the samples, so an answer that is no letter counts as a wrong one although
        // the table does not show it.
        for (const TEvaluatedSample &sample : evaluation.samples)
            letter.total += sample.rightClass == k;
        if (letter.right < letter.total)
            hard.append(letter);
    }
    // a.right / a.total < b.right / b.total, in whole numbers.
    std::stable_sort(hard.begin(), hard.end(), [](const THardLetter &a, const THardLetter &b) {
        // Cross products avoid rounding, and 64 bits keep them from overflowing. For 3 of 4
        // against 5 of 6, 3 × 6 = 18 is less than 5 × 4 = 20, so 3 of 4 is harder. 1 of 2 and 2 of
        // 4 tie, and the one with 4 samples goes first.
        const qint64 left = qint64(a.right) * b.total, right = qint64(b.right) * a.total;
        return left != right ? left < right : a.total > b.total;
    });
    return hard.mid(0, count);
}

std::unique_ptr<TLetterNetwork> NewStartNetwork(TNetKind kind, const TRunSettings &settings,
                                                std::optional<int> variations)
{
    std::unique_ptr<TLetterNetwork> network = MakeNetwork(kind);
    // The casts rely on MakeNetwork returning the class that belongs to kind.
    if (kind == TNetKind::Whole) {
        auto &whole = static_cast<TWholeNetwork &>(*network);
        whole.SetRate(settings.rate);
        if (variations)
            whole.SetVariations(*variations);
    } else if (kind == TNetKind::Deep && variations) {
        static_cast<TDeepNetwork &>(*network).SetVariations(*variations);
    }
    // Seeded directly before Create, so that nothing else draws from the generator in between and
    // the same seed gives the same start weights.
    RandSeed(settings.seed.value_or(1));
    network->Create();
    if (!settings.seed)
        Randomize();
    return network;
}

TPupilCheck CheckByPupil(const TLetterNetwork &start, const QStringList &shippedFolders, const QString &ownFolder,
                         const std::vector<TPupilSamples> &pupils, int passes, quint32 seed,
                         const TPupilCheckProgress &progress, const std::atomic<bool> *stop, QString *reading)
{
    TPupilCheck check;
    check.kind = start.Kind();
    check.passes = passes;
    check.seed = seed;
    check.pupilCount = int(pupils.size());
    // The own folder among the shipped ones would teach every pupil to
    // every network.
    QStringList folders = shippedFolders;
    // Removed and then appended, the own folder is listed once and last, whether or not the
    // shipped list had it. The match is by exact text, slash included.
    folders.removeAll(withSlash(ownFolder));
    folders.append(withSlash(ownFolder));
    // One run for all pupils and one for each: 4 pupils and 5 passes make 25 passes.
    const int total = (check.pupilCount + 1) * passes;
    int done = 0;

    // Teaches a copy of start without the samples of the pupil left out
    // (none for -1).
    const auto taught = [&](int leftOut) {
        // Each run starts from the same weights and the same seed, so the networks differ by the
        // samples left out and not by chance.
        std::unique_ptr<TLetterNetwork> network = CopyOfNetwork(start);
        TSampleSource source(folders, TSampleNames::Letters, true);
        source.SetSeed(seed);
        if (leftOut >= 0) {
            QSet<QString> excluded;
            // Samples are left out by path, so pupils must hold the paths as the source spells
            // them.
            for (const TLabelledGlyph &sample : pupils[std::size_t(leftOut)].samples)
                excluded.insert(sample.path);
            source.SetExcluded(std::move(excluded));
        }
        CheckRun run(progress, stop, done, total);
        // TeachSamples wants a stop flag of its own; this one stays false, and a stop comes
        // through run instead.
        std::atomic<bool> never = false;
        try {
            TeachSamples(source, passes, [&network]() -> TLetterNetwork & { return *network; }, run, never);
        } catch (const Stopped &) {
            // Caught ahead of the general case, so that a stop does not write a path into reading
            // as a failure does.
            throw;
        } catch (const EFolderNotListed &error) {
            if (reading)
                *reading = error.Folder();
            throw;
        } catch (...) {
            if (reading)
                *reading = source.CurrentPath();
            throw;
        }
        return network;
    };

    try {
        // The network taught with everyone comes first and its readings are kept in the order of
        // pupils, so that each pupil's entry below can be completed at once. A stop during this
        // run therefore leaves no pupil in the result.
        std::unique_ptr<TLetterNetwork> all = taught(-1);
        std::vector<TEvaluation> with;
        for (const TPupilSamples &pupil : pupils)
            with.push_back(EvaluateSamples(*all, pupil.samples, reading));
        // Frees this network before the copies for the single pupils are made.
        all.reset();
        for (int p = 0; p < check.pupilCount; ++p) {
            std::unique_ptr<TLetterNetwork> network = taught(p);
            const TPupilSamples &pupil = pupils[std::size_t(p)];
            // Appended after the reading is complete, so a stop never leaves a half-finished pupil
            // in the list.
            check.pupils.append({pupil.author, EvaluateSamples(*network, pupil.samples, reading), with[std::size_t(p)]});
        }
    } catch (const Stopped &) {
        // A stop is a normal result and not an error: pupils may then be shorter than pupilCount.
        // Other exceptions go on to the caller.
        check.stopped = true;
    }
    return check;
}
