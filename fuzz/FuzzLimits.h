#pragma once

#include "platform/Bitmap.h"

// The program's limits, but with fewer pixels: a claimed picture of 64
// million pixels is legal, and allocating it for every input would slow the
// fuzzer a hundredfold without reaching new code.
inline TPictureLimits fuzzLimits()
{
    TPictureLimits limits;
    limits.maxPixels = 1 << 16;
    return limits;
}
