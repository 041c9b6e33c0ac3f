#include "lessons/Robustness.h"

#include "glyph/Glyph.h"
#include "letters/Alphabet.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QRegularExpression>

quint32 GlyphDistortionSeed(quint32 seed, int n)
{
    // A 32-bit mixer over the pair, so that neighbouring glyphs and
    // neighbouring seeds draw unrelated distortions.
    quint32 z = seed ^ (quint32(n) * 0x9E3779B9u);
    // Each step can be undone, the multipliers being odd, so under one seed different n give
    // different results.
    z = (z ^ (z >> 16)) * 0x7FEB352Du;
    z = (z ^ (z >> 15)) * 0x846CA68Bu;
    return z ^ (z >> 16);
}

TRobustness TryDistortion(TLetterNetwork &network, const std::vector<TLabelledGlyph> &glyphs, TDistortion kind,
                          const std::vector<int> &strengths, quint32 seed, const TRobustnessProgress &progress,
                          const std::atomic<bool> *stop, QString *reading)
{
    TRobustness result;
    result.kind = kind;
    result.seed = seed;
    const int total = int(strengths.size() * glyphs.size());
    int done = 0;
    for (const int strength : strengths) {
        // A stop is seen once a strength is read, so that a stopped try
        // always has a point to show, however soon it came.
        if (!result.points.empty() && stop != nullptr && stop->load()) {
            result.stopped = true;
            break;
        }
        TRobustnessPoint point;
        point.strength = strength;
        for (std::size_t n = 0; n < glyphs.size(); ++n) {
            const TLabelledGlyph &glyph = glyphs[n];
            const TBitmap spoilt = Distorted(glyph.glyph, kind, strength, GlyphDistortionSeed(seed, int(n)));
            if (reading)
                *reading = glyph.path;
            // A glyph spoilt to nothing holds no letter to read; a sample
            // without ink of its own is the network's to read or refuse.
            const bool ask = HasInk(spoilt) || !HasInk(glyph.glyph);
            const int answer = ask ? LetterToClass(FirstLetter(network.Recognize(spoilt))) : 0;
            ++point.total;
            if (glyph.letterClass >= 1 && glyph.letterClass <= LetterCount)
                ++point.totalOf[glyph.letterClass - 1];
            if (answer == glyph.letterClass && answer != 0) {
                ++point.right;
                ++point.rightOf[answer - 1];
            }
            if (progress)
                progress(++done, total);
        }
        result.points.push_back(point);
    }
    return result;
}

std::vector<int> ParseStrengths(const QString &text)
{
    static const QRegularExpression between(QStringLiteral("[\\s,;]+"));
    std::vector<int> strengths;
    for (const QString &part : text.split(between, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int strength = part.toInt(&ok);
        if (!ok || strength < -1000 || strength > 1000) {
            strengths.clear();
            break;
        }
        strengths.push_back(strength);
    }
    if (strengths.empty())
        throw Exception(QCoreApplication::translate("Robustness", "Силы искажения — целые числа через пробел, например «0 5 10».")
                            .toStdString());
    return strengths;
}

QString DistortionTitle(TDistortion kind)
{
    switch (kind) {
    case TDistortion::Noise:
        return QCoreApplication::translate("TRobustnessWindow", "шум");
    case TDistortion::Shift:
        return QCoreApplication::translate("TRobustnessWindow", "сдвиг");
    case TDistortion::Rotation:
        return QCoreApplication::translate("TRobustnessWindow", "поворот");
    case TDistortion::Pen:
        return QCoreApplication::translate("TRobustnessWindow", "толщина пера");
    }
    return {};
}
