#include "network/FastNet.h"
#include "network/WholeNet.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

class WholeNetTest : public testing::Test {
protected:
    void SetUp() override
    {
        RandSeed(1251);
        net.Create();
    }

    void setAllWeights(double value)
    {
        for (int k = 1; k <= TWholeNet::Size; ++k)
            for (int i = 1; i <= TWholeNet::Inputs; ++i)
                net.SetWeight(k, i, value);
    }

    TWholeNet net;
};

// A new network's weights are all +0.0 whatever the seed, and creating it
// draws nothing from the program's generator: a pixel network created next
// gets the same weights as without it. Before teaching every neuron answers
// 0.5 to any glyph, and creating again forgets what was taught.
TEST(WholeNetStartTest, NewWeightsAreZerosAndDrawNothing)
{
    for (const std::uint32_t seed : {1u, 1251u, 7u}) {
        RandSeed(seed);
        const int firstDraw = Random(1000000);
        TWholeNet net;
        RandSeed(seed);
        net.Create();
        EXPECT_EQ(Random(1000000), firstDraw) << seed;
        TGlyphInputs inputs{};
        inputs[0] = 1.0;
        inputs[500] = 0.25;
        net.Present(inputs);
        net.Teach(4);
        net.Create();
        for (int k = 1; k <= TWholeNet::Size; ++k)
            for (int i = 1; i <= TWholeNet::Inputs; ++i)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(net.Weight(k, i)), 0u) << seed << ' ' << k << ' ' << i;
        net.Present(inputs);
        std::array<double, TWholeNet::Size> outputs;
        net.Outputs(outputs);
        for (double out : outputs)
            EXPECT_EQ(out, 0.5);
        EXPECT_EQ(net.Winner(), 1);
    }
}

// Every neuron sees every input with its own weight: input i meets weight i.
TEST_F(WholeNetTest, EachNeuronWeighsEveryPixelOnItsOwn)
{
    setAllWeights(0.0);
    net.SetWeight(5, 100, 2.0);
    net.SetWeight(5, 101, 1.0);
    net.SetWeight(9, 101, 4.0);
    TGlyphInputs inputs{};
    inputs[99] = 0.5;  // input 100
    inputs[100] = 0.25; // input 101
    net.Present(inputs);
    std::array<double, TWholeNet::Size> outputs;
    net.Outputs(outputs);
    EXPECT_EQ(outputs[4], TNeuron::Sigmoid(1.25));
    EXPECT_EQ(outputs[8], TNeuron::Sigmoid(1.0));
    EXPECT_EQ(outputs[0], 0.5);
    EXPECT_EQ(net.Winner(), 5);
}

// The delta rule with each weight's own input: (0.5 * input) * (target - 0.5)
// from an output of 0.5, up for the letter's neuron and down for the others,
// at the classic rate of 1/2.
TEST_F(WholeNetTest, TeachingMovesEachWeightByItsInput)
{
    net.Create(TWholeNet::ClassicRate);
    setAllWeights(0.0);
    TGlyphInputs inputs{};
    inputs[0] = 1.0;
    inputs[1] = 0.5;
    inputs[1023] = 0.125;
    net.Present(inputs);
    net.Teach(3);
    for (int k = 1; k <= TWholeNet::Size; ++k) {
        const double sign = k == 3 ? 1.0 : -1.0;
        EXPECT_EQ(net.Weight(k, 1), sign * 0.25) << k;
        EXPECT_EQ(net.Weight(k, 2), sign * 0.125) << k;
        EXPECT_EQ(net.Weight(k, 1024), sign * 0.03125) << k;
        EXPECT_EQ(net.Weight(k, 3), 0.0) << k;
    }
    EXPECT_EQ(net.Winner(), 3);
}

// The same step at every rate the network is made with: (rate * input) *
// (target - 0.5), each weight exact, the fast path and the neurons alike.
TEST_F(WholeNetTest, TeachingMovesEachWeightByItsRateTimesItsInput)
{
    for (const double rate : {1.0, 0.25, TWholeNet::DefaultRate, 0x1p-16, 0.3})
        for (const bool fast : {true, false}) {
            FastNet::SetEnabled(fast);
            net.Create(rate);
            EXPECT_EQ(net.Rate(), rate);
            TGlyphInputs inputs{};
            inputs[0] = 1.0;
            inputs[1] = 0.0625;
            net.Present(inputs);
            net.Teach(3);
            for (int k = 1; k <= TWholeNet::Size; ++k) {
                const double step = (k == 3 ? 0.5 : -0.5) * rate;
                EXPECT_EQ(net.Weight(k, 1), step) << rate << ", neuron " << k;
                EXPECT_EQ(net.Weight(k, 2), step * 0.0625) << rate << ", neuron " << k;
                EXPECT_EQ(net.Weight(k, 3), 0.0) << rate << ", neuron " << k;
            }
        }
    FastNet::SetEnabled(true);
}

TEST_F(WholeNetTest, TiesGoToTheLowestLetterAndNaNIsAnInvalidOperation)
{
    setAllWeights(0.0);
    TGlyphInputs inputs{};
    inputs[0] = 1.0;
    net.SetWeight(7, 1, 3.0);
    net.SetWeight(4, 1, 3.0);
    net.Present(inputs);
    EXPECT_EQ(net.Winner(), 4);

    net.SetWeight(20, 1, std::numeric_limits<double>::quiet_NaN());
    try {
        net.Winner();
        FAIL() << "no exception";
    } catch (const EInvalidOp &e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

TEST(WholeNetEmpty, EveryOperationNeedsANetwork)
{
    TWholeNet net;
    EXPECT_FALSE(net.Exists());
    std::array<double, TWholeNet::Size> outputs;
    for (auto call : {+[](TWholeNet &n) { n.Present(TGlyphInputs{}); }, +[](TWholeNet &n) { n.Teach(1); },
                      +[](TWholeNet &n) { n.Winner(); }}) {
        try {
            call(net);
            ADD_FAILURE() << "no exception";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), "Сеть не создана.");
        }
    }
    EXPECT_THROW(net.Outputs(outputs), Exception);
    net.Create();
    net.Clear();
    EXPECT_FALSE(net.Exists());
}

} // namespace
