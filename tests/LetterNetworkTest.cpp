#include "network/PixelNetwork.h"
#include "NetSnapshot.h"
#include "glyph/Prepare.h"
#include "network/FastNet.h"
#include "network/MakeNetwork.h"
#include "network/WholeNetwork.h"
#include "network/DeepNetwork.h"
#include "letters/Alphabet.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// A bar one pixel wide in rows 3 to 28; x makes the glyphs differ.
TBitmap barGlyph(int x)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    for (int y = 3; y < 29; ++y)
        glyph.SetPixel(x, y, clBlack);
    glyph.SetPixel(5, 0, clBlack); // a pixel of letter neuron 6
    return glyph;
}

// For the pixel kind these are the sums of each neuron's weights, not the single weights.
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
            // The cast holds because MakeNetwork was asked for the Whole kind.
            static_cast<TWholeNetwork &>(*looked).SetVariations(0);
            static_cast<TWholeNetwork &>(*plain).SetVariations(0);
        }
        // Seeded before each Create; otherwise the second network would take the next numbers of
        // the sequence and start with other weights.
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
                // The plain network recognizes too, so that the report requested from Teach is the
                // one difference between the two.
                plain->Recognize(glyph);
                plain->Teach(glyph, letter);
                ASSERT_TRUE(taught.known);
                EXPECT_EQ(taught.answerBefore, LetterToClass(FirstLetter(before))) << int(kind);
                // Each of the 33 outputs lies between 0 and 1 and adds at most 1 to the sum.
                EXPECT_GE(taught.squaredError, 0.0);
                EXPECT_LE(taught.squaredError, 33.0);
            }
        }
        EXPECT_TRUE(sameBits(allWeights(*looked), allWeights(*plain))) << int(kind);
    }
}

// The figures of the look before teaching, taken on the fast path, against
// the neuron-by-neuron reference, with letter neurons that sum to nothing
// special, overflow, fault or see inputs other than a pixel's.
TEST(LetterNetworkTest, PixelLookAgreesWithTheReferenceToTheBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char *name;
        std::function<void(TNet &)> poison;
    } rows[] = {
        {"ordinary", [](TNet &) {}},
        {"infinite weight", [](TNet &net) { net.SetWeight(3, 500, INFINITY); }},
        {"quiet NaN weight", [nan](TNet &net) { net.SetWeight(20, 7, nan); }},
        {"signalling NaN weight",
         [](TNet &net) { net.SetWeight(6, 1, std::numeric_limits<double>::signaling_NaN()); }},
        {"sum past the largest double",
         [](TNet &net) {
             // With all inputs at 1 the sum is 1024 × 2^1015 = 2^1025, past the double range,
             // which ends just below 2^1024.
             for (int i = 1; i <= TNet::Size; ++i)
                 net.SetWeight(6, i, 0x1p1015);
         }},
        {"sum whose exponential overflows",
         [](TNet &net) {
             // With all inputs at 1 the sum is -12 × 1024 = -12288, and the sigmoid's exp(12288)
             // is infinite; exp overflows a double a little above 709.
             for (int i = 1; i <= TNet::Size; ++i)
                 net.SetWeight(6, i, -12.0);
         }},
        {"inputs of no pixel", [](TNet &net) { net.SetInputs(30, 0.25); }},
        {"negative zeros", [](TNet &net) {
             for (int i = 1; i <= TNet::Size; i += 2)
                 net.SetWeight(2, i, -0.0);
         }},
    };
    // A 5 by 5 glyph leaves letter neurons 26 to 33 with the inputs they had.
    TBitmap small(5, 5);
    small.SetPixel(1, 0, clBlack);
    // Eight steps go round these four twice, so each glyph is also taught when the weights already
    // carry earlier steps.
    const TBitmap glyphs[] = {barGlyph(4), barGlyph(5), small, barGlyph(20)};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TPixelNetwork reference, fast;
        // The switch is global, so it is set for each network before Create, and the seed is
        // repeated to give both the same start.
        for (TPixelNetwork *network : {&reference, &fast}) {
            FastNet::SetEnabled(network == &fast);
            RandSeed(11);
            network->Create();
            row.poison(network->Net());
        }
        for (int step = 0; step < 8; ++step) {
            const TBitmap &glyph = glyphs[step % std::size(glyphs)];
            TTaught figures[2];
            // A fault is part of the result: both ways must throw with the same text, or both
            // leave this empty.
            std::string failures[2];
            for (int way = 0; way < 2; ++way) {
                FastNet::SetEnabled(way == 1);
                try {
                    (way == 1 ? fast : reference).Teach(glyph, step % 2 ? "Б" : "Ж", &figures[way]);
                } catch (const std::exception &error) {
                    failures[way] = error.what();
                }
            }
            // Put back on at once, as the switch would otherwise stay as the last way left it for
            // whatever runs next.
            FastNet::SetEnabled(true);
            EXPECT_EQ(failures[0], failures[1]) << step;
            EXPECT_EQ(figures[0].known, figures[1].known) << step;
            EXPECT_EQ(figures[0].answerBefore, figures[1].answerBefore) << step;
            // Compared as bits, so that equal NaNs pass and zeros of different sign do not.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(figures[0].squaredError),
                      std::bit_cast<std::uint64_t>(figures[1].squaredError))
                << step;
        }
        EXPECT_TRUE(sameBits(allWeights(reference), allWeights(fast)));
    }
}

TEST(LetterNetworkTest, SquaredErrorIsOverTheLetterOutputs)
{
    TTaught taught;
    double outputs[33];
    for (double &out : outputs)
        out = 0.5;
    // The answer given was letter 4 and the right one is letter 2, whose target is 1 while the
    // others' is 0. Each output of 0.5 is off by 0.5 and adds 0.25, 8.25 in all.
    NoteTaught(taught, outputs, 4, 2);
    EXPECT_EQ(taught.answerBefore, 4);
    EXPECT_DOUBLE_EQ(taught.squaredError, 33 * 0.25);
    // Letter 2 now gives its full 1 and letter 6 its full 0, so two terms vanish and 31 × 0.25 =
    // 7.75 remains. The second call replaces the earlier sum and does not add to it.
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
    // Letter k and input i, both from 1, lie at (k - 1) × 1024 + (i - 1), so weight (3, 10) is at
    // 2057.
    EXPECT_EQ(state.letterWeights[2 * 1024 + 9], -2.5);
    // No glyph has been shown yet: the inputs are 0, so each sum is 0 and the sigmoid gives 0.5
    // whatever the weights are.
    EXPECT_EQ(state.letterOutputs, std::vector<double>(33, 0.5));
    EXPECT_EQ(state.inputs, std::vector<double>(1024, 0.0));

    TPixelNetwork pixel;
    pixel.Create();
    // The random weights are overwritten with zeros so that neuron 7, at index 6, sums to exactly
    // 3.
    for (int i = 1; i <= 1024; ++i)
        pixel.Net().SetWeight(7, i, i == 1 ? 3.0 : 0.0);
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
    // Three variations and the glyph itself make a cycle of four visits for each sample.
    network.SetVariations(3);
    RandSeed(11);
    network.Create();
    TWholeNet byHand;
    // The same seed gives the bare net the weights the network began with.
    RandSeed(11);
    byHand.Create();

    const TBitmap glyphs[] = {barGlyph(6), barGlyph(20)};
    int visits[2] = {0, 0};
    // The two samples visited unevenly, as a shuffled pass may.
    for (int g : {0, 1, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1}) {
        TTaught taught;
        network.Teach(glyphs[g], g == 0 ? "К" : "Л", &taught);
        // Counted for each glyph apart: the first is visited 7 times and goes through 0, 1, 2, 3,
        // 0, 1, 2, however the visits interleave.
        const int version = visits[g]++ % 4;
        // A variation says nothing about how the sample itself was read, so the report is filled
        // in on the fourth visit of a cycle.
        EXPECT_EQ(taught.known, version == 3);
        // The variations are seeded from the glyph, so making them afresh on each visit gives the
        // same ones.
        byHand.Present(version < 3 ? PrepareGlyph(glyphs[g], MakeVariations(3, GlyphSeed(glyphs[g]))[version])
                                   : PrepareGlyph(glyphs[g]));
        // "К" is letter 12 and "Л" letter 13, with "Ё" counted as the seventh.
        byHand.Teach(g == 0 ? 12 : 13);
    }
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            ASSERT_EQ(network.Net().Weight(k, i), byHand.Weight(k, i)) << k << ' ' << i;
    EXPECT_EQ(network.Net().Presented(), byHand.Presented());
    EXPECT_EQ(network.ShuffledVisits(), 4);
}

// The prepared versions kept stay within the budget, and what is taught is
// the same to the bit whatever the budget: a glyph whose versions were
// dropped is prepared again alike.
TEST(WholeNetworkTest, PreparedVersionsStayWithinTheirBudgetAndTeachTheSame)
{
    const TBitmap glyphs[] = {barGlyph(4), barGlyph(9), barGlyph(14), barGlyph(19), barGlyph(24)};
    auto teach = [&glyphs](std::size_t budget) {
        TWholeNetwork network;
        network.SetVariations(2);
        network.SetPreparedBudget(budget);
        RandSeed(5);
        network.Create();
        std::size_t most = 0;
        for (int pass = 0; pass < 4; ++pass)
            for (int g : {0, 3, 1, 4, 2, 2, 0, 1, 3, 4, 4, 0, 2, 1, 3}) {
                network.Teach(glyphs[g], LetterText(1 + g));
                most = std::max(most, network.PreparedBytes());
            }
        return std::pair(allWeights(network), most);
    };
    const auto [unbounded, unboundedMost] = teach(TWholeNetwork::DefaultPreparedBudget);
    ASSERT_GT(unboundedMost, 0u) << "the five glyphs' versions are kept";
    // None, about one glyph's and about three glyphs' versions.
    for (std::size_t budget : {std::size_t(0), unboundedMost / 4, 3 * unboundedMost / 5}) {
        const auto [weights, most] = teach(budget);
        EXPECT_LE(most, budget);
        EXPECT_TRUE(sameBits(weights, unbounded)) << budget;
    }
}

// Readying the glyphs of a pass beforehand changes nothing a run teaches, to
// the bit: not for glyphs readied, left out, repeated, without ink, drawn in
// other colours than black and white or alike but for one colour, not under
// a budget too small for them all, and not when the variations change while
// the glyphs are readied.
TEST(WholeNetworkTest, ReadyingGlyphsTeachesTheSameAsPreparingThemAtTheirTeach)
{
    TBitmap grey = barGlyph(11), tinted = barGlyph(11);
    grey.SetPixel(20, 20, 0x808080);
    tinted.SetPixel(11, 10, 0x000001);
    const TBitmap glyphs[] = {barGlyph(4), barGlyph(9), grey, tinted, barGlyph(11), barGlyph(24)};
    const int order[] = {0, 3, 1, 4, 2, 2, 0, 1, 3, 4, 5, 5, 0, 2, 1, 3, 4, 5, 4, 4, 0};
    const TBitmap blank(32, 32);
    struct Row {
        const char *name;
        std::vector<int> readied; // -1 for the glyph without ink
        std::size_t budget = TWholeNetwork::DefaultPreparedBudget;
        bool changeVariations = false;
    };
    const Row rows[] = {
        {"all of them", {0, 1, 2, 3, 4, 5}},
        {"some of them, twice, and one without ink", {4, -1, 1, 4, 1}},
        {"a budget for two", {0, 1, 2, 3, 4, 5}, 2},
        {"no budget", {0, 1, 2, 3, 4, 5}, 0},
        {"the variations changed meanwhile", {0, 1, 2, 3, 4, 5}, TWholeNetwork::DefaultPreparedBudget, true},
    };
    const auto teach = [&](const Row *row) {
        TWholeNetwork network;
        network.SetVariations(2);
        network.Create();
        std::size_t budget = TWholeNetwork::DefaultPreparedBudget;
        if (row) {
            std::vector<const TBitmap *> readied;
            for (int g : row->readied)
                readied.push_back(g < 0 ? &blank : &glyphs[g]);
            network.ReadyToTeach(readied, {});
            // A budget of n glyphs: what n of them keep.
            if (row->budget < 10) {
                budget = row->budget * network.PreparedBytes() / 6;
                network.SetPreparedBudget(budget);
                network.ReadyToTeach(readied, {});
            }
            if (row->changeVariations) {
                network.ReadyToTeach({}, {});
                network.ReadyToTeach(readied, [&network](int, int) { network.SetVariations(3); });
            }
        } else {
            network.SetVariations(2);
        }
        std::size_t most = 0;
        for (int g : order) {
            network.Teach(glyphs[g], LetterText(1 + g));
            most = std::max(most, network.PreparedBytes());
        }
        EXPECT_LE(most, budget) << (row ? row->name : "unreadied");
        return allWeights(network);
    };
    const std::vector<double> unreadied = teach(nullptr);
    for (const Row &row : rows) {
        if (row.changeVariations) {
            TWholeNetwork network;
            network.SetVariations(3);
            network.Create();
            for (int g : order)
                network.Teach(glyphs[g], LetterText(1 + g));
            EXPECT_TRUE(sameBits(teach(&row), allWeights(network))) << row.name;
        } else {
            EXPECT_TRUE(sameBits(teach(&row), unreadied)) << row.name;
        }
    }
}

// The deep network readies a large pass step by step, saying how far it has
// gone after each step (the window's events run then), and what it readied
// teaches as the same glyphs prepared at their Teach would, to the bit.
TEST(DeepNetworkReadyTest, ReadyingALargePassReportsEachStepAndTeachesTheSame)
{
    // More than two steps of 32 glyphs per thread.
    const int count = std::max(1, QThread::idealThreadCount()) * 32 * 2 + 5;
    std::vector<TBitmap> glyphs;
    for (int n = 0; n < count; ++n) {
        TBitmap glyph(32, 32);
        glyph.FillRect(0, 0, 32, 32, clWhite);
        const int x = 2 + n % 28, length = 4 + n / 28 % 24, top = 1 + n / (28 * 24) % 4;
        for (int y = top; y < top + length; ++y)
            glyph.SetPixel(x, y, clBlack);
        glyphs.push_back(glyph);
    }
    std::vector<const TBitmap *> pass;
    for (const TBitmap &glyph : glyphs)
        pass.push_back(&glyph);
    QTemporaryDir files;
    const auto teach = [&](bool ready, const QString &name) {
        std::unique_ptr<TLetterNetwork> network = MakeNetwork(TNetKind::Deep);
        RandSeed(7);
        network->Create();
        std::vector<std::pair<int, int>> told;
        if (ready)
            network->ReadyToTeach(pass, [&told](int done, int total) { told.push_back({done, total}); });
        for (int n = 0; n < count; n += count / 12)
            network->Teach(glyphs[std::size_t(n)], LetterText(1 + n % 33));
        network->Save(files.filePath(name));
        return told;
    };
    const std::vector<std::pair<int, int>> told = teach(true, "readied.net");
    teach(false, "plain.net");
    ASSERT_GE(told.size(), 3u);
    EXPECT_EQ(told.back(), std::make_pair(count, count));
    for (std::size_t n = 1; n < told.size(); ++n)
        EXPECT_LT(told[n - 1].first, told[n].first);
    QFile readied(files.filePath("readied.net")), plain(files.filePath("plain.net"));
    ASSERT_TRUE(readied.open(QIODevice::ReadOnly) && plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(readied.readAll(), plain.readAll());
}

// Readying says how far it has gone, and keeps the versions of the glyphs
// it was given alone; a glyph without ink is still refused at its Teach.
TEST(WholeNetworkTest, ReadyingReportsItsProgressAndKeepsOnlyThePassGlyphs)
{
    std::vector<TBitmap> glyphs;
    for (int x = 2; x < 30; ++x)
        glyphs.push_back(barGlyph(x));
    const TBitmap blank(32, 32);
    std::vector<const TBitmap *> all{&blank};
    for (const TBitmap &glyph : glyphs)
        all.push_back(&glyph);
    TWholeNetwork network;
    network.Create();
    std::vector<std::pair<int, int>> told;
    network.ReadyToTeach(all, [&told](int done, int total) { told.push_back({done, total}); });
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::make_pair(int(glyphs.size()), int(glyphs.size())));
    for (std::size_t n = 1; n < told.size(); ++n)
        EXPECT_LT(told[n - 1].first, told[n].first);
    const std::size_t everyGlyph = network.PreparedBytes();
    network.ReadyToTeach({&glyphs[0], &glyphs[1]}, {});
    EXPECT_GT(network.PreparedBytes(), 0u);
    EXPECT_LT(network.PreparedBytes(), everyGlyph / 5);
    try {
        network.Teach(blank, "А");
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Рисунок пуст: нарисуйте букву.");
    }
}

// A pass whose glyphs' versions are not kept has the one version each visit
// teaches prepared, once a pass, ahead of it, and teaches the same to the
// bit as versions prepared at each Teach: not only as planned, but also
// when a visit brings another glyph than its plan said, or a file's glyph
// comes twice.
TEST(WholeNetworkTest, APassPastTheBudgetPreparesOnlyTheVersionEachVisitTeaches)
{
    using Count = TWholeNetwork::PreparedCount;
    TBitmap grey = barGlyph(11);
    grey.SetPixel(20, 20, 0x808080);
    const TBitmap glyphs[] = {barGlyph(4), barGlyph(9), grey, barGlyph(19), barGlyph(9), barGlyph(24)};
    // Files 1 and 4 hold one glyph; file 5 is in no visit of the plan.
    const std::vector<int> order = {0, 3, 1, 4, 2, 2, 0, 1, 3, 4, 3, 0, 2, 1, 4};
    const int visits = int(order.size());
    const struct {
        const char *name;
        std::size_t budget;
        int otherAt; // the visit that brings glyph 5 instead, or -1
        Count firstPass, secondPass;
    } rows[] = {
        {"nothing kept", 0, -1, {0, visits, 0}, {0, visits, 0}},
        {"every glyph kept: five glyphs, three versions", TWholeNetwork::DefaultPreparedBudget, -1, {5 * 3, 0, 0},
         {0, 0, 0}},
        // The glyph brought, and the three visits after it of the glyph it
        // displaced, whose versions then come otherwise than planned.
        {"another glyph at a visit", 0, 7, {0, visits, 4}, {0, visits, 4}},
    };
    for (const auto &row : rows) {
        TWholeNetwork network, byTeach;
        for (TWholeNetwork *each : {&network, &byTeach}) {
            each->SetVariations(2);
            each->Create();
        }
        network.SetPreparedBudget(row.budget);
        TPassPlan plan;
        plan.files = int(std::size(glyphs));
        plan.glyph = [&glyphs](int file, TBitmap &) { return &glyphs[file]; };
        plan.visits = order;
        std::vector<Count> prepared;
        for (int pass = 0; pass < 2; ++pass) {
            const Count before = network.VersionsPrepared();
            network.ReadyPass(plan, {});
            for (int v = 0; v < visits; ++v) {
                const int file = v == row.otherAt ? 5 : order[std::size_t(v)];
                network.Teach(glyphs[file], LetterText(1 + file));
                byTeach.Teach(glyphs[file], LetterText(1 + file));
            }
            const Count after = network.VersionsPrepared();
            prepared.push_back({after.readied - before.readied, after.ahead - before.ahead,
                                after.atTeach - before.atTeach});
        }
        EXPECT_TRUE(sameBits(allWeights(network), allWeights(byTeach))) << row.name;
        EXPECT_EQ(network.Net().Presented(), byTeach.Net().Presented()) << row.name;
        std::string counts;
        for (const Count &count : prepared)
            counts += ' ' + std::to_string(count.readied) + '/' + std::to_string(count.ahead) + '/'
                      + std::to_string(count.atTeach);
        EXPECT_TRUE(prepared == (std::vector<Count>{row.firstPass, row.secondPass})) << row.name << counts;
    }
}

// A glyph without ink is planned for no visit and still refused at its
// Teach, with nothing taught; a visit after a plan's last is prepared at its
// Teach.
TEST(WholeNetworkTest, APlannedPassLeavesAGlyphWithoutInkToFailAtItsTeach)
{
    const TBitmap glyphs[] = {barGlyph(4), TBitmap(32, 32)};
    const std::vector<int> order = {0, 1, 0};
    TWholeNetwork network;
    network.SetVariations(1);
    network.SetPreparedBudget(0);
    network.Create();
    TPassPlan plan;
    plan.files = 2;
    plan.glyph = [&glyphs](int file, TBitmap &) { return &glyphs[file]; };
    plan.visits = order;
    network.ReadyPass(plan, {});
    network.Teach(glyphs[0], "А");
    const std::vector<double> before = allWeights(network);
    try {
        network.Teach(glyphs[1], "Б");
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Рисунок пуст: нарисуйте букву.");
    }
    EXPECT_TRUE(sameBits(allWeights(network), before));
    network.Teach(glyphs[0], "А");
    network.Teach(glyphs[0], "А");
    EXPECT_TRUE(network.VersionsPrepared() == (TWholeNetwork::PreparedCount{0, 2, 1}));
}

} // namespace

namespace {

// A glyph of width by height with a bar of ink down its first column.
TBitmap inkedGlyph(int width, int height)
{
    TBitmap glyph(width, height);
    for (int y = 0; y < height; ++y)
        glyph.SetPixel(0, y, clBlack);
    return glyph;
}

// Neither kind takes a glyph of more pixels than it has neurons or inputs
// (1024): teaching, teaching once and recognising refuse it before anything
// changes, each kind in its own words; 1024 pixels in any shape are taken.
TEST(LetterNetworkTest, AGlyphOfMorePixelsThanTheNetworkTakesIsRefusedByEitherKind)
{
    const struct {
        TNetKind kind;
        const char *words; // after "Рисунок W×H точек больше сети из 1024 "
    } kinds[] = {{TNetKind::Pixel, "нейронов."}, {TNetKind::Whole, "входов."}};
    const std::pair<int, int> tooLarge[] = {{33, 32}, {32, 33}, {1025, 1}, {64, 64}};
    for (const auto &[kind, words] : kinds) {
        SCOPED_TRACE(NetKindName(kind).toStdString());
        auto network = MakeNetwork(kind);
        network->Create();
        network->Teach(barGlyph(7), "А");
        const std::vector<double> before = allWeights(*network);
        const std::vector<std::function<void(const TBitmap &)>> uses = {
            [&](const TBitmap &g) { network->Teach(g, "Б"); },
            [&](const TBitmap &g) { network->TeachOnce(g, "Б"); },
            [&](const TBitmap &g) { network->Recognize(g); },
        };
        for (const auto &[width, height] : tooLarge) {
            const TBitmap glyph = inkedGlyph(width, height);
            network->ReadyToTeach({&glyph}, {});
            for (std::size_t use = 0; use < uses.size(); ++use) {
                SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " use " + std::to_string(use));
                try {
                    uses[use](glyph);
                    ADD_FAILURE() << "taken";
                } catch (const Exception &e) {
                    EXPECT_EQ(e.message(), QStringLiteral("Рисунок %1×%2 точек больше сети из 1024 %3")
                                               .arg(width).arg(height).arg(QString::fromUtf8(words))
                                               .toStdString());
                }
            }
        }
        EXPECT_TRUE(sameBits(allWeights(*network), before));
        if (kind == TNetKind::Whole)
            EXPECT_EQ(static_cast<TWholeNetwork &>(*network).PreparedBytes(), 0u);
        for (const auto &[width, height] : {std::pair{32, 32}, {1024, 1}, {1, 1024}}) {
            EXPECT_NO_THROW(network->Recognize(inkedGlyph(width, height))) << width << "x" << height;
            EXPECT_NO_THROW(network->Teach(inkedGlyph(width, height), "Б")) << width << "x" << height;
        }
    }
}

} // namespace
