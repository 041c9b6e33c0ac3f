/*
 * Turns a run's settings into text and reads a typed rate back. RunName builds on RateText, whose
 * output ParseRate accepts, whether a fraction or a decimal.
 */
#include "teaching/RunSettings.h"

#include <QObject>

#include <cmath>

QString RateText(double rate)
{
    int exponent = 0;
    // frexp gives 0.5 only for powers of two: 1/8 is 0.5 * 2^-2, so the shift is 3 and the text
    // "1/8". The lower bound keeps the shift at 62 or less, within 64 bits.
    if (std::frexp(rate, &exponent) == 0.5 && exponent <= 1 && exponent > -62)
        return exponent == 1 ? QStringLiteral("1") : QStringLiteral("1/%1").arg(quint64(1) << (1 - exponent));
    return QString::number(rate, 'g', 17);
}

bool ParseRate(const QString &text, double &rate)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (const qsizetype slash = t.indexOf(u'/'); slash >= 0) {
        const double numerator = t.left(slash).toDouble(&ok);
        if (!ok)
            return false;
        const double denominator = t.mid(slash + 1).toDouble(&ok);
        if (!ok || denominator == 0)
            return false;
        rate = numerator / denominator;
        return std::isfinite(rate);
    }
    rate = t.toDouble(&ok);
    return ok && std::isfinite(rate);
}

QString RunName(TNetKind kind, int passes, const TRunSettings &settings, int samples)
{
    QStringList parts;
    parts << (kind == TNetKind::Whole  ? QObject::tr("буквы целиком")
              : kind == TNetKind::Deep ? QObject::tr("глубокая сеть")
                                       : QObject::tr("пиксели"));
    parts << QObject::tr("%1 пр.").arg(passes);
    if (kind == TNetKind::Whole)
        parts << QObject::tr("скорость %1").arg(RateText(settings.rate));
    // Only a whole-glyph run has a seed to name when none was set; the other kinds read
    // settings.seed here only once it is known to hold a value.
    if (kind == TNetKind::Whole || settings.seed)
        parts << QObject::tr("зерно %1").arg(kind == TNetKind::Whole ? OrderSeed(settings) : *settings.seed);
    else
        parts << QObject::tr("зерно случайное");
    parts << QObject::tr("%1 обр.").arg(samples);
    return parts.join(QStringLiteral(", "));
}
