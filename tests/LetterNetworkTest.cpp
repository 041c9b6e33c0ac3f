#include "network/PixelNetwork.h"
#include "glyph/Prepare.h"
#include "network/WholeNetwork.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TBitmap barGlyph(int x)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    for (int y = 3; y < 29; ++y)
        glyph.SetPixel(x, y, clBlack);
    glyph.SetPixel(5, 0, clBlack); // a pixel of letter neuron 6
    return glyph;
}

bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::vector<double> allWeights(TLetterNetwork &network)
{
    const TNetworkState state = network.State();
    return state.kind == TNetKind::Whole ? state.letterWeights : state.weightSums;
}

// Asking what the network answered before teaching must not change what
// teaching does, to the bit, in either kind.
TEST(LetterNetworkTest, LookingBeforeTeachingChangesNothingAndReportsTheAnswer)
{
    for (TNetKind kind : {TNetKind::Pixel, TNetKind::Whole}) {
        auto looked = MakeNetwork(kind);
        auto plain = MakeNetwork(kind);
        // Only the glyph itself, not a variation of it, says how it was read.
        if (kind == TNetKind::Whole) {
            static_cast<TWholeNetwork &>(*looked).SetVariations(0);
            static_cast<TWholeNetwork &>(*plain).SetVariations(0);
        }
        RandSeed(7);
        looked->Create();
        RandSeed(7);
        plain->Create();
        for (int round = 0; round < 3; ++round) {
            for (int x : {4, 16, 27}) {
                const TBitmap glyph = barGlyph(x);
                const QString letter = x == 4 ? "Б" : x == 16 ? "в" : "Я";
                const QString before = looked->Recognize(glyph);
                TTaught taught;
                looked->Teach(glyph, letter, &taught);
                plain->Recognize(glyph);
                plain->Teach(glyph, letter);
                ASSERT_TRUE(taught.known);
                EXPECT_EQ(taught.answerBefore, LetterToClass(FirstCharToCp1251(before))) << int(kind);
                EXPECT_GE(taught.squaredError, 0.0);
                EXPECT_LE(taught.squaredError, 33.0);
            }
        }
        EXPECT_TRUE(sameBits(allWeights(*looked), allWeights(*plain))) << int(kind);
    }
}

TEST(LetterNetworkTest, SquaredErrorIsOverTheLetterOutputs)
{
    TTaught taught;
    double outputs[33];
    for (double &out : outputs)
        out = 0.5;
    NoteTaught(taught, outputs, 4, 2);
    EXPECT_EQ(taught.answerBefore, 4);
    EXPECT_DOUBLE_EQ(taught.squaredError, 33 * 0.25);
    outputs[1] = 1.0;
    outputs[5] = 0.0;
    NoteTaught(taught, outputs, 2, 2);
    EXPECT_DOUBLE_EQ(taught.squaredError, 31 * 0.25);
}

TEST(LetterNetworkTest, StateShowsWhatEachKindHolds)
{
    TWholeNetwork whole;
    EXPECT_FALSE(whole.State().exists);
    whole.Create();
    whole.Net().SetWeight(3, 10, -2.5);
    const TNetworkState state = whole.State();
    ASSERT_EQ(state.letterWeights.size(), 33u * 1024);
    EXPECT_EQ(state.letterWeights[2 * 1024 + 9], -2.5);
    EXPECT_EQ(state.letterOutputs, std::vector<double>(33, 0.5));
    EXPECT_EQ(state.inputs, std::vector<double>(1024, 0.0));

    TPixelNetwork pixel;
    pixel.Create();
    for (int i = 1; i <= 1024; ++i)
        pixel.Net()[7].SetWeight(i, i == 1 ? 3.0 : 0.0);
    const TNetworkState pixels = pixel.State();
    ASSERT_EQ(pixels.weightSums.size(), 1024u);
    EXPECT_EQ(pixels.weightSums[6], 3.0);
    EXPECT_EQ(pixels.outputs, std::vector<double>(1024, 0.5));
    EXPECT_EQ(pixels.letterOutputs.size(), 33u);
}

} // namespace

namespace {

// Each Teach of a sample teaches its next version: each of its variations,
// then itself, in turn, the same way every time, whether prepared afresh or
// kept from an earlier pass.
TEST(WholeNetworkTest, TeachesVariationsThenTheGlyphInTurn)
{
    TWholeNetwork network;
    network.SetVariations(3);
    RandSeed(11);
    network.Create();
    TWholeNet byHand;
    RandSeed(11);
    byHand.Create();

    const TBitmap glyphs[] = {barGlyph(6), barGlyph(20)};
    int visits[2] = {0, 0};
    // The two samples visited unevenly, as a shuffled pass may.
    for (int g : {0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1}) {
        TTaught taught;
        network.Teach(glyphs[g], g == 0 ? "К" : "Л", &taught);
        const int version = visits[g]++ % 4;
        EXPECT_EQ(taught.known, version == 3);
        byHand.Present(version < 3 ? PrepareGlyph(glyphs[g], MakeVariations(3, GlyphSeed(glyphs[g]))[version])
                                   : PrepareGlyph(glyphs[g]));
        byHand.Teach(g == 0 ? 12 : 13);
    }
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            ASSERT_EQ(network.Net().Weight(k, i), byHand.Weight(k, i)) << k << ' ' << i;
    EXPECT_EQ(network.Net().Presented(), byHand.Presented());
    EXPECT_EQ(network.ShuffledVisits(), 4);
}

} // namespace
