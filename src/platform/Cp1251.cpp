#include "platform/Cp1251.h"

namespace {

// 0x80 to 0xBF; 0xC0 to 0xFF are А..я in Unicode order. 0x98 is unassigned and
// maps to U+0098 so that every byte survives a round trip.
constexpr char16_t kHighHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Maps b through a Unicode case mapping, keeping b when the result has no
// single-byte form.
unsigned char mapCase(unsigned char b, char32_t (*map)(char32_t))
{
    const char32_t mapped = map(FromCp1251(b));
    const unsigned char result = ToCp1251(mapped);
    return (result == '?' && mapped != U'?') ? b : result;
}

} // namespace

char32_t FromCp1251(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xC0)
        return kHighHalf[b - 0x80];
    return char32_t(0x0410 + (b - 0xC0));
}

unsigned char ToCp1251(char32_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (c - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kHighHalf[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

unsigned char FirstCharToCp1251(const QString &text)
{
    // A surrogate half has no single-byte form, so a character outside the
    // basic plane comes out as '?' like any other foreign character.
    return text.isEmpty() ? '?' : ToCp1251(text.at(0).unicode());
}

QString Cp1251ToString(unsigned char b)
{
    return QString(QChar(char16_t(FromCp1251(b))));
}

unsigned char UpperCp1251(unsigned char b)
{
    return mapCase(b, [](char32_t c) { return QChar::toUpper(c); });
}

unsigned char LowerCp1251(unsigned char b)
{
    return mapCase(b, [](char32_t c) { return QChar::toLower(c); });
}
