#include "teaching/Evaluation.h"

#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/DirListing.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"
#include "teaching/SampleTeaching.h"

#include <QFileInfo>

#include <algorithm>

TBitmap LoadSampleBitmap(const QString &path)
{
    TPicture picture = LoadPictureFromFile(path.toStdString());
    return picture.Canvas();
}

namespace {

void count(TEvaluation &result, const TEvaluatedSample &sample)
{
    if (sample.answerClass == sample.rightClass)
        ++result.right;
    if (sample.answerClass != 0)
        ++result.confusion[sample.rightClass - 1][sample.answerClass - 1];
    result.samples.append(sample);
}

// The sample paths of folder (ending with "/") and of its subfolders.
void listSamples(const QString &folder, QStringList &paths, int depth)
{
    TDirListing listing(folder);
    QString name;
    while (listing.Next(name)) {
        if (name == u"." || name == u"..")
            continue;
        const QString path = folder + name;
        // Links to folders are not followed: a loop of them would never end.
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink()) {
            if (depth < 16)
                listSamples(path + u'/', paths, depth + 1);
        } else if (IsSampleName(name) && ClassOfText(name) != 0) {
            paths.append(path);
        }
    }
}

TEvaluation evaluatePaths(TLetterNetwork &network, const QStringList &paths)
{
    TEvaluation result;
    for (const QString &path : paths) {
        TEvaluatedSample sample;
        sample.path = path;
        sample.rightClass = ClassOfText(QFileInfo(path).fileName());
        const QString answer = network.Recognize(LoadSampleBitmap(path));
        sample.answerClass = LetterToClass(FirstLetter(answer));
        count(result, sample);
    }
    return result;
}

} // namespace

TEvaluation EvaluateFolder(TLetterNetwork &network, const QString &folder)
{
    QString base = folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    QStringList paths;
    listSamples(base, paths, 0);
    std::sort(paths.begin(), paths.end());
    return evaluatePaths(network, paths);
}

TEvaluation EvaluateTaughtSamples(TLetterNetwork &network, const QStringList &folders)
{
    QStringList paths;
    for (const QString &folder : folders) {
        TDirListing listing(folder);
        for (QString name; listing.Next(name);)
            if (IsSampleName(name) && ClassOfText(name) != 0 && !QFileInfo(folder + name).isDir())
                paths.append(folder + name);
    }
    std::sort(paths.begin(), paths.end());
    return evaluatePaths(network, paths);
}

TEvaluation EvaluationUnder(const TEvaluation &evaluation, const QString &prefix)
{
    TEvaluation part;
    for (const TEvaluatedSample &sample : evaluation.samples)
        if (sample.path.startsWith(prefix))
            count(part, sample);
    return part;
}

QList<TConfusion> TopConfusions(const TEvaluation &evaluation, int count)
{
    QList<TConfusion> all;
    for (int right = 1; right <= 33; ++right)
        for (int answer = 1; answer <= 33; ++answer)
            if (right != answer && evaluation.confusion[right - 1][answer - 1] > 0)
                all.append({right, answer, evaluation.confusion[right - 1][answer - 1]});
    std::stable_sort(all.begin(), all.end(), [](const TConfusion &a, const TConfusion &b) { return a.count > b.count; });
    return all.mid(0, count);
}
