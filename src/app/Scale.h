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

// The size of the main window at 100 %, its frame included, as a start-up
// check takes it before any window exists.
inline constexpr QSize MainWindowAt100{777 + 8, 640 + 40};

// The scale to start at: saved when a window of size window at 100 % fits
// the screen's free area at it, else the largest smaller scale that fits,
// 100 % at least.
int StartScale(int saved, const QSize &window, const QSize &screen);

// The scale given by QT_SCALE_FACTOR's value, in percent; 100 when it gives none.
int ScaleOfFactor(const QByteArray &factor);
// QT_SCALE_FACTOR's value for percent: "1.25".
QByteArray FactorOfScale(int percent);
