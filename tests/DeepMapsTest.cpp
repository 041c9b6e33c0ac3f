#include "DeepNetSupport.h"

#include "lessons/DeepMaps.h"

#include "network/DeepNet.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace DeepNetSupport;

// A network without biases whose channel 0 passes each pixel unchanged
// through both convolutions; hidden unit 0 sees P's feature and gives "А" 2
// per unit of it, hidden unit 1 sees Q's and gives "Б" 1. Every other
// parameter is 0, so each letter's score is known by hand.
TDeepNet oneWayNet()
{
    std::vector<float> p(Net::ParameterCount, 0.0f);
    p[Net::Conv1Weights + 4 * Net::Channels1 + 0] = 1.0f;                     // centre, channel 0
    p[Net::Conv2Weights + (4 * Net::Channels1 + 0) * Net::Channels2 + 0] = 1.0f; // centre, 0 → 0
    p[Net::HiddenWeights + featureOf(P) * Net::Hidden + 0] = 1.0f;
    p[Net::HiddenWeights + featureOf(Q) * Net::Hidden + 1] = 1.0f;
    p[Net::OutputWeights + 0 * Net::Outputs + 0] = 2.0f;
    p[Net::OutputWeights + 1 * Net::Outputs + 1] = 1.0f;
    // A filter with a sign pattern of its own, to read back in place.
    for (int k = 0; k < 9; ++k)
        p[Net::Conv1Weights + k * Net::Channels1 + 7] = float(k - 4) / 8.0f;
    TDeepNet net;
    net.CreateFrom(p);
    return net;
}

Net::TInputs inked(std::initializer_list<int> pixels)
{
    Net::TInputs inputs{};
    for (int n : pixels)
        inputs[std::size_t(n)] = 1.0f;
    return inputs;
}

TEST(DeepMaps, LayerMapsHaveTheLayersShapesAndValues)
{
    const TDeepNet net = oneWayNet();
    Net::Activations a;
    net.Forward(inked({P}), a);
    const TDeepLayerMaps maps = DeepLayerMaps(net, a);

    ASSERT_EQ(maps.filters.size(), 8u);
    for (const TValueMap &filter : maps.filters) {
        EXPECT_EQ(filter.width, 3);
        EXPECT_EQ(filter.height, 3);
        ASSERT_EQ(filter.values.size(), 9u);
        EXPECT_TRUE(filter.diverging);
        EXPECT_EQ(filter.scale, 1.0);
    }
    EXPECT_EQ(maps.filters[0].values, (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    // Row by row: (ky, kx) at ky * 3 + kx.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(maps.filters[7].values[std::size_t(k)], (k - 4) / 8.0) << k;
    EXPECT_EQ(maps.filterScale, 1.0);

    EXPECT_EQ(maps.input.values[std::size_t(P)], 1.0);
    EXPECT_EQ(std::accumulate(maps.input.values.begin(), maps.input.values.end(), 0.0), 1.0);

    ASSERT_EQ(maps.layer1.size(), 8u);
    ASSERT_EQ(maps.layer2.size(), 16u);
    EXPECT_EQ(maps.layer1[0].width, 32);
    EXPECT_EQ(maps.layer2[0].width, 16);
    ASSERT_EQ(maps.layer2[0].values.size(), 256u);
    // Channel 0 copies the pixel.
    EXPECT_EQ(maps.layer1[0].values[std::size_t(P)], 1.0);
    EXPECT_EQ(std::accumulate(maps.layer1[0].values.begin(), maps.layer1[0].values.end(), 0.0), 1.0);
    // Output pixel (x, y) sees the ink at P through weight (ky, kx) with
    // P = (x + kx - 1, y + ky - 1): the pixel above-left of P sees it at
    // (2, 2), +4/8, the one below-right at (0, 0), -4/8, cut by ReLU.
    EXPECT_EQ(maps.layer1[7].values[std::size_t(P - Net::Side - 1)], 0.5);
    EXPECT_EQ(maps.layer1[7].values[std::size_t(P + Net::Side + 1)], 0.0);
    EXPECT_EQ(maps.layer1[7].values[std::size_t(P - 1)], 0.125);
    EXPECT_EQ(maps.layer1[0].scale, 1.0) << "the layer's greatest value";
    EXPECT_EQ(maps.layer2[0].values[std::size_t((6 / 2) * 16 + 9 / 2)], 1.0);
    EXPECT_EQ(maps.layer2[0].scale, 1.0);
    ASSERT_EQ(maps.hidden.values.size(), 64u);
    EXPECT_EQ(maps.hidden.values[0], 1.0);
    EXPECT_EQ(maps.hidden.values[1], 0.0);

    EXPECT_TRUE(DeepLayerMaps(TDeepNet(), a).filters.empty());
}

struct WhyCase {
    const char *name;
    std::vector<int> ink;
    int against;
    int winner, runnerUp;
    // The contributions of P and Q; every other pixel's is 0.
    double atP, atQ;
};

class DeepWhy : public ::testing::TestWithParam<WhyCase> {};

// Gradient × input of a network without biases adds up to the margin, and
// its sign follows the pixel that decides.
TEST_P(DeepWhy, FollowsThePixelThatDecides)
{
    const WhyCase &c = GetParam();
    const TDeepNet net = oneWayNet();
    Net::Activations a;
    Net::TInputs inputs{};
    for (int n : c.ink)
        inputs[std::size_t(n)] = 1.0f;
    net.Forward(inputs, a);
    const TDeepReasons reasons = ExplainDeepAnswer(net, a, c.against);
    ASSERT_TRUE(reasons.known);
    EXPECT_EQ(reasons.winner, c.winner);
    EXPECT_EQ(reasons.runnerUp, c.runnerUp);
    EXPECT_EQ(reasons.runnerUpChosen, c.against != 0 && c.against != c.winner);
    ASSERT_EQ(reasons.contributions.size(), 1024u);
    for (int n = 0; n < 1024; ++n) {
        const double expected = n == P ? c.atP : n == Q ? c.atQ : 0.0;
        ASSERT_EQ(reasons.contributions[std::size_t(n)], expected) << "pixel " << n;
    }
    const double total = std::accumulate(reasons.contributions.begin(), reasons.contributions.end(), 0.0);
    EXPECT_EQ(total, reasons.winnerScore - reasons.runnerUpScore);

    const TWhyMaps why = DeepWhyMaps(reasons, std::vector<double>(inputs.begin(), inputs.end()));
    ASSERT_EQ(why.maps.size(), 3u);
    EXPECT_EQ(why.maps[2].values, reasons.contributions);
    EXPECT_TRUE(why.lines.join(' ').contains(QStringLiteral("приближение")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeepWhy,
    ::testing::Values(WhyCase{"P_alone_makes_A", {P}, 0, 1, 2, 2.0, 0.0},
                      WhyCase{"Q_alone_makes_B", {Q}, 0, 2, 1, 0.0, 1.0},
                      WhyCase{"both_P_for_A_Q_against", {P, Q}, 0, 1, 2, 2.0, -1.0},
                      WhyCase{"against_V_only_P_counts", {P, Q}, 3, 1, 3, 2.0, 0.0},
                      WhyCase{"against_the_winner_is_the_next_best", {P}, 1, 1, 2, 2.0, 0.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DeepWhy, UnknownWithoutNetworkOrNumbers)
{
    Net::Activations a;
    EXPECT_FALSE(ExplainDeepAnswer(TDeepNet(), a).known);
    TDeepNet net = oneWayNet();
    net.Forward(inked({P}), a);
    a.probabilities[4] = std::nanf("");
    EXPECT_FALSE(ExplainDeepAnswer(net, a).known);
    EXPECT_TRUE(DeepWhyMaps(ExplainDeepAnswer(net, a), {}).maps.empty());
}

} // namespace
