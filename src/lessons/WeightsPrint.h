#pragma once

#include "network/LetterNetwork.h"

#include <QString>

// A short print of every weight of network, 8 hex digits of a 64-bit FNV-1a
// hash of their bit patterns, weight by weight: reading glyphs never changes
// it, teaching does, so a class can watch whether a network learns while it
// reads. Quick enough for the pixel network's million weights. Empty when
// there is no network.
QString WeightsPrint(const TLetterNetwork &network);
