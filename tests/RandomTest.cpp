#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DrawCase {
    const char *name;
    std::uint32_t seed;
    std::uint32_t range;
    std::vector<std::uint32_t> draws;
};

// The draws of libstdc++'s std::uniform_int_distribution over mt19937, to
// which networks saved from a seed owe their weights. A range near 2^32
// rejects about a third of the engine's draws, so its row checks the retries.
const DrawCase drawCases[] = {
    {"Digits", 1, 10, {4, 9, 7, 9, 0, 1, 3, 9, 1, 2, 0, 3}},
    {"DigitsFromTheDefaultSeed", 5489, 10, {8, 1, 9, 8, 1, 9, 9, 2, 6, 3, 0, 5}},
    {"RangeThatRejects", 1, 3000000000u, {1251065995, 2991554424, 2160973467, 2797672083, 384373343, 440267677}},
};

class DrawBelowTest : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawBelowTest, GivesTheSameDrawsWithAnyStandardLibrary)
{
    const DrawCase &c = GetParam();
    std::mt19937 engine(c.seed);
    for (std::uint32_t expected : c.draws)
        EXPECT_EQ(DrawBelow(engine, c.range), expected);
}

INSTANTIATE_TEST_SUITE_P(Draws, DrawBelowTest, testing::ValuesIn(drawCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RandomTest, TheProgramsGeneratorDrawsTheSameWayAfterASeed)
{
    RandSeed(1);
    std::vector<int> drawn;
    for (int k = 0; k < 12; ++k)
        drawn.push_back(Random(10));
    EXPECT_EQ(drawn, (std::vector<int>{4, 9, 7, 9, 0, 1, 3, 9, 1, 2, 0, 3}));
    EXPECT_EQ(Random(1), 0);
}

} // namespace
