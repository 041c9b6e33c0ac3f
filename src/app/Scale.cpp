/*
 * Converts between percent scales and Qt's scale factor, and tests window sizes.
 */
#include "app/Scale.h"

#include <cmath>

bool ScaleFits(const QSize &window, const QSize &screen, int percent)
{
    // Cross-multiplied in 64 bits to avoid rounding: 1000 at 125 % exactly fits 1250.
    return qint64(window.width()) * percent <= qint64(screen.width()) * 100
           && qint64(window.height()) * percent <= qint64(screen.height()) * 100;
}

int ScaleOfFactor(const QByteArray &factor)
{
    bool ok = false;
    const double value = factor.toDouble(&ok);
    return ok && value > 0.0 ? int(std::lround(value * 100.0)) : 100;
}

QByteArray FactorOfScale(int percent)
{
    return QByteArray::number(percent / 100.0, 'g', 6);
}
