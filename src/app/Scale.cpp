/*
 * Chooses and converts display scales in percent: StartScale tries the entries of Scales through
 * ScaleFits, and the last two functions translate to and from Qt's factor text.
 */
#include "app/Scale.h"

#include <cmath>

bool ScaleFits(const QSize &window, const QSize &screen, int percent)
{
    // Cross-multiplied in 64 bits, so nothing is rounded: 785 wide at 150 % gives 117750, within
    // the 128000 of a 1280 screen.
    return qint64(window.width()) * percent <= qint64(screen.width()) * 100
           && qint64(window.height()) * percent <= qint64(screen.height()) * 100;
}

int StartScale(int saved, const QSize &window, const QSize &screen)
{
    int chosen = 100;
    // Scales ascends, so the last one to fit is the largest; 100 stands even when it does not fit.
    for (const int percent : Scales)
        if (percent <= saved && ScaleFits(window, screen, percent))
            chosen = percent;
    return chosen;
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
