/*
 * Tests the reading of integers from text and the range logic behind a progress bar. One table
 * feeds one parameterised test: a row with a value expects that result, a row without one expects
 * an EConvertError quoting the text. The range tests separate two kinds of bad input: a limit that
 * would cross the other throws and changes nothing, while a position outside the limits is moved
 * to the nearer one.
 */
#include "platform/ProgressRange.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

struct IntCase {
    const char *name;
    const char *text;
    // Empty means the text must be refused; 0 stays usable as an expected result, as in the
    // LoneZero row.
    std::optional<int> value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of IntCase.
void PrintTo(const IntCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class StrToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTest, ParsesTheClassicIntegerSyntax)
{
    const IntCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.value) {
        EXPECT_EQ(StrToInt(text), *c.value);
        return;
    }
    try {
        StrToInt(text);
        FAIL() << "no exception for " << c.text;
    } catch (const EConvertError &e) {
        EXPECT_EQ(std::string(e.what()), "'" + std::string(c.text) + "' is not a valid integer value");
    }
}

// Decimal text must fit a signed int, but hex may fill all 32 bits: $80000000 is the smallest int,
// while 2147483648, the same number in decimal, is refused.
const IntCase intCases[] = {
    {"Twenty", "20", 20},
    {"LeadingBlanks", "   7", 7},
    {"PlusSign", "+3", 3},
    {"BlankThenPlus", " +3", 3},
    {"Minus", "-5", -5},
    {"MinusZero", "-0", 0},
    {"LeadingZeros", "0007", 7},
    {"Largest", "2147483647", 2147483647},
    {"Smallest", "-2147483648", -2147483647 - 1},
    {"Dollar", "$1F", 31},
    {"DollarLower", "$ff", 255},
    {"ZeroX", "0x10", 16},
    {"ZeroBigX", "0X1a", 26},
    {"SignedHex", "-$10", -16},
    {"HexAllBits", "$FFFFFFFF", -1},
    {"HexSignBit", "$80000000", -2147483647 - 1},
    {"LoneZero", "0", 0},
    {"Empty", "", std::nullopt},
    {"OnlyBlanks", "   ", std::nullopt},
    {"TrailingBlank", "3 ", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"DigitsThenLetter", "12a", std::nullopt},
    {"TooLarge", "2147483648", std::nullopt},
    {"TooSmall", "-2147483649", std::nullopt},
    {"FarTooLarge", "99999999999999999999", std::nullopt},
    {"HexTooLarge", "$100000000", std::nullopt},
    {"SignOnly", "-", std::nullopt},
    {"TwoSigns", "+-3", std::nullopt},
    {"BlankAfterSign", "- 3", std::nullopt},
    {"DollarOnly", "$", std::nullopt},
    {"ZeroXOnly", "0x", std::nullopt},
    {"HexDigitInDecimal", "1F", std::nullopt},
    {"BadHexDigit", "$1G", std::nullopt},
    {"Tab", "\t3", std::nullopt},
    {"DecimalPoint", "2.0", std::nullopt},
    {"Cyrillic", "двадцать", std::nullopt},
    {"FullWidthDigit", "\xEF\xBC\x93", std::nullopt},
    {"ArabicIndicDigit", "\xD9\xA3", std::nullopt},
};

// The suffix comes from name because GoogleTest wants unique names of ASCII letters, digits or
// underscores, which the texts are not.
INSTANTIATE_TEST_SUITE_P(Table, StrToIntTest, testing::ValuesIn(intCases),
                         [](const testing::TestParamInfo<IntCase> &info) { return std::string(info.param.name); });

TEST(ProgressRangeTest, StartsAtZeroToHundred)
{
    const TProgressRange range;
    EXPECT_EQ(range.Min(), 0);
    EXPECT_EQ(range.Max(), 100);
    EXPECT_EQ(range.Position(), 0);
}

TEST(ProgressRangeTest, MaxBelowMinIsRefusedAndChangesNothing)
{
    TProgressRange range;
    range.SetMin(1);
    range.SetPosition(1);
    // With Min at 1, 0 is the nearest refused value; Max equal to Min is accepted below.
    for (int bad : {0, -1, -2147483647 - 1}) {
        try {
            range.SetMax(bad);
            FAIL() << "no exception for Max " << bad;
        } catch (const EInvalidOperation &e) {
            EXPECT_STREQ(e.what(), "TProgressBar property out of range");
        }
        EXPECT_EQ(range.Min(), 1);
        EXPECT_EQ(range.Max(), 100);
        EXPECT_EQ(range.Position(), 1);
    }
    range.SetMax(1);
    EXPECT_EQ(range.Max(), 1);
    EXPECT_THROW(range.SetMin(2), EInvalidOperation);
    EXPECT_EQ(range.Min(), 1);
}

TEST(ProgressRangeTest, PositionStaysInsideTheRange)
{
    TProgressRange range;
    range.SetParams(1, 20);
    range.SetPosition(25);
    EXPECT_EQ(range.Position(), 20);
    range.SetPosition(-4);
    EXPECT_EQ(range.Position(), 1);
    range.SetPosition(12);
    range.SetMax(5); // a nested run's smaller range pulls the position in
    EXPECT_EQ(range.Position(), 5);

    const TProgressRange fromBar(1, 20, -1); // a bar that was reset
    EXPECT_EQ(fromBar.Position(), 1);
}

} // namespace
