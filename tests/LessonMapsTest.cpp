/*
 * Checks that the maps and lines explaining an answer carry the network's own numbers. A network
 * reads a glyph, its state is taken, ExplainAnswer finds the winner and the runner-up in it, and
 * WhyMaps turns the two into maps and printed lines. The reading has to come before the state is
 * taken, since the inputs and outputs compared are those of that glyph. Letter neurons are checked
 * through the products weight × input, the pixel network through its plain weights.
 */
#include "lessons/LessonMaps.h"

#include "GlyphSupport.h"
#include "MapSupport.h"
#include "lessons/Explanation.h"
#include "letters/Alphabet.h"
#include "network/Neuron.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Random.h"


#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Adds in index order from 0.0, so an empty map totals 0. Rounding may differ from the network's
// own sum, so the totals are compared as printed text.
double total(const std::vector<double> &values)
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return sum;
}

struct WholeCase {
    const char *name;
    // The weight of input i (1..1024) of letter k; null keeps the random
    // weights of a new network.
    std::function<double(int k, int i)> weight;
    // Zero means that no particular winner is expected, and then runnerUp is not looked at either.
    char32_t winner;
    char32_t runnerUp;
};

class WhyWholeTest : public testing::TestWithParam<WholeCase> {};

// The maps are the products weight × input; the sums printed under them are
// the sums the network's neurons form, and the outputs printed are the
// network's own, to every digit printed.
TEST_P(WhyWholeTest, MapsAddUpToTheNetworksSumsAndOutputs)
{
    const WholeCase &row = GetParam();
    // Seeding before Create makes the random weights of the "NewNetwork" case the same on each
    // run.
    RandSeed(7);
    TWholeNetwork network;
    network.Create();
    if (row.weight)
        for (int k = 1; k <= 33; ++k)
            for (int i = 1; i <= 1024; ++i)
                network.Net().SetWeight(k, i, row.weight(k, i));
    const TBitmap glyph = DrawnTe();
    network.Recognize(glyph);
    const TNetworkState state = network.State();
    const TReasons reasons = ExplainAnswer(state, glyph);
    // The neuron numbers below become indexes, so the test stops here when there are no reasons.
    ASSERT_TRUE(reasons.known);
    if (row.winner) {
        EXPECT_EQ(reasons.winner.neuron, LetterToClass(row.winner));
        EXPECT_EQ(reasons.runnerUp.neuron, LetterToClass(row.runnerUp));
    }
    const std::vector<double> sums = LetterSums(state);
    ASSERT_EQ(sums.size(), 33u);

    const TWhyMaps why = WhyMaps(reasons, state.inputs);
    ASSERT_EQ(why.maps.size(), 4u);
    EXPECT_EQ(why.maps[0].values, state.inputs);
    EXPECT_FALSE(why.maps[0].diverging);
    // Neurons count from 1 and the vectors from 0: "Т" is neuron 20, so w is 19 and its weights
    // start at 19 × 1024 = 19456.
    const int w = reasons.winner.neuron - 1, r = reasons.runnerUp.neuron - 1;
    for (std::size_t i = 0; i < 1024; ++i) {
        // Exact equality holds because both sides are the same single multiplication.
        ASSERT_EQ(why.maps[1].values[i], state.letterWeights[std::size_t(w) * 1024 + i] * state.inputs[i]);
        ASSERT_EQ(why.maps[2].values[i], state.letterWeights[std::size_t(r) * 1024 + i] * state.inputs[i]);
        ASSERT_EQ(why.maps[3].values[i], why.maps[1].values[i] - why.maps[2].values[i]);
    }
    // One scale for the three diverging maps gives equal values the same colour in each.
    for (int m = 1; m <= 3; ++m)
        EXPECT_EQ(why.maps[std::size_t(m)].scale, why.scale);

    const QString text = why.lines.join(u'\n');
    for (const auto &[map, k] : {std::pair{1, w}, std::pair{2, r}}) {
        const QString printedSum = SumText(total(why.maps[std::size_t(map)].values));
        EXPECT_EQ(printedSum, SumText(sums[std::size_t(k)])) << "letter " << k + 1;
        // Sigmoid over the map's total alone must print the stored output, so no further term may
        // stand between the products and the output.
        EXPECT_EQ(OutputText(TNeuron::Sigmoid(total(why.maps[std::size_t(map)].values))), OutputText(state.letterOutputs[std::size_t(k)]));
        EXPECT_TRUE(text.contains(printedSum + QStringLiteral(" → выход ") + OutputText(state.letterOutputs[std::size_t(k)])))
            << text.toStdString();
    }
    const QString margin = SumText(sums[std::size_t(w)] - sums[std::size_t(r)]);
    EXPECT_EQ(SumText(total(why.maps[3].values)), margin);
    EXPECT_TRUE(text.contains(margin)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Whole, WhyWholeTest,
    testing::Values(
        WholeCase{"TeOverGe", [](int k, int) { return k == 20 ? 0.002 : k == 4 ? 0.001 : 0.0; }, U'Т', U'Г'},
        // The runner-up leans against the glyph's left half and for its right.
        WholeCase{"SignsMixed",
                  [](int k, int i) {
                      // Inputs run row by row from 1: i = 16 is column 15, still left, i = 17 is
                      // column 16, and i = 33 is column 0 again.
                      const bool left = (i - 1) % 32 < 16;
                      return k == 26 ? 0.004 : k == 27 ? (left ? -0.02 : 0.03) : -0.001;
                  },
                  0, 0},
        WholeCase{"NewNetwork", nullptr, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The pixel network: the two neurons' weights, their sums and outputs, and
// the sentence why every glyph ends alike.
TEST(WhyPixel, NeuronsWeightsSumsAndOutputsAreTheNetworks)
{
    TPixelNetwork network;
    network.Create();
    // The weights lie neuron after neuron, so those of neuron n start at (n - 1) × 1024.
    std::vector<double> weights(1024 * 1024, 0.0);
    for (int i = 0; i < 1024; ++i) {
        weights[4 * 1024 + std::size_t(i)] = 0.001;  // neuron 5 ("Д"): sum 1,024
        weights[39 * 1024 + std::size_t(i)] = 0.0005; // neuron 40: sum 0,512
    }
    network.SetAllWeights(weights);
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    // Pixel (x, y) has index y × 32 + x. The two black ones are 4 and 39, the pixels of neurons 5
    // and 40.
    glyph.SetPixel(4, 0, clBlack);
    glyph.SetPixel(7, 1, clBlack);
    EXPECT_EQ(network.Recognize(glyph), QStringLiteral("Д"));
    const TNetworkState state = network.State();
    const TReasons reasons = ExplainAnswer(state, glyph);
    ASSERT_TRUE(reasons.known);
    ASSERT_EQ(reasons.winner.neuron, 5);
    ASSERT_EQ(reasons.runnerUp.neuron, 40);

    const std::vector<double> winner(weights.begin() + 4 * 1024, weights.begin() + 5 * 1024);
    const std::vector<double> runnerUp(weights.begin() + 39 * 1024, weights.begin() + 40 * 1024);
    const TWhyMaps why = WhyMaps(reasons, GlyphInk(glyph), winner, runnerUp);
    // Here maps 1 and 2 are the weights themselves and no difference map follows, hence three.
    ASSERT_EQ(why.maps.size(), 3u);
    EXPECT_EQ(why.maps[0].values[4], 1.0);
    EXPECT_EQ(why.maps[0].values[39], 1.0);
    EXPECT_EQ(total(why.maps[0].values), 2.0);
    EXPECT_EQ(why.maps[1].values, winner);
    EXPECT_EQ(why.maps[2].values, runnerUp);
    EXPECT_EQ(why.winnerPixel, 4);
    EXPECT_EQ(why.runnerUpPixel, 39);
    const QString text = why.lines.join(u'\n');
    for (int n : {5, 40}) {
        const QString line = SumText(state.weightSums[std::size_t(n - 1)]) + QStringLiteral(" → выход ")
                             + OutputText(state.outputs[std::size_t(n - 1)]);
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    }
    // The sum takes 1024 weights of 0.001 though two pixels have ink: 1.024 prints as +1,02, and 1
    // / (1 + e^-1.024) is about 0.736.
    EXPECT_TRUE(text.contains(QStringLiteral("+1,02 → выход 73,6%"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("нейрон 5, буква Д")));
    EXPECT_TRUE(text.contains(QStringLiteral("нейрон 40, не буква")));
    EXPECT_TRUE(text.contains(PixelAnswerSentence()));
}

// Every figure has its numbers in words: the sum, the extremes and where
// they lie.
TEST(LessonMaps, DescriptionTellsTheMapsNumbers)
{
    EXPECT_EQ(MapDescription(DescribedMap(), true), DescribedMapText());
    // Orange for, blue against, near white at 0, each end at the scale.
    EXPECT_EQ(DivergingColour(1.0, 1.0), qRgb(230, 97, 1));
    // A value beyond the scale takes the end colour: -2.0 at scale 1.0 is plain blue.
    EXPECT_EQ(DivergingColour(-2.0, 1.0), qRgb(33, 102, 172));
    EXPECT_EQ(DivergingColour(0.0, 1.0), qRgb(247, 247, 247));
}

} // namespace
