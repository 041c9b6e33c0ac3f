#include "platform/NumberText.h"

#include <gtest/gtest.h>

namespace {

// The Russian forms by the last two digits: 11 to 14 take the many-form
// whatever their last digit says.
TEST(NumberTextTest, CountTakesTheRussianFormOfItsNumber)
{
    const struct {
        long long count;
        const char *text;
    } rows[] = {
        {0, "0 файлов"},    {1, "1 файл"},      {2, "2 файла"},     {4, "4 файла"},     {5, "5 файлов"},
        {11, "11 файлов"},  {12, "12 файлов"},  {14, "14 файлов"},  {21, "21 файл"},    {22, "22 файла"},
        {25, "25 файлов"},  {101, "101 файл"},  {111, "111 файлов"}, {112, "112 файлов"}, {1004, "1004 файла"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CountText(row.count, "файл", "файла", "файлов"), QString::fromUtf8(row.text)) << row.count;
}

// A decimal comma everywhere, the digits asked for, and no "-0,0" for a
// value that rounds to nothing.
TEST(NumberTextTest, NumbersTakeADecimalComma)
{
    EXPECT_EQ(DecimalText(98.64, 1), "98,6");
    EXPECT_EQ(DecimalText(3.2, 1), "3,2");
    EXPECT_EQ(DecimalText(0.0123456, 4), "0,0123");
    EXPECT_EQ(DecimalText(-7.125, 2), "-7,13");
    EXPECT_EQ(DecimalText(-0.0004, 2), "0,00");
    EXPECT_EQ(DecimalText(12345.5, 1), "12345,5");
    EXPECT_EQ(PercentText(0.986), "98,6%");
    EXPECT_EQ(PercentText(1.0), "100,0%");
    EXPECT_EQ(PercentText(1.05e-63), "0,0%");
    EXPECT_EQ(PercentText(0.25, 0), "25%");
}

} // namespace
