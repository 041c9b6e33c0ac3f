#include "teaching/Evaluation.h"

#include "network/Network.h"
#include "platform/Cp1251.h"
#include "platform/DirListing.h"
#include "platform/Picture.h"
#include "platform/PictureLoader.h"
#include "teaching/SampleTeaching.h"

#include <algorithm>

TBitmap LoadSampleBitmap(const QString &path)
{
    TPicture picture = LoadPictureFromFile(path.toStdString());
    return picture.Canvas();
}

TEvaluation EvaluateFolder(TLetterNetwork &network, const QString &folder)
{
    QString base = folder;
    if (!base.endsWith(u'/'))
        base += u'/';
    QStringList names;
    TDirListing listing(base);
    QString name;
    while (listing.Next(name))
        if (IsSampleName(name) && LetterToClass(UpperCp1251(FirstCharToCp1251(name))) != 0)
            names.append(name);
    std::sort(names.begin(), names.end());

    TEvaluation result;
    for (const QString &sampleName : names) {
        TEvaluatedSample sample;
        sample.path = base + sampleName;
        sample.rightClass = LetterToClass(UpperCp1251(FirstCharToCp1251(sampleName)));
        const QString answer = network.Recognize(LoadSampleBitmap(sample.path));
        sample.answerClass = LetterToClass(FirstCharToCp1251(answer));
        if (sample.answerClass == sample.rightClass)
            ++result.right;
        if (sample.answerClass != 0)
            ++result.confusion[sample.rightClass - 1][sample.answerClass - 1];
        result.samples.append(sample);
    }
    return result;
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
