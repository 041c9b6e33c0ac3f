#pragma once

#include <QByteArray>
#include <QSize>

#include <array>

// The scales the whole program can be shown at, in percent, as "Вид" →
// "Масштаб" offers them.
inline constexpr std::array<int, 4> Scales{100, 125, 150, 200};

// Whether a window of size window at 100 % still fits, at percent, a screen
// whose free area is screen, both in the screen's own pixels.
bool ScaleFits(const QSize &window, const QSize &screen, int percent);

// The scale given by QT_SCALE_FACTOR's value, in percent; 100 when it gives none.
int ScaleOfFactor(const QByteArray &factor);
// QT_SCALE_FACTOR's value for percent: "1.25".
QByteArray FactorOfScale(int percent);
