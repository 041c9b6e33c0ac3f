#pragma once

#include "platform/Exception.h"

#include <QString>
#include <optional>

// A text that does not convert to the number asked for.
class EConvertError : public Exception {
    using Exception::Exception;
};

// The classic integer syntax: optional leading spaces, an optional
// sign, then decimal digits, or hexadecimal digits after "$" or "0x"/"0X";
// nothing may follow. Decimal values must fit a signed 32-bit integer;
// hexadecimal ones may use all 32 bits and are read as two's complement
// ("$FFFFFFFF" is -1). Empty when the text is no such integer.
std::optional<int> TryStrToInt(const QString &text);

// As TryStrToInt, raising EConvertError "'text' is not a valid integer value".
int StrToInt(const QString &text);
