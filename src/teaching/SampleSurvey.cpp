/*
 * Surveys the sample folders without teaching: what can be taught, what cannot and why, which
 * glyphs repeat and which letters are short of samples. SurveySamples drives a TSampleSource
 * through one unshuffled pass, sorts what it gathered, then counts and groups it. DoubtfulSamples
 * runs a network over the finished survey and ranks the samples by how narrowly their own letter
 * wins. Both duplicates and doubtful samples are kept as indexes into the survey's samples, so
 * that list must not be reordered afterwards.
 */
#include "teaching/SampleSurvey.h"

#include "glyph/Glyph.h"
#include "letters/Alphabet.h"
#include "platform/Exception.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

TNotTaughtReason reasonOf(TLeftOutReason reason)
{
    switch (reason) {
    case TLeftOutReason::Folder:
        return TNotTaughtReason::Folder;
    case TLeftOutReason::NotBmp:
        return TNotTaughtReason::NotBmp;
    case TLeftOutReason::NoLetter:
        break;
    }
    return TNotTaughtReason::NoLetter;
}

// The side of a glyph, as the window draws it and the samples come.
constexpr int GlyphSide = 32;

// The glyph's size and pixels as bytes: equal keys for equal bitmaps.
QByteArray pixelKey(const TBitmap &glyph)
{
    QByteArray key;
    const qsizetype line = qsizetype(glyph.Width()) * qsizetype(sizeof(TColor));
    key.reserve(2 * sizeof(int) + line * glyph.Height());
    const int size[2] = {glyph.Width(), glyph.Height()};
    // The size is part of the key because bitmaps of 2 × 8 and 4 × 4 can hold the same pixel
    // bytes.
    key.append(reinterpret_cast<const char *>(size), sizeof size);
    for (int y = 0; y < glyph.Height(); ++y)
        key.append(reinterpret_cast<const char *>(glyph.ScanLine(y)), line);
    return key;
}

void findDuplicates(TSampleSurvey &survey)
{
    // A value below zero is -1 - n for a sample n seen once; from zero up it is an index into
    // duplicates. If samples 0 and 2 are alike, the key holds -1 after the first, then 0 once the
    // group {0, 2} exists.
    QHash<QByteArray, int> group;
    for (int n = 0; n < int(survey.samples.size()); ++n) {
        const QByteArray key = pixelKey(survey.samples[n].glyph);
        const auto found = group.constFind(key);
        if (found == group.cend()) {
            group.insert(key, -1 - n);
        } else if (const int first = *found; first < 0) {
            group[key] = int(survey.duplicates.size());
            survey.duplicates.push_back({-1 - first, n});
        } else {
            survey.duplicates[*found].push_back(n);
        }
    }
}

} // namespace

TSampleSurvey SurveySamples(const QStringList &folders)
{
    TSampleSurvey survey;
    TSampleSource source(folders, TSampleNames::Letters);
    source.StartPass(1, 0);
    TTeachingSample sample;
    for (;;) {
        const TBitmap *glyph = nullptr;
        try {
            if (!source.Next(sample))
                break;
            // Inside the try, so an exception from Canvas() also lists the file as unreadable. The
            // source has already moved past that file, and the loop goes on with the next.
            glyph = &sample.picture->Canvas();
        } catch (const std::exception &error) {
            survey.notTaught.append({source.CurrentPath(), TNotTaughtReason::Unreadable, QString::fromUtf8(error.what())});
            continue;
        }
        if (glyph->Width() != GlyphSide || glyph->Height() != GlyphSide)
            survey.notTaught.append({sample.Path(), TNotTaughtReason::WrongSize,
                                     QStringLiteral("%1×%2").arg(glyph->Width()).arg(glyph->Height())});
        else if (!HasInk(*glyph))
            survey.notTaught.append({sample.Path(), TNotTaughtReason::NoInk, {}});
        else
            survey.samples.push_back({sample.Path(), ClassOfText(sample.letter), *glyph});
    }
    // Read after the loop because the source notes the files it leaves out while Next walks the
    // folders.
    for (const TLeftOut &left : source.LeftOut())
        survey.notTaught.append({left.path, reasonOf(left.reason), {}});
    // Must come before findDuplicates, which stores places in this order.
    std::sort(survey.samples.begin(), survey.samples.end(),
              [](const TSurveyedSample &a, const TSurveyedSample &b) { return a.path < b.path; });
    std::stable_sort(survey.notTaught.begin(), survey.notTaught.end(),
                     [](const TNotTaught &a, const TNotTaught &b) { return a.path < b.path; });
    for (const TSurveyedSample &taught : survey.samples)
        ++survey.countOf[taught.letterClass - 1];
    findDuplicates(survey);
    return survey;
}

std::vector<TDoubtfulSample> DoubtfulSamples(TLetterNetwork &network, const TSampleSurvey &survey, int count,
                                             const std::atomic<bool> *stop)
{
    std::vector<TDoubtfulSample> read;
    for (int n = 0; n < int(survey.samples.size()) && !(stop && stop->load()); ++n) {
        const TSurveyedSample &sample = survey.samples[n];
        TDoubtfulSample doubtful;
        doubtful.sample = n;
        doubtful.answerClass = LetterToClass(FirstLetter(network.Recognize(sample.glyph)));
        const std::vector<double> outputs = network.State().letterOutputs;
        // Besides having no meaning as a margin, a NaN would break the ordering the sort below
        // relies on.
        if (outputs.size() < LetterCount || std::isnan(outputs[sample.letterClass - 1]))
            continue;
        doubtful.ownOutput = outputs[sample.letterClass - 1];
        double other = -std::numeric_limits<double>::infinity();
        for (int k = 1; k <= LetterCount; ++k)
            if (k != sample.letterClass && !std::isnan(outputs[k - 1]))
                other = std::max(other, outputs[k - 1]);
        // Own output 0.4 against a best other of 0.7 gives -0.3, ahead of 0.9 against 0.2, which
        // gives 0.7.
        doubtful.margin = doubtful.ownOutput - other;
        read.push_back(doubtful);
    }
    std::stable_sort(read.begin(), read.end(),
                     [](const TDoubtfulSample &a, const TDoubtfulSample &b) { return a.margin < b.margin; });
    if (int(read.size()) > count)
        read.resize(std::size_t(count));
    return read;
}

std::array<bool, LetterCount> FewSamples(const std::array<int, LetterCount> &countOf)
{
    std::vector<int> some;
    for (const int count : countOf)
        if (count > 0)
            some.push_back(count);
    std::sort(some.begin(), some.end());
    // For an even number of letters this is the upper of the two middle counts. Counts 4, 10 and
    // 20 give 10, so 4 is few (8 < 10) while 5 would not be. With no samples at all, every letter
    // is few.
    const int middle = some.empty() ? 0 : some[some.size() / 2];
    std::array<bool, LetterCount> few{};
    for (int k = 0; k < LetterCount; ++k)
        few[k] = countOf[k] == 0 || 2 * countOf[k] < middle;
    return few;
}
