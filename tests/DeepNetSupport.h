#pragma once

#include "network/DeepNet.h"

// Helpers for deep networks whose parameters a test sets by hand.
namespace DeepNetSupport {

using Net = TDeepNet;

// Pixel (x, y) of the glyph as an index among the inputs.
constexpr int at(int x, int y) { return y * Net::Side + x; }
// Two pixels in different 4 × 4 blocks, so that they reach different features.
constexpr int P = at(9, 6), Q = at(21, 25);

// The feature (after both poolings) that pixel n of channel 0 reaches.
inline int featureOf(int n)
{
    return ((n / Net::Side / 4) * Net::Pooled2 + n % Net::Side / 4) * Net::Channels2;
}

} // namespace DeepNetSupport
