#include "network/FastKernels.h"
#include "network/FastNet.h"
#include "network/WholeNet.h"
#include "platform/Random.h"

#include "LockstepSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>

// The whole-glyph network's fast path in lockstep with the neuron-by-neuron
// reference: two networks made alike are given the same inputs and taught and
// asked the same, one each way, and after every step every failure (class and
// message), every output, the winner and every weight must agree to the bit.

namespace {

using lockstep::Bits;

using Change = void (*)(TWholeNet &, std::mt19937_64 &);
using MakeInputs = TGlyphInputs (*)(std::mt19937_64 &);

struct Scenario {
    const char *name;
    int steps;         // teaching and recognition steps, in turn
    MakeInputs inputs; // what each step presents
    Change poison;     // done to both networks before the first step, if any
    Change meddle;     // done to both networks before every step, if any
    double rate = TWholeNet::ClassicRate; // every neuron's learning rate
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

int RandomNeuron(std::mt19937_64 &rng) { return int(rng() % TWholeNet::Size) + 1; }
int RandomInput(std::mt19937_64 &rng) { return int(rng() % TWholeNet::Inputs) + 1; }

// Like a prepared glyph: strokes of 1.0 with a blurred rim of the lighter
// levels 1/2 to 1/16, a quarter to a third of the inputs not zero; now and
// then none at all, or every input 1.0.
TGlyphInputs PreparedStyle(std::mt19937_64 &rng)
{
    TGlyphInputs inputs{};
    switch (rng() % 40) {
    case 0: return inputs;
    case 1: inputs.fill(1.0); return inputs;
    default: break;
    }
    const int goal = 256 + int(rng() % 100);
    int lit = 0;
    const auto light = [&](int x, int y, double level) {
        if (x < 0 || y < 0 || x > 31 || y > 31 || inputs[32 * y + x] >= level)
            return;
        lit += inputs[32 * y + x] == 0.0;
        inputs[32 * y + x] = level;
    };
    while (lit < goal) {
        const int x = int(rng() % 32), y = int(rng() % 32), length = 4 + int(rng() % 20);
        const bool vertical = rng() & 1;
        for (int s = 0; s < length; ++s) {
            const int px = vertical ? x : x + s, py = vertical ? y + s : y;
            light(px, py, 1.0);
            for (int d = -1; d <= 1; d += 2) {
                const double rim = std::ldexp(1.0, -1 - int(rng() % 4));
                light(vertical ? px + d : px, vertical ? py : py + d, rim);
            }
        }
    }
    return inputs;
}

// Prepared-style inputs with a few that the fast path does not take.
TGlyphInputs OddInputs(std::mt19937_64 &rng)
{
    TGlyphInputs inputs = PreparedStyle(rng);
    const double odd[] = {0.3, -0.0, 2.0, 0x1p-5, -0.5, 0.75, 1e-310};
    if (rng() % 3 != 0)
        inputs[RandomInput(rng) - 1] = odd[rng() % std::size(odd)];
    return inputs;
}

// Fills some neurons' weights from make(rng).
template <typename Make>
void FillNeurons(TWholeNet &net, std::mt19937_64 &rng, int neurons, Make make)
{
    for (int n = 0; n < neurons; ++n) {
        const int k = RandomNeuron(rng);
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            net.SetWeight(k, i, make(rng));
    }
}

void PutNonFinite(TWholeNet &net, std::mt19937_64 &rng, double value)
{
    for (int n = 0; n < 4; ++n)
        net.SetWeight(RandomNeuron(rng), RandomInput(rng), value);
}

// Taught as a teaching run would, so that outputs lie anywhere between 0 and 1.
void Taught(TWholeNet &net, std::mt19937_64 &rng)
{
    std::mt19937_64 glyphs(rng());
    for (int step = 0; step < 3 * TWholeNet::Size; ++step) {
        net.Present(PreparedStyle(glyphs));
        net.Teach(step % TWholeNet::Size + 1);
    }
}

const Scenario Scenarios[] = {
    {"NewNetworkTaught", 300, PreparedStyle, nullptr, nullptr},
    {"TaughtNetwork", 200, PreparedStyle, Taught, nullptr},
    {"LowOutputsForTheLetter", 120, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         // Outputs below 0.5, down to almost nothing: the letter's neuron
         // then has an error 1 - out that is no double.
         FillNeurons(net, rng, 40, [](std::mt19937_64 &r) { return -double(r() % 200) * 0x1p-10; });
     },
     nullptr},
    {"TinyOutputs", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         // Sums from -760 to -680: outputs down to subnormal and 0.0, errors
         // too small to scale as doubles.
         FillNeurons(net, rng, 60, [](std::mt19937_64 &r) { return -2.2 - double(r() % 1000) * 0x1p-12; });
     },
     nullptr},
    {"SaturatedAndTied", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         // Equal weights give equal outputs; large ones saturate at 1.0.
         for (double w : {0.5, 1.0, 37.0 / 300, 0.01, -3.0})
             FillNeurons(net, rng, 8, [w](std::mt19937_64 &) { return w; });
     },
     nullptr},
    {"NegativeZeros", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 30, [](std::mt19937_64 &r) { return (r() % 3) ? -0.0 : double(r() % 10) - 5; });
     },
     nullptr},
    {"TinyAndSubnormalWeights", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 30, [](std::mt19937_64 &r) {
             switch (r() % 4) {
             case 0: return std::ldexp(double(std::int64_t(r() % 2001) - 1000), -1074);
             case 1: return RandomMantissa(r, -1022 + int(r() % 8));
             case 2: return RandomMantissa(r, -1000 - int(r() % 20));
             default: return -0.0;
             }
         });
     },
     nullptr},
    {"WideRandomWeights", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 40, [](std::mt19937_64 &r) { return RandomMantissa(r, int(r() % 16) - 10); });
     },
     nullptr},
    {"DoubleRoundedSums", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         // 1 + (2^-53 + 2^-70) rounds to the midpoint 1 + 2^-53 at 64 bits
         // and then down to 1, but up when rounded once.
         FillNeurons(net, rng, 30, [](std::mt19937_64 &r) {
             return (r() % 4 == 0) ? 1.0 + double(r() % 64) * 0x1p-52 : (0x1p-53 + 0x1p-70) * double(1 + r() % 16);
         });
     },
     nullptr},
    {"HugeAndOverflowingSums", 60, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 4, [](std::mt19937_64 &r) { return RandomMantissa(r, 1014 + int(r() % 10)); });
         FillNeurons(net, rng, 8, [](std::mt19937_64 &r) { return std::fabs(RandomMantissa(r, 1015)); });
     },
     nullptr},
    {"VeryNegativeSums", 60, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         // Around the sum where e^-sum leaves the extended range, and far below.
         for (double w : {-100.0, -60.0, -45.0, -1e6})
             FillNeurons(net, rng, 3, [w](std::mt19937_64 &r) { return w + double(r() % 3) * 0x1p-40; });
     },
     nullptr},
    {"Infinities", 40, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         PutNonFinite(net, rng, INFINITY);
         PutNonFinite(net, rng, -INFINITY);
     },
     nullptr},
    {"QuietNaNs", 40, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) { PutNonFinite(net, rng, std::numeric_limits<double>::quiet_NaN()); },
     nullptr},
    {"SignallingNaNs", 40, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         PutNonFinite(net, rng, std::numeric_limits<double>::signaling_NaN());
     },
     nullptr},
    {"InputsNotPowersOfTwo", 80, OddInputs, nullptr, nullptr},
    // Every power of two from 1 to 2^-16 takes the fast path, its errors
    // scaled; other rates are left to TNeuron.
    {"NewNetworkTaughtAtAnEighth", 300, PreparedStyle, nullptr, nullptr, 0.125},
    {"TaughtNetworkAtRateOne", 150, PreparedStyle, Taught, nullptr, 1.0},
    {"LowOutputsAtASixteenth", 120, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 40, [](std::mt19937_64 &r) { return -double(r() % 200) * 0x1p-10; });
     },
     nullptr, 0.0625},
    {"TinyOutputsAtTheLeastFastRate", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 60, [](std::mt19937_64 &r) { return -2.2 - double(r() % 1000) * 0x1p-12; });
     },
     nullptr, 0x1p-16},
    {"NegativeZerosAtAQuarter", 80, PreparedStyle,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         FillNeurons(net, rng, 30, [](std::mt19937_64 &r) { return (r() % 3) ? -0.0 : double(r() % 10) - 5; });
     },
     nullptr, 0.25},
    {"RateBelowTheFastPath", 60, PreparedStyle, Taught, nullptr, 0x1p-17},
    {"RateNoPowerOfTwo", 60, PreparedStyle, Taught, nullptr, 0.3},
    {"ChangesBetweenSteps", 200, PreparedStyle, nullptr,
     [](TWholeNet &net, std::mt19937_64 &rng) {
         switch (rng() % 6) {
         case 0: net.SetWeight(RandomNeuron(rng), RandomInput(rng), -0.0); break;
         case 1: net.SetWeight(RandomNeuron(rng), RandomInput(rng), RandomMantissa(rng, int(rng() % 20) - 10)); break;
         case 2: net.SetWeight(RandomNeuron(rng), RandomInput(rng), 0x1p-1070); break;
         case 3:
             net.SetWeight(RandomNeuron(rng), RandomInput(rng),
                           (rng() & 1) ? INFINITY : std::numeric_limits<double>::quiet_NaN());
             break;
         default:
             // Heals what the cases above did.
             for (int k = 1; k <= TWholeNet::Size; ++k)
                 for (int i = 1; i <= TWholeNet::Inputs; ++i)
                     if (!std::isfinite(net.Weight(k, i)))
                         net.SetWeight(k, i, 1.0);
         }
     }},
};

struct Outcome {
    std::string failure;
    std::array<double, TWholeNet::Size> outputs{};
    int winner = 0;
};

template <typename Action>
Outcome RunWay(bool fast, Action action)
{
    return lockstep::RunWay<Outcome>(fast, action);
}

class WholeLockstepTest : public lockstep::IsaTest<Scenario> {
protected:
    void SetUp() override
    {
        IsaTest::SetUp();
        if (IsSkipped())
            return;
        for (TWholeNet *net : {&reference_, &fast_}) {
            RandSeed(2026);
            net->Create(TheScenario().rate);
        }
    }

    // The same change to both networks, each made its own way.
    void ToBoth(Change change, std::uint64_t seed)
    {
        for (TWholeNet *net : {&reference_, &fast_}) {
            std::mt19937_64 rng(seed);
            FastNet::SetEnabled(net == &fast_);
            change(*net, rng);
        }
        FastNet::SetEnabled(true);
    }

    void ExpectSameWeights(int step)
    {
        for (int k = 1; k <= TWholeNet::Size; ++k)
            for (int i = 1; i <= TWholeNet::Inputs; ++i) {
                const double r = reference_.Weight(k, i), f = fast_.Weight(k, i);
                ASSERT_EQ(Bits(r), Bits(f)) << "step " << step << ", neuron " << k << ", weight " << i << ": " << r
                                            << " vs " << f;
            }
    }

    TWholeNet reference_;
    TWholeNet fast_;
};

TEST_P(WholeLockstepTest, EveryFailureOutputWinnerAndWeightAgrees)
{
    const Scenario &scenario = TheScenario();
    // The other instruction sets repeat a shorter run of the same steps.
    const bool main = OnTheBestIsa();
    const int steps = std::max(1, scenario.steps / StepDivisor / (main ? 1 : 4));
    if (scenario.poison)
        ToBoth(scenario.poison, 7);
    std::mt19937_64 rng(11);
    int failures = 0;
    for (int step = 0; step < steps; ++step) {
        if (scenario.meddle)
            ToBoth(scenario.meddle, rng());
        const TGlyphInputs inputs = scenario.inputs(rng);
        // Class 0 teaches every neuron toward 0.0.
        const int letter = int(rng() % (TWholeNet::Size + 1));
        const bool teach = step % 2 == 0;
        auto action = [&](TWholeNet &net) {
            return [&](Outcome &outcome) {
                net.Present(inputs);
                if (teach)
                    net.Teach(letter);
                net.Outputs(outcome.outputs);
                outcome.winner = net.Winner();
            };
        };
        const Outcome expected = RunWay(false, action(reference_));
        const Outcome actual = RunWay(true, action(fast_));
        ASSERT_EQ(expected.failure, actual.failure) << "step " << step;
        ASSERT_EQ(expected.winner, actual.winner) << "step " << step;
        for (int k = 0; k < TWholeNet::Size; ++k)
            ASSERT_EQ(Bits(expected.outputs[k]), Bits(actual.outputs[k])) << "step " << step << ", neuron " << k + 1;
        failures += !expected.failure.empty();
        ExpectSameWeights(step);
        if (HasFatalFailure())
            return;
    }
    RecordProperty("failures", failures);
}

// Rough sums bound the outputs only within slacks that grow with the
// weights' magnitudes: neuron 1 sums 1000 - 1000 + 0.001, a slack far wider
// than neuron 2's, whose sum 0.001 - 1e-12 is barely below. Neuron 1 must
// still be summed exactly, and win, on every instruction set.
TEST(WholeNetWinner, NearTieOfUnlikeMagnitudesGoesToTheGreaterOutput)
{
    for (const fastkernels::Isa isa : {fastkernels::Isa::Avx512, fastkernels::Isa::Avx2, fastkernels::Isa::Sse2}) {
        if (fastkernels::SetActiveIsa(isa) != isa)
            continue;
        for (const bool fast : {false, true}) {
            FastNet::SetEnabled(fast);
            TWholeNet net;
            RandSeed(1);
            net.Create();
            for (int k = 1; k <= TWholeNet::Size; ++k)
                for (int i = 1; i <= TWholeNet::Inputs; ++i)
                    net.SetWeight(k, i, -10.0);
            for (int i = 1; i <= 3; ++i) {
                net.SetWeight(1, i, i == 1 ? 1000.0 : i == 2 ? -1000.0 : 0.001);
                net.SetWeight(2, i, i == 3 ? 0.001 - 1e-12 : 0.0);
            }
            TGlyphInputs inputs{};
            inputs[0] = inputs[1] = inputs[2] = 1.0;
            net.Present(inputs);
            EXPECT_EQ(net.Winner(), 1) << fastkernels::IsaName(isa) << (fast ? ", fast path" : ", reference");
        }
    }
    FastNet::SetEnabled(true);
    fastkernels::SetActiveIsa(fastkernels::SupportedIsa());
}

std::string CaseName(const testing::TestParamInfo<std::tuple<fastkernels::Isa, Scenario>> &info)
{
    return std::string(fastkernels::IsaName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllIsas, WholeLockstepTest,
                         testing::Combine(testing::Values(fastkernels::Isa::Avx512, fastkernels::Isa::Avx2,
                                                          fastkernels::Isa::Sse2),
                                          testing::ValuesIn(Scenarios)),
                         CaseName);

} // namespace
