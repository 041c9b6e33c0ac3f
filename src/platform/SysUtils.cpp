/*
 * Parses text as a 32-bit integer: leading spaces, one optional sign, an optional $ or 0x prefix,
 * then digits to the end. TryStrToInt returns nullopt for text that does not fit this, and
 * StrToInt turns that into EConvertError.
 */
#include "platform/SysUtils.h"

#include <cstdint>

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    return d < base ? d : -1;
}

} // namespace

std::optional<int> TryStrToInt(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Empty text, or a sign or prefix with no digit after it, ends here.
    if (i == n)
        return std::nullopt;

    // Hexadecimal may fill all 32 bits; decimal stops at the signed limits.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0)
            return std::nullopt;
        magnitude = magnitude * base + d;
        // Checked after each digit, so magnitude stays far below the 64-bit limit however long the
        // text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    const std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // Negated as unsigned, so "-2147483648" does not overflow; "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

int StrToInt(const QString &text)
{
    if (const std::optional<int> value = TryStrToInt(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
}
