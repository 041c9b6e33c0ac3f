#pragma once

#include "platform/Bitmap.h"

#include <QString>

// Saves glyph as a sample of the letter answerText begins with (a small
// letter stands for its capital) in folder, which is made when missing: a
// 32×32 24-bit BMP named by the letter, who made it and the first free
// number, such as "Ж_свой_3.bmp" or "Ж_Маша_1.bmp". Never replaces a file. Gives the path written. Refuses an
// empty answer, one that is no Russian letter, a who that is not a clean
// name (see CleanSampleAuthor), a glyph that is not 32×32 or
// that has no ink, and fails as file writing does.
QString SaveOwnSample(const TBitmap &glyph, const QString &answerText, const QString &folder,
                      const QString &who = QStringLiteral("свой"));

// A name typed for a sample's author made fit for a file name: letters of any
// alphabet, digits and dashes, spaces and other marks between words becoming
// one dash, at most 32 characters, no dash at either end. Empty when nothing
// of it is left.
QString CleanSampleAuthor(const QString &typed);

// Raises SaveOwnSample's refusal of glyph (not 32×32, no ink); nothing for a
// glyph that can be a sample.
void CheckOwnSampleGlyph(const TBitmap &glyph);

// How many of a run's samples were the class's own, for the status bar:
// "1 свой образец", "12 своих образцов".
QString OwnSamplesTaughtText(int count);
