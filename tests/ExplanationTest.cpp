/*
 * Checks the reasons ExplainAnswer gives for an answer: the winning neuron, the one it is set
 * against, and the products or pixel behind each output. Most cases build a network, let it
 * recognize a drawn glyph, take its State and explain that, so Recognize has to come before State.
 * The tie cases fill a state by hand instead. Neurons are numbered from 1 and the vectors from 0,
 * hence the "- 1" at each lookup.
 */
#include "lessons/Explanation.h"

#include "GlyphSupport.h"
#include "letters/Alphabet.h"
#include "network/Neuron.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Letter "Т" leans on every input twice as hard as "Г"; the rest weigh
// nothing. The products, their sums and the margin then follow by hand.
TEST(Explanation, WholeGlyphReasonsAreTheProductsThatMakeTheOutputs)
{
    TWholeNetwork network;
    network.Create();
    const int te = LetterToClass(U'Т'), ge = LetterToClass(U'Г');
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            network.Net().SetWeight(k, i, k == te ? 0.002 : k == ge ? 0.001 : 0.0);
    const TBitmap glyph = DrawnTe();
    ASSERT_EQ(network.Recognize(glyph), QStringLiteral("Т"));

    const TNetworkState state = network.State();
    const TReasons reasons = ExplainAnswer(state, glyph);
    ASSERT_TRUE(reasons.known);
    EXPECT_EQ(reasons.winner.neuron, te);
    EXPECT_EQ(reasons.runnerUp.neuron, ge);
    double inputs = 0.0;
    for (double input : state.inputs)
        inputs += input;
    // A glyph with hardly any input would leave the sums close together; above 10, the winner's
    // sum exceeds 0.02 and the runner-up's 0.01.
    ASSERT_GT(inputs, 10.0);
    ASSERT_EQ(reasons.winner.products.size(), 1024u);
    for (std::size_t i = 0; i < 1024; ++i) {
        // One multiplication of the same two doubles gives the same bits, so equality is exact
        // here. The sums below need a tolerance, because adding 1024 rounded products rounds
        // differently from multiplying the total once.
        EXPECT_EQ(reasons.winner.products[i], 0.002 * state.inputs[i]);
        EXPECT_EQ(reasons.difference[i], reasons.winner.products[i] - reasons.runnerUp.products[i]);
    }
    EXPECT_NEAR(reasons.winner.sum, 0.002 * inputs, 1e-12);
    EXPECT_NEAR(reasons.runnerUp.sum, 0.001 * inputs, 1e-12);
    // The outputs shown are the network's own, and the sums give them.
    for (const TNeuronReason *reason : {&reasons.winner, &reasons.runnerUp}) {
        EXPECT_EQ(reason->output, state.letterOutputs[reason->neuron - 1]);
        EXPECT_NEAR(TNeuron::Sigmoid(reason->sum), reason->output, 1e-12);
    }
}

TEST(Explanation, PixelReasonsAreEachNeuronsOwnPixel)
{
    // Seeded before Create, so that any random numbers drawn from here on repeat from run to run.
    RandSeed(5);
    TPixelNetwork network;
    network.Create();
    const TBitmap glyph = DrawnTe();
    const QString answer = network.Recognize(glyph);
    const TNetworkState state = network.State();
    const TReasons reasons = ExplainAnswer(state, glyph);
    ASSERT_TRUE(reasons.known);
    // Only neurons 1 to 33 stand for letters; a higher winner has no letter to compare with the
    // answer.
    if (reasons.winner.neuron <= 33) {
        EXPECT_EQ(LetterText(reasons.winner.neuron), answer);
    }
    EXPECT_GE(reasons.winner.output, reasons.runnerUp.output);
    for (const TNeuronReason *reason : {&reasons.winner, &reasons.runnerUp}) {
        const int n = reason->neuron - 1;
        // Pixels run row by row, 32 to a row: neuron 34 gives n = 33, which is column 1, row 1. A
        // neuron whose pixel is not black counts a sum of 0.
        EXPECT_EQ(reason->ink, glyph.Pixel(n % 32, n / 32) == clBlack);
        EXPECT_EQ(reason->sum, reason->ink ? state.weightSums[n] : 0.0);
        EXPECT_EQ(reason->output, state.outputs[n]);
        EXPECT_TRUE(reason->products.empty());
    }
    EXPECT_TRUE(reasons.difference.empty());
}

TEST(Explanation, TiesGoToTheLowestNeuronAndNoNumberMeansNoReason)
{
    struct Case {
        const char *name;
        std::vector<double> outputs;
        bool known;
        int winner, runnerUp;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In "tie for second", neurons 1, 3 and 4 share 0.3 behind neuron 2, so 1 is the runner-up. A
    // NaN cannot be ranked and a lone neuron has no rival, so neither gives a reason; their zeros
    // are not compared.
    const Case cases[] = {
        {"tie for first", {0.2, 0.9, 0.9, 0.1}, true, 2, 3},
        {"tie for second", {0.3, 0.9, 0.3, 0.3}, true, 2, 1},
        {"first place best", {0.9, 0.2, 0.3, 0.1}, true, 1, 3},
        {"all equal", {0.5, 0.5, 0.5, 0.5}, true, 1, 2},
        {"a NaN", {0.2, nan, 0.9, 0.1}, false, 0, 0},
        {"one neuron", {0.7}, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TNetworkState state;
        state.kind = TNetKind::Whole;
        state.exists = true;
        state.letterOutputs = c.outputs;
        state.inputs.assign(2, 1.0);
        // Two inputs for each neuron, so four outputs need eight weights. All weights are equal,
        // which leaves the outputs alone to decide the order.
        state.letterWeights.assign(c.outputs.size() * 2, 0.5);
        const TReasons reasons = ExplainAnswer(state, TBitmap());
        EXPECT_EQ(reasons.known, c.known);
        if (c.known) {
            EXPECT_EQ(reasons.winner.neuron, c.winner);
            EXPECT_EQ(reasons.runnerUp.neuron, c.runnerUp);
        }
    }
    TNetworkState none;
    none.kind = TNetKind::Whole;
    EXPECT_FALSE(ExplainAnswer(none, TBitmap()).known);
}

// The winner may be set against any letter the class asks about: that
// letter takes the runner-up's place, the winner stays, and asking for the
// winner itself keeps the next best.
TEST(Explanation, WinnerIsSetAgainstTheLetterAskedFor)
{
    TWholeNetwork network;
    network.Create();
    const int te = LetterToClass(U'Т'), ge = LetterToClass(U'Г'), sha = LetterToClass(U'Ш');
    // The negative weight puts Ш below even the neurons that weigh nothing, so it can become
    // runner-up only by being asked for.
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            network.Net().SetWeight(k, i, k == te ? 0.002 : k == ge ? 0.001 : k == sha ? -0.001 : 0.0);
    const TBitmap glyph = DrawnTe();
    network.Recognize(glyph);
    const TNetworkState state = network.State();
    const struct {
        int against, runnerUp;
        // An against of 0 asks for no letter. The winner's own number and 34, past the last
        // letter, fall back to Г in the same way and do not count as chosen.
        bool chosen;
    } rows[] = {{0, ge, false}, {sha, sha, true}, {te, ge, false}, {34, ge, false}};
    for (const auto &row : rows) {
        const TReasons reasons = ExplainAnswer(state, glyph, row.against);
        ASSERT_TRUE(reasons.known);
        EXPECT_EQ(reasons.winner.neuron, te) << row.against;
        EXPECT_EQ(reasons.runnerUp.neuron, row.runnerUp) << row.against;
        EXPECT_EQ(reasons.runnerUpChosen, row.chosen) << row.against;
        EXPECT_EQ(reasons.runnerUp.output, state.letterOutputs[std::size_t(row.runnerUp - 1)]);
        // The difference has to follow the letter asked for, not the next best one.
        for (std::size_t i = 0; i < 1024; ++i)
            ASSERT_EQ(reasons.difference[i], reasons.winner.products[i] - reasons.runnerUp.products[i]);
    }
}

} // namespace
