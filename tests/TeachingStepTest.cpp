#include "lessons/TeachingStep.h"
#include "lessons/LessonMaps.h"
#include "NetSnapshot.h"

#include "GlyphSupport.h"
#include "letters/Alphabet.h"
#include "network/DeepNetwork.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "platform/Exception.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace {

// From weights of 0 every output is 1/2, so one step of rate 1/2 moves the
// weights of "Т" by +1/4 of each input and every other letter's by -1/4.
TEST(TeachingStep, WholeGlyphStepIsTheTeachingRuleAndUndoesExactly)
{
    TWholeNetwork network;
    network.SetRate(TWholeNet::ClassicRate);
    network.Create();
    network.SetAllWeights(std::vector<double>(33 * 1024, 0.0));
    const TBitmap glyph = DrawnTe();
    network.Recognize(glyph);
    const std::vector<double> inputs = network.State().inputs;

    const TTeachingStep step = TakeTeachingStep(network, glyph, QStringLiteral("т"));
    const int te = LetterToClass(U'Т');
    EXPECT_EQ(step.letterClass, te);
    ASSERT_EQ(step.moved.size(), 33u);
    ASSERT_EQ(step.changes.size(), 33u);
    for (std::size_t k = 0; k < 33; ++k) {
        EXPECT_EQ(step.moved[k], int(k + 1));
        const double rate = step.moved[k] == te ? 0.25 : -0.25;
        for (std::size_t i = 0; i < 1024; ++i)
            ASSERT_EQ(step.changes[k][i], rate * inputs[i]) << "letter " << k + 1 << " input " << i;
    }
    ASSERT_EQ(step.outputsBefore.size(), 33u);
    ASSERT_EQ(step.outputsAfter.size(), 33u);
    for (std::size_t k = 0; k < 33; ++k) {
        EXPECT_EQ(step.outputsBefore[k], 0.5);
        if (int(k + 1) == te)
            EXPECT_GT(step.outputsAfter[k], 0.5);
        else
            EXPECT_LT(step.outputsAfter[k], 0.5);
    }

    UndoTeachingStep(network, step);
    EXPECT_TRUE(sameBits(network.AllWeights(), std::vector<double>(33 * 1024, 0.0)));
}

// The pixel network's neurons each see their own pixel: the step moves the
// neurons of ink pixels, every weight of one alike, and no other.
TEST(TeachingStep, PixelStepMovesTheNeuronsOfInkAndUndoesExactly)
{
    RandSeed(3);
    TPixelNetwork network;
    network.Create();
    const std::vector<double> before = network.AllWeights();
    const TBitmap glyph = DrawnTe();
    const TTeachingStep step = TakeTeachingStep(network, glyph, QStringLiteral("Т"));
    ASSERT_EQ(step.changes.size(), 1u);
    std::vector<int> ink;
    for (int n = 0; n < 1024; ++n)
        if (glyph.Pixel(n % 32, n / 32) == clBlack)
            ink.push_back(n + 1);
    // Random weights of 0 to 9 put every ink neuron's output at 1, and the
    // targets of all but neuron 20 ("Т", a white pixel) at 0.
    EXPECT_EQ(step.moved, ink);
    for (int n = 1; n <= 1024; ++n) {
        const bool isInk = glyph.Pixel((n - 1) % 32, (n - 1) / 32) == clBlack;
        EXPECT_NEAR(step.changes[0][n - 1], isInk ? -0.5 : 0.0, 1e-12) << "neuron " << n;
    }
    UndoTeachingStep(network, step);
    EXPECT_TRUE(sameBits(network.AllWeights(), before));
}

TEST(TeachingStep, RefusalsTeachNothing)
{
    TWholeNetwork network;
    try {
        TakeTeachingStep(network, DrawnTe(), QStringLiteral("Т"));
        ADD_FAILURE() << "a step without a network";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Сеть не создана.");
    }
    network.Create();
    const std::vector<double> before = network.AllWeights();
    const struct {
        const char *answer;
        const char *message;
    } rows[] = {
        {"", "Шаг обучения: не задан правильный ответ."},
        {"  ", "Шаг обучения: не задан правильный ответ."},
        {"Q", "Шаг обучения: правильный ответ должен быть одной из 33 русских букв."},
        {"7", "Шаг обучения: правильный ответ должен быть одной из 33 русских букв."},
    };
    for (const auto &row : rows) {
        try {
            TakeTeachingStep(network, DrawnTe(), QString::fromUtf8(row.answer));
            ADD_FAILURE() << "taught with '" << row.answer << "'";
        } catch (const Exception &e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
    EXPECT_TRUE(sameBits(network.AllWeights(), before));
    EXPECT_THROW(network.SetAllWeights(std::vector<double>(10, 0.0)), Exception);
    EXPECT_TRUE(sameBits(network.AllWeights(), before));
}

// An undo takes back the step and nothing else: once the network has
// changed again, or another one took its place, it is refused untouched.
TEST(TeachingStep, UndoIsRefusedOnceTheNetworkChanged)
{
    TWholeNetwork network;
    network.Create();
    network.SetAllWeights(std::vector<double>(33 * 1024, 0.0));
    const TTeachingStep step = TakeTeachingStep(network, DrawnTe(), QStringLiteral("Т"));
    EXPECT_TRUE(StepIsLastChange(network, step));
    network.TeachOnce(DrawnTe(), QStringLiteral("Г"));
    EXPECT_FALSE(StepIsLastChange(network, step));
    const std::vector<double> taught = network.AllWeights();
    try {
        UndoTeachingStep(network, step);
        ADD_FAILURE() << "undone after further teaching";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "Отменить шаг нельзя: сеть изменилась после него.");
    }
    EXPECT_TRUE(sameBits(network.AllWeights(), taught));
    network.Discard();
    EXPECT_THROW(UndoTeachingStep(network, step), Exception);
    EXPECT_FALSE(network.Exists());
}

// The deep network's step shows its last layer: letter k's weight from
// hidden unit h moved by exactly what the step changed there, every letter
// (softmax moves them all), the taught letter's score and output up; its undo
// gives back every parameter, of every layer, bit for bit.
TEST(TeachingStep, DeepStepShowsTheLastLayerAndUndoesEveryParameter)
{
    TDeepNetwork network;
    network.SetVariations(0);
    network.Net().Create(5);
    const TBitmap glyph = DrawnTe();
    network.TeachOnce(glyph, QStringLiteral("Г")); // momentum no longer at rest
    const std::vector<float> start = network.Net().Parameters();

    const TTeachingStep step = TakeTeachingStep(network, glyph, QStringLiteral("Т"));
    const int te = LetterToClass(U'Т');
    EXPECT_EQ(step.kind, TNetKind::Deep);
    ASSERT_EQ(step.weightsBefore.size(), std::size_t(TDeepNet::ParameterCount));
    ASSERT_EQ(step.changes.size(), 1u);
    ASSERT_EQ(step.changes[0].size(), std::size_t(33 * TDeepNet::Hidden));
    for (int k = 0; k < 33; ++k)
        for (int h = 0; h < TDeepNet::Hidden; ++h) {
            const std::size_t at = std::size_t(TDeepNet::OutputWeights + h * 33 + k);
            ASSERT_EQ(step.changes[0][std::size_t(k * TDeepNet::Hidden + h)], step.weightsAfter[at] - step.weightsBefore[at])
                << "letter " << k + 1 << " unit " << h;
        }
    EXPECT_EQ(step.moved.size(), 33u);
    ASSERT_EQ(step.layerShifts.size(), 4u);
    for (double shift : step.layerShifts)
        EXPECT_GT(shift, 0.0);
    ASSERT_EQ(step.sumsBefore.size(), 33u);
    ASSERT_EQ(step.outputsAfter.size(), 33u);
    EXPECT_GT(step.sumsAfter[std::size_t(te - 1)], step.sumsBefore[std::size_t(te - 1)]);
    EXPECT_GT(step.outputsAfter[std::size_t(te - 1)], step.outputsBefore[std::size_t(te - 1)]);
    const TStepMaps maps = StepMaps(step);
    ASSERT_EQ(maps.maps.size(), 1u);
    EXPECT_EQ(maps.maps[0].width, TDeepNet::Hidden);
    EXPECT_EQ(maps.maps[0].height, 33);

    UndoTeachingStep(network, step);
    const std::vector<float> &undone = network.Net().Parameters();
    ASSERT_EQ(undone.size(), start.size());
    EXPECT_EQ(std::memcmp(undone.data(), start.data(), start.size() * sizeof(float)), 0);
    EXPECT_FALSE(StepIsLastChange(network, step));
}

} // namespace
