#pragma once

#include "platform/Bitmap.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// The ways a glyph can be spoilt on purpose, to see how much of it a network
// takes before it fails. Each works on a black-on-white bitmap, where every
// pixel that is not white is ink, and gives pure black on white.
enum class TDistortion {
    Noise,    // a share of the pixels flipped, in per cent
    Shift,    // the whole glyph moved, in pixels, the ink leaving the square lost
    Rotation, // turned about the square's centre, in degrees
    Pen,      // strokes thinner (negative) or thicker (positive), in pixels
};

// Every distortion, in the order the lessons offer them.
const std::vector<TDistortion> &AllDistortions();
// "noise", "shift", "rotation" or "pen", as the command line names them.
QString DistortionName(TDistortion kind);
// The distortion the command line names name; false for none.
bool DistortionOfName(const QString &name, TDistortion &kind);
// The strengths tried by default, from none upward.
std::vector<int> DefaultStrengths(TDistortion kind);

// glyph spoilt by kind at strength. Where the distortion is random (which
// pixels flip, which way a glyph moves or turns) it is drawn from seed alone,
// the same on every platform; strength 0 gives the glyph's own ink.
TBitmap Distorted(const TBitmap &glyph, TDistortion kind, int strength, quint32 seed);
