/*
 * Checks the rules that the settings of a teaching run and the record of finished runs must keep.
 * Rates are followed from text to number and back, then into TWholeNetwork, whose SetRate must
 * agree with RateTakesFastPath on what is accepted. Seeds are checked through the order seed they
 * give a pass and through the run's name. Curves built by curveOf then go into TRunHistory, whose
 * runs are addressed by position, so the steps of that last test depend on the ones before them.
 */
#include "network/FastWholeNet.h"
#include "network/WholeNet.h"
#include "network/WholeNetFile.h"
#include "network/WholeNetwork.h"
#include "teaching/RunSettings.h"
#include "teaching/SampleTeaching.h"
#include "lessons/LearningCurve.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <set>

namespace {

TEST(RunSettings, RatesAreWrittenAndReadAsFractions)
{
    // Reading a rate is looser than accepting one: 0.3 parses here, though a network refuses it.
    // Spaces around the text are ignored, while a zero or absent denominator and an infinite value
    // make the parse fail.
    const struct {
        const char *text;
        bool ok;
        double rate;
    } rows[] = {
        {"1/8", true, 0.125}, {"0.125", true, 0.125}, {" 1/2 ", true, 0.5}, {"1", true, 1.0},
        {"1/65536", true, 0x1p-16}, {"0.3", true, 0.3}, {"1/0", false, 0}, {"x", false, 0},
        {"1/", false, 0}, {"", false, 0}, {"inf", false, 0},
    };
    for (const auto &row : rows) {
        double rate = -1;
        EXPECT_EQ(ParseRate(QString::fromLatin1(row.text), rate), row.ok) << row.text;
        if (row.ok)
            EXPECT_EQ(rate, row.rate) << row.text;
    }
    // Powers of two come back as fractions, 1 without a denominator. Another value is written with
    // 17 significant digits, enough to read back the same double, hence the long form of 0.3.
    for (const auto &[rate, text] : {std::pair{1.0, "1"}, {0.5, "1/2"}, {0.125, "1/8"}, {0x1p-16, "1/65536"}, {0.3, "0.29999999999999999"}})
        EXPECT_EQ(RateText(rate), QString::fromLatin1(text)) << rate;
}

// The fast path and the settings take exactly the powers of two from 1 to
// 2^-16; anything else is refused with its message and the rate kept.
TEST(RunSettings, OnlyPowersOfTwoFromOneTo2ToTheMinus16AreRates)
{
    // The refused rows sit close to the limits: 2 and 2^-17 are one step outside the range, and
    // nextafter gives the double just above 1/8, so a comparison with a tolerance would fail here.
    const struct {
        double rate;
        bool allowed;
    } rows[] = {
        {1.0, true}, {0.5, true}, {0.125, true}, {0x1p-16, true}, {2.0, false}, {0.3, false}, {0.75, false},
        {0x1p-17, false}, {0.0, false}, {-0.0, false}, {-0.5, false},
        {std::numeric_limits<double>::infinity(), false}, {std::numeric_limits<double>::quiet_NaN(), false},
        {std::nextafter(0.125, 1.0), false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(FastWholeNet::RateTakesFastPath(row.rate), row.allowed) << row.rate;
        EXPECT_EQ(TWholeNetwork::RateAllowed(row.rate), row.allowed) << row.rate;
        TWholeNetwork network;
        // 0.25 is allowed and is not among the rows, so finding it after a refusal proves the old
        // rate was kept.
        network.SetRate(0.25);
        if (row.allowed) {
            network.SetRate(row.rate);
            EXPECT_EQ(network.Rate(), row.rate);
            // The rate is set before Create, which must hand it on to the net it makes.
            network.Create();
            EXPECT_EQ(network.Net().Rate(), row.rate);
        } else {
            try {
                network.SetRate(row.rate);
                // A non-fatal failure, so the kept rate and the remaining rows are still checked.
                ADD_FAILURE() << row.rate << " taken";
            } catch (const Exception &e) {
                EXPECT_STREQ(e.what(), "Скорость обучения должна быть степенью двойки от 1 до 1/65536.");
            }
            EXPECT_EQ(network.Rate(), 0.25) << row.rate;
        }
    }
}

// Seed 1 is the order every run had before seeds; no two seeds share a
// pass's order seed.
TEST(RunSettings, SeedOneShufflesAsThePassItselfAndOtherSeedsOtherwise)
{
    for (int pass = 1; pass <= 50; ++pass) {
        EXPECT_EQ(PassOrderSeed(pass, 1), std::uint32_t(pass));
        // The set is new for each pass: seeds must differ within one pass, while different passes
        // may share an order seed.
        std::set<std::uint32_t> seen;
        for (quint32 seed : {0u, 1u, 2u, 3u, 1000u, 0xFFFFFFFFu})
            EXPECT_TRUE(seen.insert(PassOrderSeed(pass, seed)).second) << pass << ", seed " << seed;
    }
}

TEST(RunSettings, RunNamesGiveKindPassesRateSeedAndSamples)
{
    // No seed is set at first. The whole-glyph name then gives seed 1, the pixel name says the
    // seed is random, and the pixel name leaves the rate out.
    TRunSettings settings;
    settings.rate = 0.0625;
    EXPECT_EQ(RunName(TNetKind::Whole, 20, settings, 1551),
              QStringLiteral("нейроны букв, 20 пр., скорость 1/16, зерно 1, 1551 обр."));
    EXPECT_EQ(RunName(TNetKind::Pixel, 3, settings, 7), QStringLiteral("нейрон на точку, 3 пр., зерно случайное, 7 обр."));
    settings.seed = 5;
    EXPECT_EQ(RunName(TNetKind::Pixel, 3, settings, 7), QStringLiteral("нейрон на точку, 3 пр., зерно 5, 7 обр."));
}

// A network file holds weights only: one taught at the classic rate loads
// into a network of another rate and answers exactly as the one saved.
TEST(RunSettings, ANetworkOfTheClassicRateLoadsAndAnswersAsItWasSaved)
{
    TWholeNet saved;
    saved.Create(TWholeNet::ClassicRate);
    std::mt19937 rng(3);
    TGlyphInputs inputs{};
    // 66 steps teach the numbers 1 to 33 twice. About a quarter of the inputs are non-zero, powers
    // of two from 1 down to 1/16, and the fixed generator seed repeats them on each run.
    for (int step = 0; step < 66; ++step) {
        for (double &x : inputs)
            x = (rng() % 4 == 0) ? std::ldexp(1.0, -int(rng() % 5)) : 0.0;
        saved.Present(inputs);
        saved.Teach(step % 33 + 1);
    }
    TWholeNet loaded;
    loaded.Create(TWholeNet::DefaultRate);
    LoadWholeNetFromBytes(loaded, WholeNetFileBytes(saved));
    // The saved network already holds these inputs from its last step, so only the loaded one is
    // shown them. Its answers must reflect the weights after the final Teach.
    loaded.Present(inputs);
    std::array<double, TWholeNet::Size> expected, actual;
    saved.Outputs(expected);
    loaded.Outputs(actual);
    // Bits are compared because == would take 0.0 and -0.0 as equal.
    for (int k = 0; k < TWholeNet::Size; ++k)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(expected[k]), std::bit_cast<std::uint64_t>(actual[k])) << k + 1;
    EXPECT_EQ(loaded.Winner(), saved.Winner());
    EXPECT_EQ(WholeNetFileBytes(loaded), WholeNetFileBytes(saved));
}

// Builds a curve with one sample per pass, in the call order start, sample, end. The first pass
// answers 2 where 1 is right, later ones answer 1, so taught_right reads 0, 1, 1. The squared
// error is 1/pass.
TLearningCurve curveOf(const QString &name, int passes)
{
    TLearningCurve curve;
    for (int pass = 1; pass <= passes; ++pass) {
        curve.PassStarted(pass);
        TTaught taught;
        taught.known = true;
        taught.answerBefore = pass > 1 ? 1 : 2;
        taught.squaredError = 1.0 / pass;
        curve.SampleTaught(taught, 1);
        curve.PassEnded(std::nullopt);
    }
    curve.SetName(name);
    return curve;
}

// A curve of another run keeps the last one; an empty one is not kept, the
// current run cannot be removed, and the table holds each kept run.
TEST(RunHistory, KeepsHidesAndRemovesRunsAndWritesEachKeptOne)
{
    TRunHistory history;
    history.SetCurrent(TLearningCurve());
    TLearningCurve first = curveOf("a", 2);
    history.SetCurrent(first);
    ASSERT_EQ(history.Runs().size(), 1);
    // The same curve under a new name must update its entry, not add a second run.
    first.SetName("a, named again");
    history.SetCurrent(first);
    ASSERT_EQ(history.Runs().size(), 1);
    EXPECT_EQ(history.Runs()[0].curve.Name(), "a, named again");
    // The comma and quotes in this name test the table's quoting: the field is quoted and its
    // inner quotes are doubled.
    history.SetCurrent(curveOf("b, \"seed\" 2", 1));
    history.SetCurrent(curveOf("c", 3));
    ASSERT_EQ(history.Runs().size(), 3);
    EXPECT_EQ(history.Runs()[2].number, 3);

    history.SetShown(1, false);
    EXPECT_FALSE(history.Runs()[1].shown);
    EXPECT_TRUE(history.Runs()[0].shown);
    EXPECT_FALSE(history.Remove(2)) << "the current run";
    EXPECT_FALSE(history.Remove(-1));
    EXPECT_EQ(history.Runs().size(), 3);
    // The hidden run is still written. The mean error is the squared error divided by 33: pass 2
    // gives 0.5 / 33 = 0.01515151515. Passes ended without a test result leave the last two
    // columns empty.
    EXPECT_EQ(history.Csv(),
              "run,settings,pass,samples,mean_squared_error,taught_right,test_right,guess\n"
              "1,\"a, named again\",1,1,0.0303030303,0,,\n"
              "1,\"a, named again\",2,1,0.01515151515,1,,\n"
              "2,\"b, \"\"seed\"\" 2\",1,1,0.0303030303,0,,\n"
              "3,\"c\",1,1,0.0303030303,0,,\n"
              "3,\"c\",2,1,0.01515151515,1,,\n"
              "3,\"c\",3,1,0.0101010101,1,,\n");
    // Removal shifts the later runs down by one, and the hidden mark must move with its run.
    EXPECT_TRUE(history.Remove(0));
    ASSERT_EQ(history.Runs().size(), 2);
    EXPECT_EQ(history.Runs()[0].curve.Name(), "b, \"seed\" 2");
    EXPECT_FALSE(history.Runs()[0].shown);

    // Two runs are still kept, so this adds two more than the limit has room for; the newest must
    // remain, in last place.
    for (int run = 0; run < TRunHistory::MaxRuns; ++run)
        history.SetCurrent(curveOf(QString::number(run), 1));
    EXPECT_EQ(history.Runs().size(), TRunHistory::MaxRuns);
    EXPECT_EQ(history.Runs().last().curve.Name(), QString::number(TRunHistory::MaxRuns - 1));
}

} // namespace
