/*
 * Checks how a network's state is turned into pictures: which values each map holds, the scale it
 * is drawn under and the colour a value gets. Most tests set a few weights by hand, present a
 * glyph, take State() and pass it to NetworkMaps, so that expected pixels can be worked out from
 * the numbers. Others test the colour and scale functions directly, the ranking of outputs, and
 * the sums behind them. Neurons, weights and letters count from 1, while vectors and pixels count
 * from 0, hence the shifts by one.
 */
#include "network/Neuron.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "letters/Alphabet.h"

#include "MapSupport.h"
#include "lessons/NetworkMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A whole-glyph network whose weights are all zero but three, given a glyph
// whose first pixel alone is ink: letter 5's weight on it makes it the winner.
TEST(NetworkMapsTest, WholeKindMapsAreTheLetterWeightsUnderOneScale)
{
    TWholeNetwork whole;
    whole.Create();
    // Overwrites whatever weights Create() made, so that the three set below decide both the scale
    // and the winner.
    for (int k = 1; k <= 33; ++k)
        for (int i = 1; i <= 1024; ++i)
            whole.Net().SetWeight(k, i, 0.0);
    // The greatest magnitude of the three, so the shared scale is 2.5 although the value is
    // negative.
    whole.Net().SetWeight(3, 10, -2.5);
    // Letter 5 sums to 1.25 * 1.0 = 1.25. The other letters have zero weight on both inked inputs,
    // so they sum to 0 and lose.
    whole.Net().SetWeight(5, 1, 1.25);
    whole.Net().SetWeight(33, 1024, 0.5);
    TGlyphInputs inputs{};
    inputs[0] = 1.0;
    // No letter has a weight on this input, so it changes no output and shows only in the glyph's
    // own map. Index 40 is pixel (8, 1), as 40 = 1 * 32 + 8.
    inputs[40] = 0.25;
    whole.Net().Present(inputs);

    const TNetworkMaps maps = NetworkMaps(whole.State());
    // One map for each of the 33 letters, then the glyph itself as the last.
    ASSERT_EQ(maps.maps.size(), 34u);
    EXPECT_EQ(maps.scale, 2.5);
    for (int k = 1; k <= 33; ++k) {
        const TValueMap &map = maps.maps[std::size_t(k - 1)];
        EXPECT_EQ(map.title, LetterText(k));
        EXPECT_TRUE(map.diverging);
        EXPECT_EQ(map.scale, 2.5);
        EXPECT_EQ(map.outlined, k == 5) << k;
        ASSERT_EQ(map.values.size(), 1024u);
        for (int i = 1; i <= 1024; ++i)
            ASSERT_EQ(map.values[std::size_t(i - 1)], whole.Net().Weight(k, i)) << k << ' ' << i;
    }
    // Weight i lies at pixel ((i - 1) % 32, (i - 1) / 32).
    const QImage third = maps.maps[2].Image();
    // Letter 3's weight 10 lands on pixel (9, 0). At -2.5 under scale 2.5 it gets the full
    // negative colour, while its neighbour at zero gets the neutral one.
    EXPECT_EQ(third.pixel(9, 0), qRgb(33, 102, 172));
    EXPECT_EQ(third.pixel(10, 0), qRgb(247, 247, 247));
    EXPECT_EQ(maps.maps[4].Image().pixel(0, 0), DivergingColour(1.25, 2.5));
    EXPECT_EQ(maps.maps[32].Image().pixel(31, 31), DivergingColour(0.5, 2.5));

    // The glyph runs from white at 0 to black at 1. It has no negative side, so it is not drawn
    // with the diverging colours.
    const TValueMap &glyph = maps.maps[33];
    EXPECT_FALSE(glyph.diverging);
    EXPECT_FALSE(glyph.outlined);
    EXPECT_EQ(glyph.values[0], 1.0);
    EXPECT_EQ(glyph.Image().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(glyph.Image().pixel(8, 1), InkColour(0.25));
    EXPECT_EQ(glyph.Image().pixel(1, 0), qRgb(255, 255, 255));
}

// Pixel n of the maps shows neuron n + 1: its weight sum and its output.
TEST(NetworkMapsTest, PixelKindMapsAreTheWeightSumsAndOutputs)
{
    TPixelNetwork pixel;
    pixel.Create();
    // One weight differs from zero in each of the two neurons, so their sums are exactly 3.0 and
    // -1.5. The other neurons keep the weights Create() gave them.
    for (int i = 1; i <= 1024; ++i) {
        pixel.Net().SetWeight(7, i, i == 1 ? 3.0 : 0.0);
        pixel.Net().SetWeight(40, i, i == 2 ? -1.5 : 0.0);
    }
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    glyph.SetPixel(6, 0, clBlack); // feeds neuron 7
    pixel.Recognize(glyph);

    const TNetworkState state = pixel.State();
    const TNetworkMaps maps = NetworkMaps(state);
    ASSERT_EQ(maps.maps.size(), 2u);
    EXPECT_EQ(maps.maps[0].values, state.weightSums);
    EXPECT_EQ(maps.maps[0].values[6], 3.0);
    EXPECT_EQ(maps.maps[0].values[39], -1.5);
    // The untouched neurons take part in the scale too, so it is computed from the state and not
    // written as a number.
    EXPECT_EQ(maps.scale, SymmetricScale(state.weightSums.data(), 1024));
    // Neuron 40 is value 39, which is pixel (7, 1), as 39 = 1 * 32 + 7.
    EXPECT_EQ(maps.maps[0].Image().pixel(7, 1), DivergingColour(-1.5, maps.scale));
    EXPECT_EQ(maps.maps[1].values, state.outputs);
    EXPECT_FALSE(maps.maps[1].diverging);
    // Every other neuron sees white, output 0.5; neuron 7 sees ink through its sum.
    EXPECT_EQ(maps.winnerNeuron, 7);
    // The sigmoid of the sum 3.0, about 0.953, which is above the 0.5 of the neurons on white and
    // so makes neuron 7 the winner.
    EXPECT_EQ(maps.maps[1].Image().pixel(6, 0), InkColour(1.0 / (1.0 + std::exp(-3.0))));
    EXPECT_EQ(maps.maps[1].Image().pixel(5, 0), InkColour(0.5));
}


struct LetterScaleCase {
    const char *name;
    TMapScale scale;
    // The strong letter's scale is 4.0. At 0.004 the weak one reaches a thousandth of it, too
    // little to move the colour off that of zero.
    double weakScale;  // letter 2's
    QRgb weakInk;      // letter 2's pixel (0, 0)
};

class LetterScaleTest : public testing::TestWithParam<LetterScaleCase> {};

// Under the shared scale the weak letter's pattern is the colour of zero;
// under its own it runs the full range, and a letter all zero keeps scale 1.
TEST_P(LetterScaleTest, WeakLetterShowsOnlyUnderItsOwnScale)
{
    const LetterScaleCase &c = GetParam();
    TNetworkMaps maps = NetworkMaps(StrongAndWeakLetters(), c.scale);
    EXPECT_EQ(maps.letterScale, c.scale);
    // The overall scale stays at the shared value even when each letter is drawn under its own.
    EXPECT_EQ(maps.scale, 4.0);
    EXPECT_EQ(maps.maps[0].scale, 4.0);
    EXPECT_EQ(maps.maps[1].scale, c.weakScale);
    EXPECT_EQ(maps.maps[2].scale, c.scale == TMapScale::PerLetter ? 1.0 : 4.0);
    EXPECT_EQ(maps.maps[1].Image().pixel(0, 0), c.weakInk);
    EXPECT_EQ(maps.maps[0].Image().pixel(0, 0), qRgb(230, 97, 1));

    // Either choice can be put on maps made under the other.
    const TMapScale other = c.scale == TMapScale::Shared ? TMapScale::PerLetter : TMapScale::Shared;
    // Switching there and back must restore the letter's scale, which fails if a switch loses what
    // is needed to work out the other choice.
    SetLetterScale(maps, other);
    SetLetterScale(maps, c.scale);
    EXPECT_EQ(maps.maps[1].scale, c.weakScale);
}

INSTANTIATE_TEST_SUITE_P(Scales, LetterScaleTest,
                         testing::Values(LetterScaleCase{"Shared", TMapScale::Shared, 4.0, qRgb(247, 247, 247)},
                                         LetterScaleCase{"PerLetter", TMapScale::PerLetter, 0.004, qRgb(230, 97, 1)}),
                         [](const auto &info) { return std::string(info.param.name); });

// The pixel kind has one diverging map and one scale whatever is chosen.
TEST(NetworkMapsTest, PixelKindKeepsItsOneScale)
{
    TPixelNetwork pixel;
    pixel.Create();
    const TNetworkState state = pixel.State();
    const TNetworkMaps maps = NetworkMaps(state, TMapScale::PerLetter);
    // The maps report the scale actually used, not the one asked for.
    EXPECT_EQ(maps.letterScale, TMapScale::Shared);
    EXPECT_EQ(maps.maps[0].scale, maps.scale);
}

TEST(NetworkMapsTest, NoNetworkHasNoMaps)
{
    // Neither network had Create() called, so there are no weights to draw and the result is empty
    // rather than a set of blank maps.
    EXPECT_TRUE(NetworkMaps(TWholeNetwork().State()).maps.empty());
    EXPECT_TRUE(NetworkMaps(TPixelNetwork().State()).maps.empty());
}

TEST(NetworkMapsTest, ColoursKeepSignsApartAndScalesSymmetric)
{
    EXPECT_EQ(DivergingColour(0.0, 2.0), qRgb(247, 247, 247));
    EXPECT_EQ(DivergingColour(2.0, 2.0), qRgb(230, 97, 1));
    EXPECT_EQ(DivergingColour(-2.0, 2.0), qRgb(33, 102, 172));
    // Values beyond the scale are held at its end colour.
    EXPECT_EQ(DivergingColour(-9.0, 2.0), DivergingColour(-2.0, 2.0));
    EXPECT_NE(DivergingColour(0.5, 2.0), DivergingColour(-0.5, 2.0));
    EXPECT_EQ(qGray(DivergingColour(1.0, 2.0)) > qGray(DivergingColour(2.0, 2.0)), true);
    // A value that is not a number gets a mid grey, distinct from the near-white of zero, so it
    // cannot pass for a zero weight.
    EXPECT_EQ(DivergingColour(NaN, 2.0), qRgb(128, 128, 128));

    const double values[] = {0.5, -3.0, NaN, std::numeric_limits<double>::infinity(), 2.0};
    // The sign is dropped and the values that are not finite are passed over, leaving 3.0 from
    // -3.0. Counting the infinity would flatten every other value to the colour of zero.
    EXPECT_EQ(SymmetricScale(values, 5), 3.0);
    const double zeros[] = {0.0, 0.0};
    // With nothing but zeros the scale is 1, which keeps it usable as a divisor.
    EXPECT_EQ(SymmetricScale(zeros, 2), 1.0);
}

struct RankCase {
    const char *name;
    std::vector<double> outputs;
    std::vector<int> order; // the first classes, greatest first
};

class RankedOutputsTest : public testing::TestWithParam<RankCase> {};

TEST_P(RankedOutputsTest, GreatestFirstLowerClassOnTiesNoNumberLast)
{
    const auto ranked = RankedOutputs(GetParam().outputs);
    ASSERT_EQ(ranked.size(), GetParam().outputs.size());
    // Only the listed head of the ranking is compared, though the size check above covers all the
    // outputs.
    for (std::size_t i = 0; i < GetParam().order.size(); ++i)
        EXPECT_EQ(ranked[i].first, GetParam().order[i]) << i;
}

std::vector<double> outputsWith(std::initializer_list<std::pair<int, double>> set)
{
    // The classes not named share 0.1, so they tie and follow in class order: with 7, 2 and 33
    // set, the next are 1 and 3.
    std::vector<double> outputs(33, 0.1);
    for (auto [k, value] : set)
        outputs[std::size_t(k - 1)] = value;
    return outputs;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RankedOutputsTest,
    testing::Values(RankCase{"Distinct", outputsWith({{7, 0.9}, {2, 0.8}, {33, 0.7}}), {7, 2, 33, 1, 3}},
                    RankCase{"Ties", outputsWith({{9, 0.9}, {4, 0.9}}), {4, 9, 1, 2}},
                    RankCase{"NoNumber", outputsWith({{1, NaN}, {3, 0.5}}), {3, 2, 4}},
                    RankCase{"None", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NetworkMapsTest, NoNumberRanksLast)
{
    const auto ranked = RankedOutputs(outputsWith({{1, NaN}, {3, 0.5}}));
    // The case list checks only the head of the ranking, so the class with no number is looked for
    // at the very end here.
    EXPECT_EQ(ranked.back().first, 1);
}

// The sums the view shows are those the neurons take the sigmoid of: the
// sigmoid of each gives the output, bit for bit.
TEST(LetterOutputsTest, SumsAreWhatTheOutputsComeFrom)
{
    TWholeNetwork whole;
    whole.Create();
    TGlyphInputs inputs{};
    // The inked inputs cycle through 0, 0.5 and 1: input 7 gets 0.5, input 14 gets 1 and input 21
    // gets 0.
    for (std::size_t i = 0; i < inputs.size(); i += 7)
        inputs[i] = (i % 3) / 2.0;
    whole.Net().Present(inputs);
    const TNetworkState state = whole.State();
    const std::vector<double> sums = LetterSums(state);
    ASSERT_EQ(sums.size(), 33u);
    // Exact equality is intended. Floating-point sums depend on the order of adding, so LetterSums
    // has to add the terms in a way that gives the neuron's own result.
    for (std::size_t k = 0; k < 33; ++k)
        EXPECT_EQ(TNeuron::Sigmoid(sums[k]), state.letterOutputs[k]) << k + 1;
    TPixelNetwork pixel;
    pixel.Create();
    // The pixel kind has no letter sums, and the answer for it is an empty vector.
    EXPECT_TRUE(LetterSums(pixel.State()).empty());
}

} // namespace
