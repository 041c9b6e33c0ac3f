#pragma once

#include "platform/Bitmap.h"

// The program's pixel budget, but with fewer pixels: a claimed picture of 64
// million pixels is legal, and allocating it for every input would slow the
// fuzzer a hundredfold without reaching new code. Fewer free pixels, too, so
// that small inputs reach the rule that ties a claim to its data.
inline TPictureLimits fuzzLimits()
{
    TPictureLimits limits;
    limits.maxPixels = 1 << 16;
    limits.freePixels = 1 << 12;
    return limits;
}
