#pragma once

#include "platform/Bitmap.h"

#include <QString>

// Saves glyph as a sample of the letter answerText begins with (a small
// letter stands for its capital) in folder, which is made when missing: a
// 32×32 24-bit BMP named by the letter and the first free number, such as
// "Ж_свой_3.bmp". Never replaces a file. Gives the path written. Refuses an
// empty answer, one that is no Russian letter, a glyph that is not 32×32 or
// that has no ink, and fails as file writing does.
QString SaveOwnSample(const TBitmap &glyph, const QString &answerText, const QString &folder);
