/*
 * Checks the search for the glyphs that make each hidden unit respond most and for the letters
 * that unit raises or lowers. A network with weights set by hand gives outputs that can be worked
 * out on paper, and a seeded one is compared with a plain reading of every output. Further tests
 * stop the search midway, give it an empty network and pass it bitmaps in place of ready inputs.
 * Samples are named by their index among the glyphs read, which is what ties a unit's list to the
 * kept inputs, letters and paths.
 */
#include "DeepNetSupport.h"

#include "lessons/HiddenUnits.h"

#include "network/DeepNetwork.h"
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

using namespace DeepNetSupport;

// Channel 0 passes each pixel unchanged through both convolutions, so hidden
// unit 0's output is the ink at P and unit 1's the ink at Q; unit 2 has only
// a bias of 0.5 and fires equally on every glyph; every other unit has
// nothing and never fires. Unit 0 gives А and Г 2 each, Б 0.5, В -1.
TDeepNet handSetNet()
{
    std::vector<float> p(Net::ParameterCount, 0.0f);
    // Position 4 is the centre of a 3 by 3 kernel counted row by row (1 * 3 + 1), so a lone weight
    // of 1 there copies the pixel.
    p[Net::Conv1Weights + 4 * Net::Channels1 + 0] = 1.0f;
    // The second layer's weights run by kernel position, then input channel, then output channel;
    // this one joins channel 0 to channel 0 at the centre.
    p[Net::Conv2Weights + (4 * Net::Channels1 + 0) * Net::Channels2 + 0] = 1.0f;
    p[Net::HiddenWeights + featureOf(P) * Net::Hidden + 0] = 1.0f;
    p[Net::HiddenWeights + featureOf(Q) * Net::Hidden + 1] = 1.0f;
    p[Net::HiddenBiases + 2] = 0.5f;
    // Each hidden unit has a row of Net::Outputs weights. Index 0 in the row is letter class 1, so
    // indexes 0, 1, 2 and 3 are А, Б, В and Г.
    float *unit0 = p.data() + Net::OutputWeights + 0 * Net::Outputs;
    unit0[0] = 2.0f;
    unit0[3] = 2.0f;
    unit0[1] = 0.5f;
    unit0[2] = -1.0f;
    TDeepNet net;
    net.CreateFrom(p);
    return net;
}

Net::TInputs inkAt(float atP, float atQ)
{
    Net::TInputs inputs{};
    inputs[std::size_t(P)] = atP;
    inputs[std::size_t(Q)] = atQ;
    return inputs;
}

// Keeps the order of the unit's own list, so comparing the result checks the ranking as well as
// the choice.
std::vector<int> samplesOf(const THiddenUnit &unit)
{
    std::vector<int> samples;
    for (const THiddenExample &example : unit.strongest)
        samples.push_back(example.sample);
    return samples;
}

TEST(HiddenUnits, HandSetUnitsFindTheirGlyphsStrongestFirstAndEqualsInOrder)
{
    // Unit 0 answers these six with 0.25, 1, 0.5, 0, 1 and 0.75, and unit 1 with 0, 0, 0, 0.5, 0
    // and 1.
    const std::vector<Net::TInputs> inputs = {inkAt(0.25f, 0), inkAt(1, 0), inkAt(0.5f, 0), inkAt(0, 0.5f),
                                              inkAt(1, 0),     inkAt(0.75f, 1)};
    const THiddenUnits found = FindHiddenUnits(handSetNet(), inputs, {1, 2, 3, 4, 5, 6}, 3, 3);
    ASSERT_EQ(found.units.size(), std::size_t(Net::Hidden));
    EXPECT_EQ(found.looked, 6);
    EXPECT_FALSE(found.stopped);

    const THiddenUnit &p = found.units[0];
    EXPECT_EQ(samplesOf(p), (std::vector<int>{1, 4, 5})) << "two of 1.0: the earlier glyph first";
    EXPECT_EQ(p.strongest[0].response, 1.0);
    EXPECT_EQ(p.strongest[2].response, 0.75);
    EXPECT_EQ(p.fired, 5);
    // The mean is taken over all six glyphs, the one without a response included: 0.25 + 1 + 0.5 +
    // 0 + 1 + 0.75 = 3.5.
    EXPECT_DOUBLE_EQ(p.meanResponse, 3.5 / 6);
    // Three were asked for, but zero outputs never enter the list, so it holds just the two glyphs
    // that fired the unit.
    EXPECT_EQ(samplesOf(found.units[1]), (std::vector<int>{5, 3}));
    EXPECT_EQ(found.units[1].fired, 2);
    EXPECT_EQ(samplesOf(found.units[2]), (std::vector<int>{0, 1, 2})) << "equal outputs keep the glyphs' order";
    EXPECT_EQ(found.units[2].fired, 6);

    // Of equal weights, the first letter first; only positive weights raise.
    ASSERT_EQ(p.raises.size(), 3u);
    EXPECT_EQ(p.raises[0].letterClass, 1);
    EXPECT_EQ(p.raises[1].letterClass, 4);
    EXPECT_EQ(p.raises[2].letterClass, 2);
    EXPECT_EQ(p.raises[2].weight, 0.5);
    EXPECT_EQ(p.lowers.letterClass, 3);
    EXPECT_EQ(p.lowers.weight, -1.0);
    EXPECT_EQ(RaisedLettersText(p), QStringLiteral("А\u00A0+2,00, Г\u00A0+2,00, Б\u00A0+0,50"));

    // A unit that never fires says so: no glyphs, nothing raised.
    const THiddenUnit &silent = found.units[3];
    EXPECT_TRUE(silent.strongest.empty());
    EXPECT_EQ(silent.fired, 0);
    EXPECT_EQ(silent.meanResponse, 0.0);
    EXPECT_TRUE(silent.raises.empty());
    // Letter classes start at 1, which leaves 0 to mean that no letter is lowered.
    EXPECT_EQ(silent.lowers.letterClass, 0);
    EXPECT_EQ(found.Silent(), Net::Hidden - 3);

    // Only the glyphs shown are kept, as the network was given them.
    EXPECT_EQ(found.letters, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(found.inputs[5], std::vector<float>(inputs[5].begin(), inputs[5].end()));
    // Unit 2 keeps glyphs 0, 1 and 2, unit 0 adds 4 and 5, and unit 1 adds 3, so here no input is
    // left empty.
    EXPECT_TRUE(std::all_of(found.inputs.begin(), found.inputs.end(), [](const auto &kept) { return !kept.empty(); }));
    // With one glyph a unit, units 0, 1 and 2 keep glyphs 1, 5 and 0. The others leave empty slots
    // and are not erased, so that sample indexes still fit.
    const THiddenUnits fewer = FindHiddenUnits(handSetNet(), inputs, {}, 1, 1);
    EXPECT_TRUE(fewer.inputs[2].empty() && fewer.inputs[3].empty() && fewer.inputs[4].empty());
    EXPECT_FALSE(fewer.inputs[0].empty());
    EXPECT_EQ(fewer.letters, std::vector<int>(6, 0));
}

// Every unit's glyphs are the true maxima, found by reading every glyph.
TEST(HiddenUnits, SeededNetworksTopsAreTheBruteForceMaxima)
{
    TDeepNet net;
    net.Create(11);
    std::vector<Net::TInputs> inputs;
    for (int g = 0; g < 40; ++g) {
        Net::TInputs glyph{};
        // Each glyph is a regular pattern with a period of 5 to 11 pixels; glyph 0, for example,
        // inks pixels 0, 5, 10 and so on.
        for (int n = 0; n < Net::Side * Net::Side; ++n)
            glyph[std::size_t(n)] = float((n * 7 + g * 13) % (5 + g % 7) == 0);
        inputs.push_back(glyph);
    }
    // Copies make equal outputs: their order is the glyphs'.
    inputs.push_back(inputs[3]);
    // The copies stand at 40 and 41, so wherever 3 and 40 both make a unit's list, 3 has to come
    // first.
    inputs.push_back(inputs[17]);
    constexpr int Top = 5;
    const THiddenUnits found = FindHiddenUnits(net, inputs, {}, Top, 4);

    Net::Activations a;
    std::vector<std::vector<double>> outputs(inputs.size());
    for (std::size_t g = 0; g < inputs.size(); ++g) {
        net.Forward(inputs[g], a);
        // The activations are overwritten by the next Forward, so the hidden outputs are copied
        // out for each glyph.
        outputs[g].assign(a.hidden.begin(), a.hidden.end());
    }
    int firing = 0;
    for (int h = 0; h < Net::Hidden; ++h) {
        std::vector<int> order;
        for (int g = 0; g < int(inputs.size()); ++g)
            if (outputs[std::size_t(g)][std::size_t(h)] > 0.0)
                order.push_back(g);
        // The order starts out ascending, and a stable sort leaves equal outputs that way, which
        // is the rule the search has to follow. A plain sort could swap the copies.
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            return outputs[std::size_t(x)][std::size_t(h)] > outputs[std::size_t(y)][std::size_t(h)];
        });
        const THiddenUnit &unit = found.units[std::size_t(h)];
        // Compared before the list is cut to Top, because fired counts every glyph with a positive
        // output, not just those listed.
        EXPECT_EQ(unit.fired, int(order.size())) << h;
        order.resize(std::min<std::size_t>(order.size(), Top));
        EXPECT_EQ(samplesOf(unit), order) << h;
        for (const THiddenExample &example : unit.strongest)
            EXPECT_EQ(example.response, outputs[std::size_t(example.sample)][std::size_t(h)]);
        firing += unit.fired > 0;

        std::vector<int> letters(Net::Outputs);
        for (int o = 0; o < Net::Outputs; ++o)
            letters[std::size_t(o)] = o;
        const float *w = net.Parameters().data() + Net::OutputWeights + h * Net::Outputs;
        std::stable_sort(letters.begin(), letters.end(), [w](int x, int y) { return w[x] > w[y]; });
        // Holds for units that never fire too: the letters come from the output weights, not from
        // the responses.
        ASSERT_EQ(unit.raises.size(), 4u);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(unit.raises[std::size_t(r)].letterClass, letters[std::size_t(r)] + 1) << h;
        EXPECT_EQ(unit.lowers.letterClass, letters.back() + 1);
    }
    EXPECT_GT(firing, Net::Hidden / 2) << "a seeded start leaves most units alive";
}

TEST(HiddenUnits, AStopKeepsWhatWasLookedAtAndNoNetworkFindsNothing)
{
    // Five equal glyphs that fire units 0 and 1, so the length of a list shows how far the search
    // went.
    const std::vector<Net::TInputs> inputs(5, inkAt(1, 1));
    std::atomic<bool> stop{false};
    std::vector<int> told;
    const THiddenUnits found = FindHiddenUnits(
        handSetNet(), inputs, {}, 4, 3,
        [&](int done, int total) {
            // Progress is told after a glyph has been looked at. The flag set at 2 therefore keeps
            // the second glyph and prevents the third, and told ends at 2.
            told.push_back(done);
            EXPECT_EQ(total, 5);
            if (done == 2)
                stop = true;
        },
        &stop);
    EXPECT_TRUE(found.stopped);
    EXPECT_EQ(found.looked, 2);
    EXPECT_EQ(told, (std::vector<int>{1, 2}));
    EXPECT_EQ(samplesOf(found.units[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(found.inputs.size(), 2u);

    // A network without parameters gives no units at all, which differs from units that are all
    // silent.
    const THiddenUnits none = FindHiddenUnits(TDeepNet(), inputs, {}, 4, 3);
    EXPECT_TRUE(none.units.empty());
    EXPECT_EQ(none.looked, 0);
}

// Glyphs are read as the network reads them; one it refuses is passed over
// and the others keep their letters and paths.
TEST(HiddenUnits, GlyphsAreGivenAsTheNetworkReadsThemAndTooLargeOnesPassedOver)
{
    TDeepNetwork network;
    network.Net().CreateFrom(handSetNet().Parameters());
    TBitmap small(32, 32), large(40, 40);
    small.FillRect(2, 2, 20, 28, clBlack);
    large.FillRect(2, 2, 20, 28, clBlack);
    const std::vector<TLabelledGlyph> glyphs = {
        {QStringLiteral("a.bmp"), 1, small}, {QStringLiteral("big.bmp"), 2, large}, {QStringLiteral("c.bmp"), 3, small}};
    const THiddenUnits found = FindHiddenUnits(network, glyphs, 2, 3);
    EXPECT_EQ(found.looked, 2);
    EXPECT_EQ(found.paths, (std::vector<QString>{QStringLiteral("a.bmp"), QStringLiteral("c.bmp")}));
    EXPECT_EQ(found.letters, (std::vector<int>{1, 3}));
    const TDeepNet::TInputs given = network.InputsOf(small);
    EXPECT_EQ(found.inputs[0], std::vector<float>(given.begin(), given.end()));
    // The index counts glyphs read, not glyphs given: c.bmp was third in the list but is sample 1.
    // Unit 2 fires on its bias alone, so it lists both.
    EXPECT_EQ(samplesOf(found.units[2]), (std::vector<int>{0, 1}));
}

} // namespace
