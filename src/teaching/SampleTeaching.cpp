#include "teaching/SampleTeaching.h"

#include "platform/DirListing.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <random>

bool IsSampleName(const QString &name)
{
    if (name == u"." || name == u"..")
        return false;
    // No character outside ASCII folds to b, m or p, so Qt's folding agrees
    // with the code page's lower-casing here.
    return name.contains(QLatin1StringView("bmp"), Qt::CaseInsensitive);
}

QString SampleLetter(const QString &name)
{
    if (name.isEmpty())
        return name;
    return name.left(name.at(0).isHighSurrogate() ? 2 : 1);
}

namespace {

void teachSample(const TTeachingHost &host, const QString &folder, const QString &name, int pass)
{
    host.LoadSample(folder + name);
    host.ShowBigImage();
    host.SetRightAnswer(SampleLetter(name));
    host.TeachImage();
    TProgressRange progress = host.Progress();
    progress.SetPosition(pass);
    host.SetProgress(progress);
    host.ProcessMessages();
}

void teachPass(const TTeachingHost &host, const QStringList &folders, int pass)
{
    if (const int visits = host.ShuffledVisits ? host.ShuffledVisits() : 0; visits > 0) {
        for (const QString &path : ShuffledSamples(folders, pass, visits)) {
            const qsizetype slash = path.lastIndexOf(u'/') + 1;
            teachSample(host, path.left(slash), path.mid(slash), pass);
        }
        return;
    }
    // Entries are taught as they are listed, so a folder changed during the
    // pass is seen as the system shows it then.
    for (const QString &folder : folders) {
        TDirListing listing(folder);
        QString name;
        while (listing.Next(name))
            if (IsSampleName(name))
                teachSample(host, folder, name, pass);
    }
}

} // namespace

QStringList ShuffledSamples(const QStringList &folders, int pass, int visits)
{
    QStringList paths;
    for (const QString &folder : folders) {
        TDirListing listing(folder);
        QString name;
        while (listing.Next(name))
            if (IsSampleName(name))
                for (int visit = 0; visit < visits; ++visit)
                    paths.append(folder + name);
    }
    std::sort(paths.begin(), paths.end());
    // Fisher-Yates on mt19937, whose draws the standard fixes; the library's
    // distributions it does not.
    std::mt19937 generator(static_cast<std::uint32_t>(pass));
    for (qsizetype i = paths.size() - 1; i > 0; --i)
        std::swap(paths[i], paths[qsizetype(generator() % std::uint32_t(i + 1))]);
    return paths;
}

void RunSampleTeaching(const TTeachingHost &host, const QStringList &folders, const QString &passText)
{
    *host.StopTag = 0;
    TProgressRange progress = host.Progress();
    progress.SetMin(1);
    progress.SetPosition(1);
    host.SetProgress(progress);
    const int passes = StrToInt(passText);
    progress.SetMax(passes);
    host.SetProgress(progress);

    for (int pass = 1; pass <= passes; ++pass) {
        if (*host.StopTag != 0) {
            *host.StopTag = 0;
            return;
        }
        if (host.PassStarted)
            host.PassStarted(pass, passes);
        teachPass(host, folders, pass);
        if (host.PassEnded)
            host.PassEnded(pass);
    }
}
