/*
 * Checks the bounds before storing them and clamps the position to them.
 */
#include "platform/ProgressRange.h"

#include <algorithm>

TProgressRange::TProgressRange(int min, int max, int position)
{
    SetParams(min, max);
    SetPosition(position);
}

void TProgressRange::SetParams(int min, int max)
{
    if (max < min)
        throw EInvalidOperation("TProgressBar property out of range");
    min_ = min;
    max_ = max;
    // A position of 80 becomes 50 when the range shrinks to 0..50.
    position_ = std::clamp(position_, min_, max_);
}

void TProgressRange::SetPosition(int value)
{
    position_ = std::clamp(value, min_, max_);
}
