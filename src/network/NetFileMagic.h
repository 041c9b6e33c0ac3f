#pragma once

#include "network/LetterNetwork.h"

#include <QByteArray>
#include <QtGlobal>

// What the whole-glyph and deep network files share: their first 8 bytes,
// and the kind field at offset 12 that tells them apart.

namespace NetFileMagic {
// Read as a double, the magic is a signalling NaN, which no arithmetic
// produces, so no classic 8192-byte network file plausibly starts with it.
constexpr char Magic[] = "VELMIK\xF1\x7F";
constexpr qsizetype MagicSize = 8;
constexpr qsizetype KindOffset = 12;

// Whether data starts with the magic but for at most two bytes: a damaged
// network file, as no other file plausibly comes that near.
inline bool NearMagic(const QByteArray &data)
{
    if (data.size() < MagicSize)
        return false;
    int differing = 0;
    for (qsizetype i = 0; i < MagicSize; ++i)
        differing += data[i] != Magic[i];
    return differing <= 2;
}
} // namespace NetFileMagic
