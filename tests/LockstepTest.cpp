#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/PixelNet.h"
#include "platform/Random.h"

#include "LockstepSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

// The fast path in lockstep with the neuron-by-neuron reference: two networks
// made alike go through the same teaching and recognition, one each way, and
// after every step every answer, every failure (class and message), every
// output and every weight must agree to the bit.

namespace {

using lockstep::Bits;

using Poison = void (*)(TNet &, std::mt19937_64 &);

struct Scenario {
    const char *name;
    int steps;        // teaching and recognition steps, in turn
    Poison poison;    // done to both networks before the first step
    Poison meddle;    // done to both networks before every step, if any
};

#if defined(__SANITIZE_ADDRESS__)
constexpr int StepDivisor = 8; // the sanitizers slow the x87 reference down
#else
constexpr int StepDivisor = 1;
#endif


double RandomMantissa(std::mt19937_64 &rng, int exponent)
{
    const double m = 1.0 + double(rng() >> 12) * 0x1p-52;
    return std::ldexp((rng() & 1) ? -m : m, exponent);
}

int RandomNeuron(std::mt19937_64 &rng) { return int(rng() % TNet::Size) + 1; }

// Fills some neurons' weights from make(rng, weight index).
template <typename Make>
void FillNeurons(TNet &net, std::mt19937_64 &rng, int neurons, Make make)
{
    for (int k = 0; k < neurons; ++k) {
        const int n = RandomNeuron(rng);
        for (int i = 1; i <= TNet::Size; ++i)
            net.SetWeight(n, i, make(rng, i));
    }
}

// Some neurons get a weight that is no finite number at a random place.
void PutNonFinite(TNet &net, std::mt19937_64 &rng, double value)
{
    for (int k = 0; k < 6; ++k) {
        const int n = RandomNeuron(rng);
        net.SetWeight(n, RandomNeuron(rng), value);
    }
}

const Scenario Scenarios[] = {
    {"OrdinaryGlyphs", 400, nullptr, nullptr},
    {"NegativeZeros", 80,
     [](TNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 300, [](std::mt19937_64 &r, int) { return (r() % 3) ? -0.0 : double(r() % 10); });
     },
     nullptr},
    {"Subnormals", 80,
     [](TNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 200, [](std::mt19937_64 &r, int) {
             return (r() & 1) ? std::ldexp(double(std::int64_t(r() % 2001) - 1000), -1074)
                              : RandomMantissa(r, -1022 + int(r() % 40));
         });
     },
     nullptr},
    {"FineGridWeights", 80,
     [](TNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 400, [](std::mt19937_64 &r, int) {
             return double(std::int64_t(r() % 20001) - 10000) * 0x1p-12 + double(r() % 4096) * 0x1p-60;
         });
     },
     nullptr},
    {"WideRandomWeights", 80,
     [](TNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 400, [](std::mt19937_64 &r, int) { return RandomMantissa(r, int(r() % 12) - 6); });
     },
     nullptr},
    {"HugeSums", 60,
     [](TNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 6, [](std::mt19937_64 &r, int) { return RandomMantissa(r, 1013 + int(r() % 10)); });
         FillNeurons(net, rng, 30, [](std::mt19937_64 &r, int) { return RandomMantissa(r, 990); });
     },
     nullptr},
    {"VeryNegativeSums", 60,
     [](TNet &net, std::mt19937_64 &rng) {
         // Around the sum where e^-sum leaves the extended range, and far below.
         for (double w : {-11356.52 / 1024, -11356.0 / 1024, -11357.0 / 1024, -13.0, -745.5 / 1024, -746.2 / 1024})
             FillNeurons(net, rng, 4, [w](std::mt19937_64 &r, int) { return w + double(r() % 3) * 0x1p-40; });
     },
     nullptr},
    {"CoarseGridPalettes", 80,
     [](TNet &net, std::mt19937_64 &rng) {
         // Ten distinct weights on a grid of 2^-50 or finer, with running
         // sums that stay below 2^63 steps of it in some neurons and outgrow
         // it, rounding twice now and then, in others.
         for (int k = 0; k < 200; ++k) {
             double palette[10];
             const double bias = double(rng() % 41);
             for (double &v : palette)
                 v = std::ldexp(double(std::int64_t(rng() >> 11) - (std::int64_t(1) << 52)), -50) + bias;
             // A small weight refines the grid far below the steps of the sums;
             // one of almost nothing, as a weight cancelled by teaching, need not.
             if (rng() & 1)
                 palette[0] = RandomMantissa(rng, -int(rng() % 30));
             if (rng() % 3 == 0)
                 palette[1] = RandomMantissa(rng, -110 - int(rng() % 900));
             const int n = RandomNeuron(rng);
             for (int i = 1; i <= TNet::Size; ++i)
                 net.SetWeight(n, i, palette[rng() % 10]);
         }
         // Palettes whose sums round twice. 1 + (2^-53 + 2^-70) rounds to the
         // midpoint 1 + 2^-53 first and then down to 1, but up to 1 + 2^-52 when
         // rounded once. With a grid of g = 2^-60, weights of 0.25 = 2^58 g
         // carry the sum past 32 = 2^65 g, where adding 2^-48 + 2^-60 lands on
         // a midpoint the same way; weights of -0.25 then bring the sum back
         // near 0, where the difference shows in the output.
         for (int k = 0; k < 60; ++k) {
             const int n = RandomNeuron(rng);
             int down = 225;
             for (int i = 1; i <= TNet::Size; ++i) {
                 double w;
                 if (k % 2 != 0)
                     w = i == 1 ? 1.0 : 0x1p-53 + 0x1p-70;
                 else if (i % 4 == 0)
                     w = 0x1p-48 + 0x1p-60;
                 else if (i <= 300)
                     w = 0.25;
                 else
                     w = down-- > 0 ? -0.25 : 0.0;
                 net.SetWeight(n, i, w);
             }
         }
     },
     nullptr},
    {"SaturatedAndTied", 80,
     [](TNet &net, std::mt19937_64 &rng) {
         // Equal weights give equal outputs; sums near 37 and 38 reach 1.0 or stop just below it.
         for (double w : {37.0 / 1024, 37.5 / 1024, 38.0 / 1024, 1.0, 0.01})
             FillNeurons(net, rng, 12, [w](std::mt19937_64 &, int) { return w; });
     },
     nullptr},
    {"Infinities", 60,
     [](TNet &net, std::mt19937_64 &rng) {
         PutNonFinite(net, rng, INFINITY);
         PutNonFinite(net, rng, -INFINITY);
     },
     nullptr},
    {"QuietNaNs", 60, [](TNet &net, std::mt19937_64 &rng) { PutNonFinite(net, rng, std::numeric_limits<double>::quiet_NaN()); },
     nullptr},
    {"SignallingNaNs", 60,
     [](TNet &net, std::mt19937_64 &rng) { PutNonFinite(net, rng, std::numeric_limits<double>::signaling_NaN()); },
     nullptr},
    {"ChangesBetweenSteps", 200, nullptr,
     [](TNet &net, std::mt19937_64 &rng) {
         switch (rng() % 6) {
         case 0: {
             const int n = RandomNeuron(rng);
             net.SetWeight(n, RandomNeuron(rng), -0.0);
             break;
         }
         case 1: {
             const int n = RandomNeuron(rng);
             net.SetWeight(n, RandomNeuron(rng), RandomMantissa(rng, int(rng() % 20) - 10));
             break;
         }
         case 2: {
             const int n = RandomNeuron(rng);
             net.SetInputs(n, (rng() & 1) ? 1.0 : 0.25);
             break;
         }
         case 3:
             // The same draws for the new neuron of either network.
             RandSeed(std::uint32_t(rng()));
             net.Put(RandomNeuron(rng), std::make_unique<TNeuron>((rng() & 1) ? 0.5 : 3.0));
             break;
         case 4: {
             const int n = RandomNeuron(rng);
             net.SetWeight(n, RandomNeuron(rng), (rng() & 1) ? INFINITY : std::numeric_limits<double>::quiet_NaN());
             break;
         }
         default:
             // Heals what the case above did.
             for (int n = 1; n <= TNet::Size; ++n)
                 for (int i = 1; i <= TNet::Size; ++i)
                     if (!std::isfinite(net.Weight(n, i)))
                         net.SetWeight(n, i, 1.0);
         }
     }},
};

// A glyph with about a quarter of ink in strokes and blots, now and then one
// of another size or colour, or all white or all ink.
TBitmap RandomGlyph(std::mt19937_64 &rng)
{
    switch (rng() % 40) {
    case 0: return TBitmap(32, 32);
    case 1: {
        TBitmap b(32, 32);
        b.FillRect(0, 0, 32, 32, clBlack);
        return b;
    }
    case 2: return TBitmap(16, 16);
    case 3: return TBitmap();
    default: break;
    }
    const int width = rng() % 10 == 0 ? 64 : 32;
    const int height = width == 64 ? 16 : 32;
    TBitmap b(width, height);
    const TColor ink = rng() % 8 == 0 ? TColor(0xFEFFFF) : clBlack;
    int inked = 0;
    while (inked < width * height / 4) {
        const int x = int(rng() % width), y = int(rng() % height);
        const int w = 1 + int(rng() % 8), h = 1 + int(rng() % 8);
        b.FillRect(x, y, x + w, y + h, ink);
        inked += w * h;
    }
    return b;
}

QString RandomAnswer(std::mt19937_64 &rng)
{
    static const QString answers[] = {"А", "Б", "Ё", "ё", "Ж", "М", "Я", "я", "Жук", "Ю", "К", "О",
                                      "A", "?", "Щ", "Ы", "П", "Р", "С", "Т", ""};
    return answers[rng() % std::size(answers)];
}

struct Outcome {
    std::string failure;
    QString letter;
    int winner = 0;
};

template <typename Action>
Outcome RunWay(bool fast, Action action)
{
    return lockstep::RunWay<Outcome>(fast, action);
}

class LockstepTest : public lockstep::IsaTest<Scenario> {
protected:
    void SetUp() override
    {
        IsaTest::SetUp();
        if (IsSkipped())
            return;
        for (TNet *net : {&reference_, &fast_}) {
            RandSeed(2026);
            FastNet::SetEnabled(net == &fast_);
            CreateNet(*net);
        }
        FastNet::SetEnabled(true);
    }

    // The same change to both networks.
    void ToBoth(Poison change, std::uint64_t seed)
    {
        for (TNet *net : {&reference_, &fast_}) {
            std::mt19937_64 rng(seed);
            change(*net, rng);
        }
    }

    void ExpectSameWeights(int step)
    {
        for (int n = 1; n <= TNet::Size; ++n)
            for (int i = 1; i <= TNet::Size; ++i) {
                const double r = reference_.Weight(n, i);
                const double f = fast_.Weight(n, i);
                ASSERT_EQ(Bits(r), Bits(f)) << "step " << step << ", neuron " << n << ", weight " << i
                                            << ": " << r << " vs " << f;
            }
    }

    // Every output in neuron order up to the first failure, the reference's
    // own Output against FastNet's, and now and then against TNeuron::Output on
    // the fast network's neurons, which also shows their inputs.
    void ExpectSameOutputs(int step)
    {
        std::vector<double> expected(TNet::Size), fast(TNet::Size), direct(TNet::Size);
        const Outcome byReference = RunWay(false, [&](Outcome &) {
            for (int n = 1; n <= TNet::Size; ++n)
                expected[n - 1] = reference_.Output(n);
        });
        const Outcome byFastNet = RunWay(true, [&](Outcome &) { fast_.Outputs(fast.data(), TNet::Size); });
        ASSERT_EQ(byReference.failure, byFastNet.failure) << "step " << step;
        const bool directly = step % 8 == 0;
        if (directly) {
            const Outcome byNeurons = RunWay(true, [&](Outcome &) {
                for (int n = 1; n <= TNet::Size; ++n)
                    direct[n - 1] = fast_.Output(n);
            });
            ASSERT_EQ(byReference.failure, byNeurons.failure) << "step " << step;
        }
        if (!byReference.failure.empty())
            return;
        for (int n = 0; n < TNet::Size; ++n) {
            ASSERT_EQ(Bits(expected[n]), Bits(fast[n])) << "step " << step << ", neuron " << n + 1;
            if (directly) {
                ASSERT_EQ(Bits(expected[n]), Bits(direct[n])) << "step " << step << ", neuron " << n + 1;
            }
        }
    }

    TNet reference_;
    TNet fast_;

    // Runs the scenario's steps, a fraction of them only; every answer and
    // failure is compared, the weights and outputs after every lookEvery-th
    // step and after the last.
    void RunScenario(int fraction, int lookEvery);
};

TEST_P(LockstepTest, EveryAnswerFailureOutputAndWeightAgrees) { RunScenario(1, 1); }

// Deferred inputs and weights pile up: here teaching and recognition go on
// for a while with nobody looking, and the look comes after a teaching step
// or after a recognition in turn.
TEST_P(LockstepTest, AgreesWhenLookedAtOnlyNowAndThen) { RunScenario(2, 7); }

void LockstepTest::RunScenario(int fraction, int lookEvery)
{
    const Scenario &scenario = TheScenario();
    // The other instruction sets repeat a shorter run of the same steps.
    const bool main = OnTheBestIsa();
    const int steps = std::max(1, scenario.steps / StepDivisor / (main ? 1 : 4) / fraction);
    if (scenario.poison)
        ToBoth(scenario.poison, 7);
    std::mt19937_64 rng(11);
    int failures = 0;
    for (int step = 0; step < steps; ++step) {
        if (scenario.meddle)
            ToBoth(scenario.meddle, rng());
        const TBitmap glyph = RandomGlyph(rng);
        const QString answer = RandomAnswer(rng);
        const bool teach = step % 2 == 0;
        auto action = [&](TNet &net) {
            return [&](Outcome &outcome) {
                if (teach) {
                    TeachImage(net, glyph, answer);
                } else {
                    outcome.letter = RecognizeImage(net, glyph);
                    outcome.winner = FindWinner(net);
                }
            };
        };
        const Outcome expected = RunWay(false, action(reference_));
        const Outcome actual = RunWay(true, action(fast_));
        ASSERT_EQ(expected.failure, actual.failure) << "step " << step;
        ASSERT_EQ(expected.letter, actual.letter) << "step " << step;
        ASSERT_EQ(expected.winner, actual.winner) << "step " << step;
        failures += !expected.failure.empty();
        if (step % lookEvery == lookEvery - 1 || step == steps - 1) {
            // The outputs first: reading them one by one settles neurons,
            // while reading a weight settles nothing.
            ExpectSameOutputs(step);
            ExpectSameWeights(step);
        }
        if (HasFatalFailure())
            return;
    }
    RecordProperty("failures", failures);
}

std::string CaseName(const testing::TestParamInfo<std::tuple<fastkernels::Isa, Scenario>> &info)
{
    return std::string(fastkernels::IsaName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

// The quick sigmoid, one at a time and a group at a time on every instruction
// set, against TNeuron's over the sums that occur and their edges: bit for
// bit, and failing the same way.
TEST(FastSigmoid, AgreesWithTNeuronToTheBit)
{
    struct Range {
        const char *name;
        double low, high;
    };
    const Range ranges[] = {
        {"outputs in between", -40.0, 40.0}, {"near zero", -1e-6, 1e-6},  {"near 37 and 38", 36.9, 38.1},
        {"whole range", -700.0, 700.0},      {"small outputs", -700.0, -40.0},
    };
    const fastkernels::Isa isas[] = {fastkernels::Isa::Avx512, fastkernels::Isa::Avx2, fastkernels::Isa::Sse2};
    std::mt19937_64 rng(12);
    for (const Range &range : ranges)
        for (int n = 0; n < 300000; n += 8) {
            double x[8], group[8];
            for (double &value : x)
                value = range.low + (range.high - range.low) * (double(rng() >> 11) * 0x1p-53);
            const fastkernels::Isa isa = isas[(n / 8) % 3];
            if (fastkernels::SetActiveIsa(isa) != isa)
                continue;
            FastNet::Sigmoids(x, group, 8);
            for (int k = 0; k < 8; ++k) {
                const std::uint64_t expected = Bits(TNeuron::Sigmoid(x[k]));
                ASSERT_EQ(Bits(FastNet::Sigmoid(x[k])), expected) << range.name << ": " << x[k];
                ASSERT_EQ(Bits(group[k]), expected)
                    << range.name << ", in a group on " << fastkernels::IsaName(isa) << ": " << x[k];
            }
        }
    fastkernels::SetActiveIsa(fastkernels::SupportedIsa());
    const double edges[] = {0.0, -0.0, 0x1p-1074, -0x1p-1074, 0x1p-60, 37.0, 38.0, -37.0, 700.0, -700.0,
                            std::nextafter(700.0, 800.0), -745.2, -11356.0, 1e300,
                            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
                            INFINITY, -INFINITY};
    // The result's bits, or the failure.
    const auto outcome = [](double (*sigmoid)(double), double x) {
        try {
            return std::to_string(Bits(sigmoid(x)));
        } catch (const std::exception &e) {
            return std::string(typeid(e).name()) + ": " + e.what();
        }
    };
    for (double x : edges)
        EXPECT_EQ(outcome(FastNet::Sigmoid, x), outcome(TNeuron::Sigmoid, x)) << x;
    // A group of edges, each lane as TNeuron gives it, where it does not fail.
    for (const fastkernels::Isa isa : isas) {
        if (fastkernels::SetActiveIsa(isa) != isa)
            continue;
        for (std::size_t first = 0; first + 8 <= std::size(edges); first += 4) {
            double group[8];
            bool faults = false;
            for (int k = 0; k < 8; ++k)
                faults = faults || outcome(TNeuron::Sigmoid, edges[first + k]).find(':') != std::string::npos;
            if (faults)
                continue;
            FastNet::Sigmoids(edges + first, group, 8);
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(Bits(group[k]), Bits(TNeuron::Sigmoid(edges[first + k])))
                    << fastkernels::IsaName(isa) << ": " << edges[first + k];
        }
    }
    fastkernels::SetActiveIsa(fastkernels::SupportedIsa());
}

// A new network, made by the fast path or by the reference as FastNet is set,
// in which every weight of neuron n is weightOf(n).
template <typename WeightOf>
void MakeEvenNet(TNet &net, WeightOf weightOf)
{
    RandSeed(1);
    CreateNet(net);
    for (int n = 1; n <= TNet::Size; ++n)
        for (int i = 1; i <= TNet::Size; ++i)
            net.SetWeight(n, i, weightOf(n));
}

// Teaching changes what a neuron outputs; recognising right after it must
// see the weights taught, not those before. All pixels are ink and all
// neurons but 1 and 2 have outputs near nothing; those two start nearly
// tied, neuron 1 ahead, and teaching toward 0 pulls neuron 1 down further,
// so that neuron 2 wins after it.
TEST(FastNetLockstep, RecognitionRightAfterTeachingSeesTheTaughtWeights)
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clBlack);
    int winners[2] = {};
    for (bool fast : {false, true}) {
        FastNet::SetEnabled(fast);
        TNet net;
        MakeEvenNet(net, [](int n) { return n == 1 ? 0.001 : n == 2 ? 0.00099 : -1.0; });
        ASSERT_EQ(FindWinner(net), 1) << "no inputs yet: every output is 0.5, the first wins";
        ASSERT_EQ(RecognizeImage(net, glyph), "А") << (fast ? "fast path" : "reference");
        TeachImage(net, glyph, "В");
        winners[fast] = FindWinner(net);
        EXPECT_EQ(RecognizeImage(net, glyph), "Б") << (fast ? "fast path" : "reference");
    }
    FastNet::SetEnabled(true);
    EXPECT_EQ(winners[0], 2);
    EXPECT_EQ(winners[1], 2);
}

// The winner where the outputs lie close together, and close to the white
// pixels' 0.5: neurons whose sums are bounded far below the best are passed
// over, and none that may win. Neuron n's weights are all weightOf(n); the
// pixels of neurons 1 to ink are ink, the rest white.
TEST(FastNetLockstep, WinnerWhereOutputsLieClose)
{
    struct Case {
        const char *name;
        int ink;
        double (*weightOf)(int n);
        int winner;
    };
    const Case cases[] = {
        {"an ink neuron a little above the white ones' 0.5", 4,
         [](int n) { return n == 3 ? 0.001 : -0.001; }, 3},
        {"ink neurons a little below 0.5: the first white one", 4,
         [](int n) { return n == 3 ? -0.0005 : n <= 4 ? -0.01 : 0.0; }, 5},
        {"all ink, every sum below 0, two of them within 0.2", 1024,
         [](int n) { return n == 7 ? -0.001 : n == 8 ? -0.0011 : -0.01; }, 7},
        {"all ink, the best two sums near 3 and 2", 1024,
         [](int n) { return n == 9 ? 0.002 : n == 2 ? 0.003 : -0.01; }, 2},
    };
    for (const Case &c : cases) {
        TBitmap glyph(32, 32);
        glyph.FillRect(0, 0, 32, 32, clWhite);
        for (int n = 1; n <= c.ink; ++n)
            glyph.SetPixel((n - 1) % 32, (n - 1) / 32, clBlack);
        for (bool fast : {false, true}) {
            FastNet::SetEnabled(fast);
            TNet net;
            MakeEvenNet(net, c.weightOf);
            SetNetInputs(net, glyph);
            EXPECT_EQ(FindWinner(net), c.winner) << c.name << (fast ? ", fast path" : ", reference");
            // Asked again, the sums are those kept from the first time.
            EXPECT_EQ(FindWinner(net), c.winner) << c.name << (fast ? ", fast path again" : ", reference again");
        }
    }
    FastNet::SetEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(AllIsas, LockstepTest,
                         testing::Combine(testing::Values(fastkernels::Isa::Avx512, fastkernels::Isa::Avx2,
                                                          fastkernels::Isa::Sse2),
                                          testing::ValuesIn(Scenarios)),
                         CaseName);

} // namespace
