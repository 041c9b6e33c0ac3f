/*
 * Averages the prepared glyphs of each letter and sets a letter neuron's weights against that
 * average. AverageTaughtGlyphs loads the samples of the folders and hands them to AverageGlyphs;
 * TemplateRow then reads the finished averages, once for each letter wanted, and builds three maps
 * and a likeness from them.
 */
#include "lessons/LetterTemplates.h"

#include "glyph/Prepare.h"
#include "platform/Exception.h"

#include <QCoreApplication>

#include <cmath>

// Counts the samples that went into an average, not those in empty.
int TGlyphAverages::Total() const
{
    int total = 0;
    for (int count : counts)
        total += count;
    return total;
}

TGlyphAverages AverageGlyphs(const std::vector<TLabelledGlyph> &samples)
{
    TGlyphAverages result;
    // Summed in long double: thousands of levels that are powers of two add
    // up the same whichever order the samples come in.
    std::vector<std::array<long double, GlyphPixels>> sums(LetterCount);
    for (auto &sum : sums)
        sum.fill(0.0L);
    for (const TLabelledGlyph &sample : samples) {
        // A sample of no letter is passed over without a trace: it enters neither counts nor
        // empty.
        if (sample.letterClass < 1 || sample.letterClass > LetterCount)
            continue;
        TGlyphInputs prepared;
        // A glyph that cannot be prepared is counted and skipped, so it does not end the whole
        // run. Preparation finishes before anything is added, which keeps the sums and counts in
        // step.
        try {
            prepared = PrepareGlyph(sample.glyph);
        } catch (const Exception &) {
            ++result.empty;
            continue;
        }
        auto &sum = sums[std::size_t(sample.letterClass - 1)];
        for (std::size_t i = 0; i < prepared.size(); ++i)
            sum[i] += prepared[i];
        ++result.counts[std::size_t(sample.letterClass - 1)];
    }
    // Letters without samples are skipped, which avoids dividing by 0 and leaves their averages at
    // 0. A pixel sum of 1.5 over 3 samples becomes 0.5.
    for (std::size_t k = 0; k < std::size_t(LetterCount); ++k)
        if (result.counts[k] > 0)
            for (std::size_t i = 0; i < std::size_t(GlyphPixels); ++i)
                result.averages[k][i] = double(sums[k][i] / result.counts[k]);
    return result;
}

TGlyphAverages AverageTaughtGlyphs(const QStringList &folders)
{
    // Declared outside the try so that the handler can still name the file being read when loading
    // failed.
    QString reading;
    try {
        return AverageGlyphs(LoadTaughtSamples(folders, &reading));
    } catch (const Exception &error) {
        throw Exception(QCoreApplication::translate("LetterTemplates", "Образец %1 не читается: %2")
                            .arg(reading, QString::fromUtf8(error.what()))
                            .toStdString());
    }
}

namespace {

// The largest magnitude, ignoring infinities and NaN; 0 when nothing finite is left, which callers
// test before dividing.
double greatest(const std::vector<double> &values)
{
    double most = 0.0;
    for (double value : values)
        if (std::isfinite(value))
            most = std::max(most, std::abs(value));
    return most;
}

// The dot product over the product of the lengths: (3, 4) and (4, 3) give 24 / √(25 × 25) = 0.96.
double cosine(const std::vector<double> &a, const std::vector<double> &b)
{
    long double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ab += static_cast<long double>(a[i]) * b[i];
        aa += static_cast<long double>(a[i]) * a[i];
        bb += static_cast<long double>(b[i]) * b[i];
    }
    // Written as a negation so that a NaN, which fails every comparison, is caught together with
    // an all-zero vector.
    if (!(aa > 0 && bb > 0) || !std::isfinite(double(ab)))
        return std::nan("");
    return double(ab / std::sqrt(aa * bb));
}

} // namespace

TTemplateRow TemplateRow(int letter, const std::vector<double> &letterWeights, const TGlyphAverages &averages)
{
    TTemplateRow row;
    const QString name = LetterText(letter);
    row.weights.title = QCoreApplication::translate("LetterTemplates", "%1 веса").arg(name);
    row.weights.values = letterWeights;
    row.weights.scale = SymmetricScale(letterWeights.data(), letterWeights.size());
    row.average.title = QCoreApplication::translate("LetterTemplates", "%1 среднее").arg(name);
    row.average.diverging = false;
    // A number outside the alphabet gets an all-zero average and keeps 0 samples.
    if (letter >= 1 && letter <= LetterCount) {
        const TGlyphInputs &average = averages.averages[std::size_t(letter - 1)];
        row.average.values.assign(average.begin(), average.end());
        row.samples = averages.counts[std::size_t(letter - 1)];
    } else {
        row.average.values.assign(std::size_t(GlyphPixels), 0.0);
    }
    const double ink = greatest(row.average.values);
    row.average.scale = ink > 0 ? ink : 1.0;
    row.difference.title = QCoreApplication::translate("LetterTemplates", "%1 разность").arg(name);
    const double most = greatest(letterWeights);
    row.difference.values.resize(row.average.values.size());
    // Weights and ink have different units, so each is divided by its own greatest value first. A
    // weight of 2 where the greatest is 4, under the darkest ink, gives 0.5 − 1 = −0.5. A weight
    // that is lacking becomes NaN, and a greatest value of 0 skips the division.
    for (std::size_t i = 0; i < row.difference.values.size(); ++i) {
        const double weight = i < letterWeights.size() ? letterWeights[i] : std::nan("");
        row.difference.values[i] = (most > 0 ? weight / most : weight) - (ink > 0 ? row.average.values[i] / ink : 0.0);
    }
    row.difference.scale = SymmetricScale(row.difference.values.data(), row.difference.values.size());
    // Taken from the raw values: a cosine does not change when either side is scaled by a positive
    // factor.
    row.likeness = cosine(letterWeights, row.average.values);
    return row;
}
