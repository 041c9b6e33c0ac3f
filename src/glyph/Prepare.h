#pragma once
// Stand-in until the real preparation lands.
#include "network/WholeNet.h"
#include "platform/Bitmap.h"
#include <QtGlobal>
#include <vector>
struct TVariation { double angle = 0; };
std::vector<TVariation> MakeVariations(int count, quint32 seed);
TGlyphInputs PrepareGlyph(const TBitmap &glyph);
TGlyphInputs PrepareGlyph(const TBitmap &glyph, const TVariation &variation);
