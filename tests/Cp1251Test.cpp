/*
 * Checks conversion between Windows-1251 bytes and Unicode, the code page's upper and lower case,
 * and taking the first character of a text. Characters the code page lacks come back as '?'.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1251, EveryByteRoundTripsThroughUnicode)
{
    // For all 256 to return unchanged, no two bytes may share a Unicode character, and bytes
    // without a letter need one too.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(ToCp1251(FromCp1251(static_cast<unsigned char>(b))), b) << b;
    EXPECT_EQ(FromCp1251(0xA8), U'Ё');
    EXPECT_EQ(FromCp1251(0xB8), U'ё');
    EXPECT_EQ(FromCp1251(0xC0), U'А');
    EXPECT_EQ(FromCp1251(0xFF), U'я');
    EXPECT_EQ(FromCp1251(0xB9), U'№');
    EXPECT_EQ(ToCp1251(U'Ω'), '?');
    EXPECT_EQ(ToCp1251(U'é'), '?');
}

struct CaseRow {
    const char *name;
    unsigned char small, capital;
};

class Cp1251CaseTest : public testing::TestWithParam<CaseRow> {};

TEST_P(Cp1251CaseTest, FoldsBothWays)
{
    // Where small and capital are equal in a row, these lines check that the byte is left alone.
    EXPECT_EQ(UpperCp1251(GetParam().small), GetParam().capital);
    EXPECT_EQ(LowerCp1251(GetParam().capital), GetParam().small);
    EXPECT_EQ(UpperCp1251(GetParam().capital), GetParam().capital);
}

INSTANTIATE_TEST_SUITE_P(Cp1251, Cp1251CaseTest, testing::Values(
    CaseRow{"A", 0xE0, 0xC0},
    CaseRow{"Ya", 0xFF, 0xDF},
    CaseRow{"Yo", 0xB8, 0xA8},
    CaseRow{"Latin", 'q', 'Q'},
    CaseRow{"UkrainianI", 0xB3, 0xB2},
    CaseRow{"Dje", 0x90, 0x80},
    CaseRow{"DigitStays", '7', '7'},
    CaseRow{"NumeroStays", 0xB9, 0xB9},
    CaseRow{"MicroHasNoCapitalHere", 0xB5, 0xB5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Cp1251, FirstCharacterOfText)
{
    EXPECT_EQ(FirstCharToCp1251(QStringLiteral("Жук")), 0xC6);
    EXPECT_EQ(FirstCharToCp1251(QStringLiteral("ёж")), 0xB8);
    // This character takes two UTF-16 units in a QString, yet gives a single '?', as an empty text
    // does.
    EXPECT_EQ(FirstCharToCp1251(QString::fromUtf8("\U0001F600")), '?');
    EXPECT_EQ(FirstCharToCp1251(QString()), '?');
    EXPECT_EQ(Cp1251ToString(0xA8), QStringLiteral("Ё"));
    EXPECT_EQ(Cp1251ToString('?'), QStringLiteral("?"));
}

} // namespace
