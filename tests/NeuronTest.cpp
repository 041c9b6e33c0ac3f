/*
 * Checks a single neuron down to the last bit: its sigmoid, its output, one teaching step and the
 * storage of its weights. The parameterized tests run from tables whose rows give inputs, weights
 * and the result or failure expected. handSet builds a neuron with known weights, the operation
 * runs on it, and expectOutcome or a comparison of weightsOf snapshots judges what came out.
 * Values are mostly compared as bit patterns, so a result one rounding step away fails. Weight
 * numbers run from 1 to TNeuron::Size, while the snapshots are indexed from 0.
 */
#include "network/Neuron.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Comparing patterns tells -0.0 from 0.0 and lets a NaN equal itself, neither of which == on
// doubles does.
std::uint64_t bits(double v)
{
    return std::bit_cast<std::uint64_t>(v);
}

const double kInf = std::numeric_limits<double>::infinity();
const double kQuietNaN = std::numeric_limits<double>::quiet_NaN();
const double kSignallingNaN = std::numeric_limits<double>::signaling_NaN();
const double kBelowOne = std::nextafter(1.0, 0.0); // 0.9999999999999999

// What an operation should do: give a value (compared bit for bit, or any NaN)
// or fail with one of the floating-point exceptions.
enum class Fault { None, Invalid, Overflow };

// The value counts only when fault is None; the 0.0 in kInvalid and kOverflow is never compared.
struct Outcome {
    Fault fault = Fault::None;
    double value = 0.0;
};

Outcome gives(double value) { return {Fault::None, value}; }
const Outcome kInvalid{Fault::Invalid, 0.0};
const Outcome kOverflow{Fault::Overflow, 0.0};

// Runs op and checks that it matches expected, naming the exception on failure.
template <typename Op>
void expectOutcome(const Outcome &expected, Op op)
{
    try {
        const double got = op();
        // A failed ASSERT returns from this function, so a row that expected a fault does not go
        // on to compare its placeholder value.
        ASSERT_EQ(expected.fault, Fault::None) << "no exception, got " << got;
        if (std::isnan(expected.value))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_EQ(bits(got), bits(expected.value)) << "got " << got << ", expected " << expected.value;
    } catch (const EInvalidOp &e) {
        // A row that expected a value fails here too, since its fault is None.
        EXPECT_EQ(expected.fault, Fault::Invalid) << e.what();
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    } catch (const EOverflow &e) {
        EXPECT_EQ(expected.fault, Fault::Overflow) << e.what();
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
}

// A neuron with every weight 0.0 apart from the given ones, inputs all `input`.
std::unique_ptr<TNeuron> handSet(double input, const std::vector<std::pair<int, double>> &weights,
                                 double rest = 0.0)
{
    // The constructor fills the weights with random digits, so each one has to be overwritten
    // before the neuron is predictable. The shifts in the teaching tables are worked out for this
    // 0.5.
    auto neuron = std::make_unique<TNeuron>(0.5);
    for (int i = 1; i <= TNeuron::Size; ++i)
        neuron->SetWeight(i, rest);
    // Runs after the fill, which would otherwise wipe out the given weights.
    for (const auto &[index, value] : weights)
        neuron->SetWeight(index, value);
    neuron->SetInputs(input);
    return neuron;
}

// Copies the weights out, weight i landing at element i - 1, so that a state can be kept while
// Teach changes the neuron in place.
std::vector<double> weightsOf(const TNeuron &neuron)
{
    std::vector<double> result;
    for (int i = 1; i <= TNeuron::Size; ++i)
        result.push_back(neuron.GetWeight(i));
    return result;
}

// Rows print as their names.
template <typename Row>
    requires requires(Row r) { r.name; }
// GoogleTest finds this by argument-dependent lookup and would otherwise dump a row as raw bytes.
// The constraint keeps it to types that have a name member.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

// ---------------------------------------------------------------- Sigmoid

struct SigmoidRow {
    const char *name;
    double x;
    Outcome expected;
};

class SigmoidTest : public testing::TestWithParam<SigmoidRow> {};

TEST_P(SigmoidTest, MatchesExtendedPrecisionRoundedOnce)
{
    expectOutcome(GetParam().expected, [] { return TNeuron::Sigmoid(GetParam().x); });
}

// Near 1.0 the doubles below it are 2^-53, about 1.1e-16, apart. For 37, e^-37 is about 8.5e-17,
// more than half that step, so the result rounds to kBelowOne; for 38 it is about 3.1e-17, less
// than half, and the result is 1.0. At -746 the true value, about 1e-324, is under half the
// smallest denormal and becomes 0.0 without an exception.
INSTANTIATE_TEST_SUITE_P(Neuron, SigmoidTest, testing::Values(
    SigmoidRow{"Zero", 0.0, gives(0.5)},
    SigmoidRow{"NegativeZero", -0.0, gives(0.5)},
    SigmoidRow{"One", 1.0, gives(0.7310585786300049)},
    // Doubles throughout would give ...823 and ...336 and ...527 here.
    SigmoidRow{"Two", 2.0, gives(0.8807970779778824)},
    SigmoidRow{"Three", 3.0, gives(0.9525741268224333)},
    SigmoidRow{"Five", 5.0, gives(0.9933071490757152)},
    SigmoidRow{"ThirtySevenStaysBelowOne", 37.0, gives(kBelowOne)},
    SigmoidRow{"ThirtyEightIsOne", 38.0, gives(1.0)},
    SigmoidRow{"HugeIsOne", DBL_MAX, gives(1.0)},
    SigmoidRow{"MinusSevenHundredFortySixUnderflowsSilently", -746.0, gives(0.0)},
    SigmoidRow{"JustInsideExtendedRange", -11356.5, gives(0.0)},
    // The two doubles on either side of -16384 × ln 2, where e^-x leaves the
    // extended range.
    SigmoidRow{"LastBeforeExtendedRangeEnds", -11356.523406294144, gives(0.0)},
    SigmoidRow{"FirstBeyondExtendedRangeOverflows", -11356.523406294145, kOverflow},
    SigmoidRow{"MostNegativeOverflows", -DBL_MAX, kOverflow},
    SigmoidRow{"PlusInfinityIsInvalid", kInf, kInvalid},
    SigmoidRow{"MinusInfinityIsInvalid", -kInf, kInvalid},
    SigmoidRow{"QuietNaNPassesSilently", kQuietNaN, gives(kQuietNaN)},
    SigmoidRow{"SignallingNaNIsInvalid", kSignallingNaN, kInvalid}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Output

struct OutputRow {
    const char *name;
    double input;
    std::vector<std::pair<int, double>> weights; // the others are 0.0
    Outcome expected;
    // Given to each weight not listed above. It stands last so that rows content with zeros can
    // leave it out.
    double rest = 0.0;
};

class OutputTest : public testing::TestWithParam<OutputRow> {};

TEST_P(OutputTest, WeightedSumThroughSigmoid)
{
    const OutputRow &row = GetParam();
    const auto neuron = handSet(row.input, row.weights, row.rest);
    // Only Output runs inside the check. An exception thrown while handSet stores a signalling NaN
    // would therefore fail the test instead of passing for the expected fault.
    expectOutcome(row.expected, [&] { return neuron->Output(); });
}

// Half a unit in the last place of 512, and a hair more.
const double kHalfUlp512 = std::ldexp(1.0, -44);
// Near 512 doubles are 2^-43 apart and 64-bit-mantissa extended values 2^-54. Adding 2^-61 is
// therefore lost in extended precision, leaving an exact tie between two doubles, while a direct
// double addition would still see it and round away from 512.
const double kHalfUlp512AndAHair = std::ldexp(1.0, -44) + std::ldexp(1.0, -61);

// The sum runs from weight 1 upwards, and several rows depend on that order. In FirstFaultWins
// weights 1 and 2 overflow the stored sum before the signalling NaN in weight 3 is reached. In
// LargeSumsCancel the same magnitudes with opposite signs return to 0.0, hence 0.5. A lone
// infinite weight with input 1.0 passes through the sum, and it is Sigmoid that rejects it.
INSTANTIATE_TEST_SUITE_P(Neuron, OutputTest, testing::Values(
    OutputRow{"AllWeightsZero", 1.0, {}, gives(0.5)},
    OutputRow{"ZeroInputsWhateverTheWeights", 0.0, {{1, 9.0}, {1024, 7.0}}, gives(0.5)},
    OutputRow{"WeightSumOne", 1.0, {{5, 1.0}}, gives(0.7310585786300049)},
    OutputRow{"WeightSumThirtySeven", 1.0, {{1, 9.0}, {2, 9.0}, {3, 9.0}, {4, 9.0}, {1024, 1.0}},
              gives(kBelowOne)},
    OutputRow{"WeightSumThirtyEight", 1.0, {{1, 9.0}, {2, 9.0}, {3, 9.0}, {4, 9.0}, {1024, 2.0}},
              gives(1.0)},
    OutputRow{"InputsScaleTheSum", 0.5, {{1, 2.0}}, gives(0.7310585786300049)},
    // 512 + half an ulp + a hair: the extended sum drops the hair and the tie
    // then rounds to even, where one double rounding would go up.
    OutputRow{"SumRoundsThroughExtended", 1.0, {{1, -512.0}, {2, -kHalfUlp512AndAHair}},
              gives(TNeuron::Sigmoid(-512.0))},
    // Each half ulp is rounded away when its step is stored; summed once at
    // the end they would move the sum by 1023 half ulps.
    OutputRow{"SumStoredAfterEveryStep", 1.0, {{1, -512.0}}, gives(TNeuron::Sigmoid(-512.0)),
              -kHalfUlp512},
    OutputRow{"LargeSumsCancel", 1.0, {{1, DBL_MAX}, {2, -DBL_MAX}}, gives(0.5)},
    OutputRow{"QuietNaNWeightGivesNaN", 1.0, {{3, kQuietNaN}}, gives(kQuietNaN)},
    OutputRow{"QuietNaNWeightGivesNaNWithZeroInputs", 0.0, {{3, kQuietNaN}}, gives(kQuietNaN)},
    OutputRow{"SignallingNaNWeight", 1.0, {{3, kSignallingNaN}}, kInvalid},
    OutputRow{"SignallingNaNWeightWithZeroInputs", 0.0, {{3, kSignallingNaN}}, kInvalid},
    OutputRow{"InfiniteWeightTimesZeroInput", 0.0, {{3, kInf}}, kInvalid},
    OutputRow{"InfiniteWeightReachesSigmoid", 1.0, {{3, kInf}}, kInvalid},
    OutputRow{"MinusInfiniteWeightReachesSigmoid", 1.0, {{3, -kInf}}, kInvalid},
    OutputRow{"OppositeInfinitiesCancel", 1.0, {{3, kInf}, {4, -kInf}}, kInvalid},
    OutputRow{"InfiniteInputTimesZeroWeight", kInf, {}, kInvalid},
    OutputRow{"StoredSumBeyondDoubleRange", 1.0, {{1, DBL_MAX}, {2, DBL_MAX}}, kOverflow},
    OutputRow{"NegativeStoredSumBeyondDoubleRange", 1.0, {{1, -DBL_MAX}, {2, -DBL_MAX}}, kOverflow},
    OutputRow{"FirstFaultWins", 1.0, {{1, DBL_MAX}, {2, DBL_MAX}, {3, kSignallingNaN}}, kOverflow},
    OutputRow{"SumBelowSigmoidRange", 1.0, {{1, -11357.0}}, kOverflow}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Teach

struct TeachRow {
    const char *name;
    double input;
    std::vector<std::pair<int, double>> weights; // the others are 0.0
    double target;
    // What Teach returns: true when the output differed from the target, even if zero inputs then
    // leave every weight where it was.
    bool corrected;
    // Rate × input × (target − output), the same for all weights because all inputs are equal.
    double shift; // what every weight is expected to move by
};

class TeachTest : public testing::TestWithParam<TeachRow> {};

TEST_P(TeachTest, OneDeltaRuleStep)
{
    const TeachRow &row = GetParam();
    const auto neuron = handSet(row.input, row.weights);
    // Taken before Teach, which alters the weights in place.
    std::vector<double> expected = weightsOf(*neuron);
    for (double &w : expected)
        w += row.shift;

    EXPECT_EQ(neuron->Teach(row.target), row.corrected);
    const std::vector<double> got = weightsOf(*neuron);
    // ASSERT stops at the first wrong weight, where EXPECT could report all of them.
    for (int i = 0; i < TNeuron::Size; ++i)
        ASSERT_EQ(bits(got[i]), bits(expected[i])) << "weight " << i + 1 << ": " << got[i];
}

// In ZeroEqualsNegativeZero the sum -746 gives the output 0.0, which compares equal to the target
// -0.0 although the bits differ, so nothing is corrected. With zero inputs the weight 9.0 has no
// say and the output is 0.5.
INSTANTIATE_TEST_SUITE_P(Neuron, TeachTest, testing::Values(
    TeachRow{"TargetEqualsOutput", 0.0, {{1, 9.0}}, 0.5, false, 0.0},
    TeachRow{"ZeroEqualsNegativeZero", 1.0, {{1, -746.0}}, -0.0, false, 0.0},
    TeachRow{"ZeroInputsCorrectNothingButReportTrue", 0.0, {{1, 9.0}}, 1.0, true, 0.0},
    TeachRow{"ZeroInputsTowardZero", 0.0, {{1, 9.0}}, 0.0, true, 0.0},
    // Output exactly 1.0, error -1: every weight falls by Rate = 0.5.
    TeachRow{"SaturatedNeuronTaughtZero", 1.0, {{1, 38.0}, {1024, 9.0}}, 0.0, true, -0.5},
    TeachRow{"SaturatedNeuronTaughtOne", 1.0, {{1, 38.0}}, 1.0, false, 0.0},
    // Output 0.5, error 0.5: every weight rises by 0.25.
    TeachRow{"HalfTowardOne", 1.0, {{7, 3.0}, {8, -3.0}}, 1.0, true, 0.25},
    // Output 0.7310585786300049: every weight moves by the one rounded error.
    TeachRow{"ErrorRoundedOnce", 1.0, {{1, 1.0}}, 0.0, true,
             static_cast<double>(0.5L * -static_cast<long double>(0.7310585786300049))}),
    [](const auto &info) { return std::string(info.param.name); });

// The first output is 0.5, so each weight rises by 0.5 × 1 × 0.5 = 0.25. The 1024 weights then sum
// to 256, whose sigmoid rounds to exactly 1.0, and the second lesson finds nothing to correct.
TEST(NeuronTeach, ZeroWeightsLearnOneThenStop)
{
    const auto neuron = handSet(1.0, {});
    EXPECT_TRUE(neuron->Teach(1.0));
    for (int i = 1; i <= TNeuron::Size; ++i)
        ASSERT_EQ(neuron->GetWeight(i), 0.25) << i;
    EXPECT_EQ(bits(neuron->Output()), bits(TNeuron::Sigmoid(256.0)));
    EXPECT_EQ(neuron->Output(), 1.0);
    EXPECT_FALSE(neuron->Teach(1.0));
}

// Failures of Teach: the exception and message that reach the caller, and the
// weights left behind.
struct TeachFailureRow {
    const char *name;
    double input;
    std::vector<std::pair<int, double>> weights;
    double target;
    const char *message;
    // Only the weights that end up changed; any weight not listed must keep its starting bits.
    std::vector<std::pair<int, double>> after;
};

class TeachFailureTest : public testing::TestWithParam<TeachFailureRow> {};

TEST_P(TeachFailureTest, RaisesAndKeepsEarlierCorrections)
{
    const TeachFailureRow &row = GetParam();
    const auto neuron = handSet(row.input, row.weights);
    std::vector<double> expected = weightsOf(*neuron);
    for (const auto &[index, value] : row.after)
        expected[index - 1] = value;

    try {
        neuron->Teach(row.target);
        // FAIL returns from the test rather than throwing, so the handler below does not catch it
        // and the weights are not compared.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The message is what tells the failures apart here, as the handler takes the common base
        // class.
        EXPECT_STREQ(e.what(), row.message);
    }
    const std::vector<double> got = weightsOf(*neuron);
    for (int i = 0; i < TNeuron::Size; ++i)
        ASSERT_EQ(bits(got[i]), bits(expected[i])) << "weight " << i + 1 << ": " << got[i];
}

// Rate × 1 × (DBL_MAX − 0.5), the correction that fits beside a zero weight.
const double kHalfMax = static_cast<double>(0.5L * (static_cast<long double>(DBL_MAX) - 0.5L));

// In CorrectionOverflows the two opposite maxima cancel, so the output is 0.5 and the correction
// is about half of DBL_MAX. Weight 1 goes from 0.0 to kHalfMax, but DBL_MAX plus that no longer
// fits a double. A quiet NaN weight passes through Output silently and fails only when the output
// is compared with the target, still ahead of any correction.
INSTANTIATE_TEST_SUITE_P(Neuron, TeachFailureTest, testing::Values(
    // Weight 1 takes its correction, weight 2 overflows and stays, 3 is untouched.
    TeachFailureRow{"CorrectionOverflows", 1.0, {{2, DBL_MAX}, {3, -DBL_MAX}}, DBL_MAX,
                    "Ошибка при наказании сети.", {{1, kHalfMax}}},
    TeachFailureRow{"InfiniteTargetTimesZeroInput", 0.0, {{1, 9.0}}, kInf,
                    "Ошибка при наказании сети.", {}},
    // Failures before the corrections keep their own exception.
    TeachFailureRow{"QuietNaNTarget", 1.0, {{1, 9.0}}, kQuietNaN,
                    "Invalid floating point operation", {}},
    TeachFailureRow{"SignallingNaNTarget", 1.0, {}, kSignallingNaN,
                    "Invalid floating point operation", {}},
    TeachFailureRow{"QuietNaNWeightFailsTheComparison", 1.0, {{5, kQuietNaN}}, 0.0,
                    "Invalid floating point operation", {}},
    TeachFailureRow{"SignallingNaNWeightFailsTheOutput", 1.0, {{5, kSignallingNaN}}, 0.0,
                    "Invalid floating point operation", {}},
    TeachFailureRow{"OutputOverflows", 1.0, {{1, DBL_MAX}, {2, DBL_MAX}}, 0.0,
                    "Floating point overflow", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- storage

TEST(NeuronWeights, SetAndGetKeepEveryBit)
{
    TNeuron neuron(0.5);
    // Values whose bits are easily lost: a zero's sign, or a signalling NaN that a floating-point
    // conversion would make quiet.
    const double values[] = {-0.0, kSignallingNaN, -kQuietNaN, std::bit_cast<double>(0x7FF0000000000ABCull),
                             std::numeric_limits<double>::denorm_min(), -kInf, 0.1};
    int index = 1;
    for (double v : values) {
        neuron.SetWeight(index, v);
        EXPECT_EQ(bits(neuron.GetWeight(index)), bits(v)) << index;
        // Spreads the seven values over weights 1, 151 and so on up to 901, inside the 1024.
        index += 150;
    }
}

TEST(NeuronWeights, NewNeuronDrawsDigitsFromTheProgramsGenerator)
{
    RandSeed(2024);
    const auto first = std::make_unique<TNeuron>(0.5);
    const auto second = std::make_unique<TNeuron>(0.5);
    // Reseeding must come after both neurons are built, so that again repeats the draws of first
    // and second holds the ones that followed.
    RandSeed(2024);
    const auto again = std::make_unique<TNeuron>(0.5);

    std::set<double> seen;
    for (int i = 1; i <= TNeuron::Size; ++i) {
        const double w = first->GetWeight(i);
        ASSERT_TRUE(w == std::floor(w) && w >= 0.0 && w <= 9.0) << w;
        seen.insert(w);
    }
    // All ten digits turn up among the 1024 draws; the fixed seed makes this repeatable.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(weightsOf(*again), weightsOf(*first)); // the same seed, the same draws
    EXPECT_NE(weightsOf(*second), weightsOf(*first)); // the next neuron takes the next draws
    EXPECT_EQ(first->Output(), 0.5); // inputs start at 0.0
}

TEST(NeuronWeights, StorageLiesInsideTheObject)
{
    // Room for the weights, the inputs and one more double: 2049 × 8 = 16392 bytes. A pointer to
    // separate storage or a virtual table would make the object larger.
    EXPECT_EQ(sizeof(TNeuron), (2 * TNeuron::Size + 1) * sizeof(double));
}

} // namespace
