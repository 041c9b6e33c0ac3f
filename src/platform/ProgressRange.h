#pragma once

#include "platform/Exception.h"

// An operation that the control's state does not allow.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

// The range and position of a progress bar, with the checks of the classic
// progress bar: Max may never fall below Min ("TProgressBar property out of
// range", nothing changed), and Position is kept inside the range.
class TProgressRange {
public:
    // A new bar: Min 0, Max 100, Position 0.
    TProgressRange() = default;
    // A bar in the given state (min <= max), Position clamped to the range.
    TProgressRange(int min, int max, int position);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }

    // Sets Min; raises EInvalidOperation when it would exceed Max.
    void SetMin(int value) { SetParams(value, max_); }
    // Sets Max; raises EInvalidOperation when it would fall below Min.
    void SetMax(int value) { SetParams(min_, value); }
    // Sets both bounds at once, with the same check.
    void SetParams(int min, int max);
    // Sets Position, clamped to Min..Max.
    void SetPosition(int value);

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
