#include "teaching/SampleTeaching.h"

#include "platform/DirListing.h"
#include "platform/SysUtils.h"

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

void teachPass(const TTeachingHost &host, const QString &folder, int pass)
{
    TDirListing listing(folder);
    QString name;
    while (listing.Next(name)) {
        if (!IsSampleName(name))
            continue;
        host.LoadSample(folder + name);
        host.ShowBigImage();
        host.SetRightAnswer(SampleLetter(name));
        host.TeachImage();
        TProgressRange progress = host.Progress();
        progress.SetPosition(pass);
        host.SetProgress(progress);
        host.ProcessMessages();
    }
}

} // namespace

void RunSampleTeaching(const TTeachingHost &host, const QString &folder, const QString &passText)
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
        teachPass(host, folder, pass);
    }
}
