#include "teaching/Evaluation.h"

#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/DirListing.h"
#include "platform/PathText.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>

TBitmap LoadSampleBitmap(const QString &path)
{
    return LoadSampleBitmap(PathBytes(path));
}

TBitmap LoadSampleBitmap(const QByteArray &path)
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

// A sample's path as text and as the bytes the system names it by.
struct Found {
    QString path;
    QByteArray bytes;
    QString name;
};

// The samples of folder (ending with "/", bytes its path's bytes) and of its
// subfolders; the other files go to leftOut, the folders too deep to look
// into to tooDeep.
void listSamples(const QString &folder, const QByteArray &bytes, std::vector<Found> &found,
                 QList<TLeftOut> &leftOut, QStringList &tooDeep, int depth)
{
    TDirListing listing(PathText(bytes));
    for (QByteArray name; listing.Next(name);) {
        if (name == "." || name == "..")
            continue;
        const QString text = QFile::decodeName(name);
        const QByteArray path = bytes + name;
        // Links to folders are not followed: a loop of them would never end.
        struct stat info;
        if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            if (depth < MaxTestFolderDepth)
                listSamples(folder + text + u'/', path + '/', found, leftOut, tooDeep, depth + 1);
            else
                tooDeep.append(folder + text);
        } else if (::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
            leftOut.append({folder + text, TLeftOutReason::Folder});
        } else if (!IsSampleName(text)) {
            leftOut.append({folder + text, TLeftOutReason::NotBmp});
        } else if (ClassOfText(text) == 0) {
            leftOut.append({folder + text, TLeftOutReason::NoLetter});
        } else {
            found.push_back({folder + text, path, text});
        }
    }
}

// The samples found in the order of their paths; names that show alike
// (bytes that are no UTF-8) keep an order of their own.
void sortFound(std::vector<Found> &found)
{
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.path != b.path ? a.path < b.path : a.bytes < b.bytes;
    });
}

// The samples of a test folder and of its subfolders in the order of their
// paths; the other files go to leftOut, the folders too deep to look into to
// tooDeep.
std::vector<Found> testSamplesIn(const QString &folder, QList<TLeftOut> &leftOut, QStringList &tooDeep)
{
    QString base = folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    std::vector<Found> found;
    listSamples(base, PathBytes(base), found, leftOut, tooDeep, 0);
    sortFound(found);
    return found;
}

// The samples a teaching pass over folders takes by the letter rule: each
// folder's own, not its subfolders', in the order of their paths.
std::vector<Found> taughtSamplesIn(const QStringList &folders)
{
    std::vector<Found> found;
    for (const QString &folder : folders) {
        const QByteArray bytes = PathBytes(folder);
        TDirListing listing(folder);
        for (QByteArray name; listing.Next(name);) {
            const QString text = QFile::decodeName(name);
            struct stat info;
            const QByteArray path = bytes + name;
            if (IsLetterSampleName(text) && !(::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode)))
                found.push_back({folder + text, path, text});
        }
    }
    sortFound(found);
    return found;
}

// Loads the samples found, in their order.
std::vector<TLabelledGlyph> loadFound(const std::vector<Found> &found, QString *reading)
{
    std::vector<TLabelledGlyph> samples;
    for (const Found &file : found) {
        if (reading)
            *reading = file.path;
        samples.push_back({file.path, ClassOfText(file.name), LoadSampleBitmap(file.bytes)});
    }
    return samples;
}

// Recognises the samples found, in their order.
TEvaluation evaluateFound(TLetterNetwork &network, const std::vector<Found> &found, QString *reading)
{
    TEvaluation result;
    for (const Found &file : found) {
        if (reading)
            *reading = file.path;
        TEvaluatedSample sample;
        sample.path = file.path;
        sample.rightClass = ClassOfText(file.name);
        const QString answer = network.Recognize(LoadSampleBitmap(file.bytes));
        sample.answerClass = LetterToClass(FirstLetter(answer));
        count(result, sample);
    }
    return result;
}

} // namespace

TEvaluation EvaluateFolder(TLetterNetwork &network, const QString &folder, QString *reading)
{
    QList<TLeftOut> leftOut;
    QStringList tooDeep;
    TEvaluation result = evaluateFound(network, testSamplesIn(folder, leftOut, tooDeep), reading);
    result.leftOut = std::move(leftOut);
    result.tooDeep = std::move(tooDeep);
    return result;
}

TEvaluation EvaluateSamples(TLetterNetwork &network, const std::vector<TLabelledGlyph> &samples, QString *reading)
{
    TEvaluation result;
    for (const TLabelledGlyph &glyph : samples) {
        if (reading)
            *reading = glyph.path;
        count(result, {glyph.path, glyph.letterClass, LetterToClass(FirstLetter(network.Recognize(glyph.glyph)))});
    }
    return result;
}

int CountTestSamples(const QString &folder)
{
    QList<TLeftOut> leftOut;
    QStringList tooDeep;
    return int(testSamplesIn(folder, leftOut, tooDeep).size());
}

TEvaluation EvaluateTaughtSamples(TLetterNetwork &network, const QStringList &folders)
{
    return evaluateFound(network, taughtSamplesIn(folders), nullptr);
}

int CountTaughtSamples(const QStringList &folders)
{
    return int(taughtSamplesIn(folders).size());
}

std::vector<TLabelledGlyph> LoadTestSamples(const QString &folder, QList<TLeftOut> *leftOut, QString *reading,
                                            QStringList *tooDeep)
{
    QList<TLeftOut> left;
    QStringList deep;
    std::vector<TLabelledGlyph> samples = loadFound(testSamplesIn(folder, left, deep), reading);
    if (leftOut)
        *leftOut = std::move(left);
    if (tooDeep)
        *tooDeep = std::move(deep);
    return samples;
}

std::vector<TLabelledGlyph> LoadTaughtSamples(const QStringList &folders, QString *reading)
{
    return loadFound(taughtSamplesIn(folders), reading);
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
    for (int right = 1; right <= LetterCount; ++right)
        for (int answer = 1; answer <= LetterCount; ++answer)
            if (right != answer && evaluation.confusion[right - 1][answer - 1] > 0)
                all.append({right, answer, evaluation.confusion[right - 1][answer - 1]});
    std::stable_sort(all.begin(), all.end(), [](const TConfusion &a, const TConfusion &b) { return a.count > b.count; });
    return all.mid(0, count);
}

QStringList CellSamples(const TEvaluation &evaluation, int right, int answer)
{
    QStringList paths;
    for (const TEvaluatedSample &sample : evaluation.samples)
        if (sample.rightClass == right && sample.answerClass == answer)
            paths << sample.path;
    return paths;
}
