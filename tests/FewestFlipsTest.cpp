#include "lessons/FewestFlips.h"

#include "FlipSupport.h"
#include "letters/Alphabet.h"
#include "network/DeepNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>

namespace {

// A pixel network whose neuron n's weights add up to sums[n], every other
// neuron's to -10: a neuron whose pixel is ink outputs sigmoid(sum), one
// whose pixel is white outputs 1/2, and ties go to the lowest neuron.
void setPixelSums(TPixelNetwork &network, const std::map<int, double> &sums)
{
    RandSeed(1);
    network.Create();
    std::vector<double> weights(std::size_t(1024) * 1024, 0.0);
    for (int n = 1; n <= 1024; ++n)
        weights[std::size_t(n - 1) * 1024] = sums.count(n) ? sums.at(n) : -10.0;
    network.SetAllWeights(weights);
}

TBitmap glyphOf(int width, int height, const std::vector<int> &ink)
{
    TBitmap glyph(width, height);
    for (int pixel : ink)
        glyph.SetPixel(pixel % width, pixel / width, clBlack);
    return glyph;
}

TFlipLimits smallLimits()
{
    TFlipLimits limits;
    limits.threads = 2;
    return limits;
}

// The pixel network's answer follows its neurons' own pixels, so the least
// set is known by construction: the target's pixel inked, and whatever ink
// makes a neuron before it win, taken away.
TEST(FewestFlips, PixelNetworkFlipsTheSetKnownToBeLeast)
{
    struct Case {
        const char *name;
        std::map<int, double> sums;
        std::vector<int> ink;
        int target;
        std::vector<int> least;
        int noneUpTo;
    };
    const int a = LetterToClass(U'А'), be = LetterToClass(U'Б'), de = LetterToClass(U'Д');
    const Case cases[] = {
        // Д's pixel inked outvotes А's 5.
        {"one pixel inked", {{a, 5.0}, {de, 10.0}}, {0}, de, {4}, 0},
        // Д's pixel alone only ties А, which the lower neuron wins; А's
        // pixel alone taken away leaves every white neuron at 1/2 and А
        // first among them.
        {"two pixels, one inked and one erased", {{a, 5.0}, {de, 5.0}}, {0}, de, {0, 4}, 1},
        // А and Б inked are both near 0, so В, white, wins; Б's ink erased
        // ties it with В, and Б is lower.
        {"one pixel erased", {{a, -5.0}}, {0, 1}, be, {1}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPixelNetwork network;
        setPixelSums(network, c.sums);
        const TBitmap glyph = glyphOf(32, 32, c.ink);
        const QString before = network.Recognize(glyph);
        const TFewestFlips flips = FindFewestFlips(glyph, c.target, ReadersOf(network), smallLimits());
        ASSERT_TRUE(flips.found);
        EXPECT_EQ(flips.pixels, c.least);
        EXPECT_EQ(flips.noneUpTo, c.noneUpTo);
        EXPECT_TRUE(flips.Least());
        EXPECT_EQ(LetterText(flips.answerBefore), before);
        EXPECT_NE(flips.answerBefore, c.target);
        EXPECT_EQ(network.Recognize(FlipPixels(glyph, flips.pixels)), LetterText(c.target));
        // The network searched is untouched.
        EXPECT_EQ(network.Recognize(glyph), before);
    }
}

void setHalves(TWholeNetwork &network)
{
    network.Create();
    network.SetAllWeights(HalvesWeights());
}

// The fewest flips of a tiny glyph that give target, by reading every set
// of each size in turn; -1 when none of up to most pixels does.
int leastByBruteForce(TLetterNetwork &network, const TBitmap &glyph, int target, int most)
{
    const int pixels = glyph.Width() * glyph.Height();
    for (int size = 0; size <= most; ++size)
        for (std::uint32_t mask = 0; mask < (1u << pixels); ++mask) {
            if (std::popcount(mask) != size)
                continue;
            std::vector<int> set;
            for (int p = 0; p < pixels; ++p)
                if (mask >> p & 1u)
                    set.push_back(p);
            try {
                if (network.Recognize(FlipPixels(glyph, set)) == LetterText(target))
                    return size;
            } catch (const Exception &) {
                // No ink left: no answer.
            }
        }
    return -1;
}

// On a glyph of 4×4 pixels every set can be read: the set the search calls
// the least has the size brute force finds, preparation (box, scale, stray
// ink) and all.
TEST(FewestFlips, WholeGlyphLeastMatchesBruteForceOnATinyGlyph)
{
    struct Case {
        const char *name;
        std::vector<int> ink;
        int target;
        int least;
    };
    const int be = LetterToClass(U'Б'), ve = LetterToClass(U'В'), ge = LetterToClass(U'Г');
    // Pixel n is (n % 4, n / 4).
    const Case cases[] = {
        {"Г to the right", {0, 1, 2, 3, 4, 8, 12}, be, 2},
        {"Г to the bottom", {0, 1, 2, 3, 4, 8, 12}, ge, 4},
        {"bar to the top", {12, 13, 14, 15}, ve, 1},
        {"bar to the right", {3, 7, 11, 15}, be, 1},
    };
    TWholeNetwork network;
    setHalves(network);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TBitmap glyph = glyphOf(4, 4, c.ink);
        const int least = leastByBruteForce(network, glyph, c.target, 6);
        EXPECT_EQ(least, c.least);
        const TFewestFlips flips = FindFewestFlips(glyph, c.target, ReadersOf(network), smallLimits());
        ASSERT_TRUE(flips.found);
        EXPECT_EQ(int(flips.pixels.size()), least);
        EXPECT_TRUE(flips.Least());
        EXPECT_EQ(flips.noneUpTo, least - 1);
        EXPECT_EQ(network.Recognize(FlipPixels(glyph, flips.pixels)), LetterText(c.target));
        EXPECT_TRUE(FewestFlipsText(flips).contains("Меньше")) << FewestFlipsText(flips).toStdString();
    }
}

// What the search says when it has nothing to show, and what it refuses.
TEST(FewestFlips, NothingSmallEnoughIsSaidAndBadInputRefused)
{
    // Я wins only once the 32 neurons before it are inked down; on a glyph
    // of 6×6 pixels every set of up to 3 of them is read.
    TPixelNetwork pixel;
    setPixelSums(pixel, {});
    const TBitmap blank = glyphOf(6, 6, {});
    const int ya = LetterToClass(U'Я');
    TFlipLimits limits = smallLimits();
    limits.largest = 3;
    const TFewestFlips none = FindFewestFlips(blank, ya, ReadersOf(pixel), limits);
    EXPECT_FALSE(none.found);
    EXPECT_FALSE(none.outOfWork);
    EXPECT_EQ(none.noneUpTo, 3);
    EXPECT_TRUE(none.pixels.empty());
    EXPECT_TRUE(FewestFlipsText(none).startsWith("Небольшого набора точек, с которым сеть ответила бы «Я», не нашлось"))
        << FewestFlipsText(none).toStdString();

    limits.readings = 100;
    const TFewestFlips short_ = FindFewestFlips(blank, ya, ReadersOf(pixel), limits);
    EXPECT_FALSE(short_.found);
    EXPECT_TRUE(short_.outOfWork);
    EXPECT_LE(short_.readings, 100);
    EXPECT_TRUE(FewestFlipsText(short_).contains("работа кончилась")) << FewestFlipsText(short_).toStdString();

    const std::atomic<bool> stop{true};
    const TFewestFlips stopped = FindFewestFlips(blank, ya, ReadersOf(pixel), smallLimits(), &stop);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(stopped.found);

    // The answer already sought needs nothing.
    const TFewestFlips already = FindFewestFlips(blank, LetterToClass(U'А'), ReadersOf(pixel), smallLimits());
    EXPECT_TRUE(already.found);
    EXPECT_TRUE(already.pixels.empty());
    EXPECT_TRUE(FewestFlipsText(already).contains("менять нечего"));

    // The whole-glyph network cannot read a glyph without ink: its own message.
    TWholeNetwork whole;
    setHalves(whole);
    try {
        FindFewestFlips(blank, ya, ReadersOf(whole), smallLimits());
        ADD_FAILURE() << "an empty glyph was searched";
    } catch (const Exception &error) {
        EXPECT_STREQ(error.what(), "Рисунок пуст: нарисуйте букву.");
    }

    TDeepNetwork deep;
    RandSeed(1);
    deep.Create();
    EXPECT_THROW(ReadersOf(deep), Exception);
}

} // namespace
