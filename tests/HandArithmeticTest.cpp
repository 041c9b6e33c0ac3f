#include "lessons/HandArithmetic.h"

#include "GlyphSupport.h"
#include "PrintedFigures.h"
#include "app/QtTranslations.h"
#include "letters/Alphabet.h"
#include "network/Neuron.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The arithmetic of the printed figures themselves holds to within bound.
::testing::AssertionResult WithinPrinted(double printed, double fromFactors, double bound)
{
    if (std::abs(printed - fromFactors) <= bound * (1 + 1e-9) + 1e-12)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "printed " << printed << ", the printed factors give " << fromFactors
                                         << ", allowed " << bound;
}

// Each rounded figure is off by at most half its unit u, so the product of
// two printed factors a', b' strays from the product of the stored ones by
// up to (|a'| + |b'|) u / 2 (plus u²/4), and the printed product by half a
// unit more: that much, not "equal", is what a pupil multiplying the
// printed factors may find.
double productBound(double a, double b, double unit)
{
    return (std::abs(a) + std::abs(b)) * unit / 2 + unit * unit / 4 + unit / 2;
}

// The whole-glyph kind with weights no short decimal writes, some of them a
// millionth or less, so that rounding and the digits chosen both show.
void handSetWhole(TWholeNetwork &network)
{
    network.Create();
    for (int k = 1; k <= TWholeNet::Size; ++k)
        for (int i = 1; i <= TWholeNet::Inputs; ++i)
            network.Net().SetWeight(k, i, i % 97 == 0 ? 3.3e-7 * (k % 2 ? 1 : -1) : 0.05 * std::sin(1.3 * k + 0.7 * i));
}

// The pixel network with weights of thirds and sevenths, whose neurons'
// sums spread around 0, so that outputs of every size appear.
void handSetPixel(TPixelNetwork &network)
{
    network.Create();
    for (int n = 1; n <= TNet::Size; ++n)
        for (int i = 1; i <= TNeuron::Size; ++i)
            network.Net().SetWeight(n, i, double((n * 7 + i * 13) % 23 - 11) / 21.0 + (n % 5 - 2) / 300.0);
}

// A step on glyph towards "Т" after recognising it, with what the network
// held either side of it and the step's arithmetic.
struct TakenStep {
    TNetworkState before;
    std::vector<double> weightsBefore;
    std::vector<double> weightsAfter;
    TStepArithmetic arithmetic;
};

template <typename Network> TakenStep takeStepTowardsTe(Network &network, const TBitmap &glyph)
{
    network.Recognize(glyph);
    TNetworkState before = network.State();
    std::vector<double> weightsBefore = network.AllWeights();
    const TTeachingStep step = TakeTeachingStep(network, glyph, QStringLiteral("Т"));
    std::vector<double> weightsAfter = network.AllWeights();
    return {std::move(before), std::move(weightsBefore), std::move(weightsAfter), StepArithmetic(step)};
}

double plainSum(const std::vector<double> &weights, std::size_t first, const std::vector<double> &inputs, bool oneInput,
                std::size_t neuron)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < 1024; ++i)
        sum += weights[first + i] * inputs[oneInput ? neuron : i];
    return sum;
}

// The sigmoid line "… = 1 / (1 + e^(−s')) = o' (p'%)": the printed exponent
// is the printed sum negated, o' the stored output, p' it in percent, and
// o' is the sigmoid of the printed sum to within its digits (the sigmoid's
// slope is at most 1/4).
void checkSigmoid(const QString &line, const TPrinted &sum, double output)
{
    const std::vector<TPrinted> f = last(line, 3);
    EXPECT_EQ(f[0].value, -sum.value) << line.toStdString();
    EXPECT_TRUE(Agrees(f[1], output)) << line.toStdString();
    EXPECT_TRUE(Agrees(f[2], 100.0 * output)) << line.toStdString();
    EXPECT_TRUE(WithinPrinted(f[1].value, TNeuron::Sigmoid(sum.value), sum.unit / 8 + f[1].unit / 2)) << line.toStdString();
}

// Every pixel of the page "Почему?" of a hand-set whole-glyph network:
// weight, input, product, difference, sums and outputs as stored.
TEST(HandArithmetic, WhyFiguresAreTheWholeGlyphNetworksOwn)
{
    TWholeNetwork network;
    handSetWhole(network);
    const TBitmap glyph = DrawnTe();
    network.Recognize(glyph);
    const TNetworkState state = network.State();
    const TReasons reasons = ExplainAnswer(state, glyph);
    ASSERT_TRUE(reasons.known);
    const TWhyArithmetic arithmetic = WhyArithmetic(reasons, state);
    const std::vector<double> weights = network.AllWeights();
    const int letters[2] = {reasons.winner.neuron, reasons.runnerUp.neuron};
    int fractionalInputs = 0;
    for (int p = 0; p < 1024; ++p) {
        SCOPED_TRACE(p);
        const THandCalculation c = WhyCalculation(arithmetic, 3, p);
        ASSERT_TRUE(c.available);
        ASSERT_EQ(c.lines.size(), 7);
        const double input = state.inputs[std::size_t(p)];
        fractionalInputs += input != 0.0 && input != 1.0;
        EXPECT_TRUE(Agrees(last(c.heading, 1)[0], input)) << c.heading.toStdString();
        double printedProducts[2];
        for (int side = 0; side < 2; ++side) {
            const QString &line = c.lines[side];
            EXPECT_TRUE(line.startsWith(LetterText(letters[side]) + ": ")) << line.toStdString();
            const std::vector<TPrinted> f = last(line, 3);
            const double weight = weights[std::size_t(letters[side] - 1) * 1024 + std::size_t(p)];
            EXPECT_TRUE(Agrees(f[0], weight)) << line.toStdString();
            EXPECT_TRUE(Agrees(f[1], input)) << line.toStdString();
            EXPECT_TRUE(Agrees(f[2], weight * input)) << line.toStdString();
            EXPECT_TRUE(WithinPrinted(f[2].value, f[0].value * f[1].value, productBound(f[0].value, f[1].value, f[2].unit)))
                << line.toStdString();
            printedProducts[side] = f[2].value;
        }
        const std::vector<TPrinted> d = last(c.lines[2], 3);
        EXPECT_EQ(d[0].value, printedProducts[0]);
        EXPECT_EQ(d[1].value, printedProducts[1]);
        EXPECT_TRUE(Agrees(d[2], reasons.winner.products[std::size_t(p)] - reasons.runnerUp.products[std::size_t(p)]));
        for (int side = 0; side < 2; ++side) {
            const std::size_t k = std::size_t(letters[side] - 1);
            const TPrinted sum = last(c.lines[3 + 2 * side], 1)[0];
            EXPECT_TRUE(Agrees(sum, plainSum(weights, k * 1024, state.inputs, false, 0))) << c.lines[3 + 2 * side].toStdString();
            checkSigmoid(c.lines[4 + 2 * side], sum, state.letterOutputs[k]);
        }
    }
    // The prepared glyph has grey levels, so the products are more than copies.
    EXPECT_GT(fractionalInputs, 0);
}

// Every pixel of the page "Почему?" of a hand-set pixel network, on the
// glyph (each pixel's own neuron) and on the two neurons' weight maps (their
// weight at that place): its one input, the weight and product, the first,
// second and last terms of its sum, the sum and its output as stored.
TEST(HandArithmetic, WhyFiguresAreThePixelNetworksOwn)
{
    TPixelNetwork network;
    handSetPixel(network);
    const TBitmap glyph = DrawnTe();
    network.Recognize(glyph);
    const TNetworkState state = network.State();
    const TReasons reasons = ExplainAnswer(state, glyph);
    ASSERT_TRUE(reasons.known);
    std::vector<double> inputs;
    for (int n = 1; n <= TNet::Size; ++n)
        inputs.push_back(glyph.Pixel((n - 1) % 32, (n - 1) / 32) != clWhite ? 1.0 : 0.0);
    const std::vector<double> weights = network.AllWeights();
    const TWhyArithmetic arithmetic = WhyArithmetic(reasons, state, weights, inputs);
    int saturated = 0, between = 0;
    for (int map = 0; map < 3; ++map)
        for (int p = 0; p < 1024; ++p) {
            SCOPED_TRACE(testing::Message() << "map " << map << ", pixel " << p);
            const int neuron = map == 0 ? p + 1 : map == 1 ? reasons.winner.neuron : reasons.runnerUp.neuron;
            const std::size_t first = std::size_t(neuron - 1) * 1024;
            const double input = inputs[std::size_t(neuron - 1)];
            const THandCalculation c = WhyCalculation(arithmetic, map, p);
            ASSERT_TRUE(c.available);
            ASSERT_EQ(c.lines.size(), 4);
            EXPECT_EQ(figures(c.heading)[0].value, neuron) << c.heading.toStdString();
            EXPECT_EQ(last(c.lines[0], 1)[0].value, input) << c.lines[0].toStdString();
            const std::vector<TPrinted> term = last(c.lines[1], 4);
            EXPECT_EQ(term[0].value, p + 1);
            EXPECT_TRUE(Agrees(term[1], weights[first + std::size_t(p)])) << c.lines[1].toStdString();
            EXPECT_EQ(term[2].value, input);
            EXPECT_TRUE(Agrees(term[3], weights[first + std::size_t(p)] * input)) << c.lines[1].toStdString();
            // An input of 0 or 1 is exact, so the printed product is the
            // printed weight or 0, digit for digit.
            EXPECT_EQ(term[3].value, term[1].value * input);
            const std::vector<TPrinted> sum = last(c.lines[2], 7);
            EXPECT_TRUE(Agrees(sum[0], weights[first]));
            EXPECT_TRUE(Agrees(sum[2], weights[first + 1]));
            EXPECT_TRUE(Agrees(sum[4], weights[first + 1023]));
            EXPECT_EQ(sum[1].value, input);
            EXPECT_TRUE(Agrees(sum[6], plainSum(weights, first, inputs, true, std::size_t(neuron - 1)))) << c.lines[2].toStdString();
            const double output = state.outputs[std::size_t(neuron - 1)];
            checkSigmoid(c.lines[3], sum[6], output);
            if (map == 0) {
                saturated += output == 0.5 || output > 0.9999 || output < 0.0001;
                between += output != 0.5 && output > 0.01 && output < 0.99;
            }
        }
    EXPECT_GT(between, 10) << saturated;
}

// Every pixel of every letter's map of a step of a hand-set whole-glyph
// network: target, input, output and sum before, the rate, the change and
// the weight before and after, as the network held them.
TEST(HandArithmetic, StepFiguresAreTheWholeGlyphNetworksOwn)
{
    TWholeNetwork network;
    handSetWhole(network);
    const TBitmap glyph = DrawnTe();
    const TakenStep taken = takeStepTowardsTe(network, glyph);
    const TNetworkState &before = taken.before;
    const std::vector<double> &weightsBefore = taken.weightsBefore;
    const std::vector<double> &weightsAfter = taken.weightsAfter;
    const TStepArithmetic &arithmetic = taken.arithmetic;
    const double rate = network.Net().Rate();
    const int te = LetterToClass(U'Т');
    int moved = 0;
    for (int k = 1; k <= LetterCount; ++k)
        for (int p = 0; p < 1024; ++p) {
            SCOPED_TRACE(testing::Message() << "letter " << k << ", pixel " << p);
            const THandCalculation c = StepCalculation(arithmetic, k - 1, p);
            ASSERT_TRUE(c.available);
            ASSERT_GE(c.lines.size(), 5);
            EXPECT_TRUE(c.heading.contains(LetterText(k))) << c.heading.toStdString();
            const double target = k == te ? 1.0 : 0.0;
            const double input = before.inputs[std::size_t(p)];
            const double output = before.letterOutputs[std::size_t(k - 1)];
            const std::size_t at = std::size_t(k - 1) * 1024 + std::size_t(p);
            EXPECT_EQ(figures(c.lines[0])[0].value, target) << c.lines[0].toStdString();
            const std::vector<TPrinted> seen = last(c.lines[1], 3);
            EXPECT_TRUE(Agrees(seen[0], input));
            EXPECT_TRUE(Agrees(seen[1], plainSum(weightsBefore, std::size_t(k - 1) * 1024, before.inputs, false, 0)));
            EXPECT_TRUE(Agrees(seen[2], output));
            const std::vector<TPrinted> delta = last(c.lines[3], 5);
            EXPECT_EQ(delta[0].value, rate) << c.lines[3].toStdString();
            EXPECT_EQ(delta[1].value, target);
            EXPECT_TRUE(Agrees(delta[2], output));
            EXPECT_TRUE(Agrees(delta[3], input));
            const double change = weightsAfter[at] - weightsBefore[at];
            EXPECT_TRUE(Agrees(delta[4], change)) << c.lines[3].toStdString();
            // The rate is exact and at most 1/2, the output and input within
            // half a unit each: rate × (t − o') × x' strays from the stored
            // change by at most rate × unit, and the printed change by half a
            // unit more — within its last digit.
            EXPECT_TRUE(WithinPrinted(delta[4].value, rate * (delta[1].value - delta[2].value) * delta[3].value, delta[4].unit))
                << c.lines[3].toStdString();
            const std::vector<TPrinted> weight = last(c.lines[4], 3);
            EXPECT_TRUE(Agrees(weight[0], weightsBefore[at]));
            EXPECT_EQ(weight[1].value, delta[4].value);
            EXPECT_TRUE(Agrees(weight[2], weightsAfter[at]));
            EXPECT_TRUE(WithinPrinted(weight[2].value, weight[0].value + weight[1].value, 1.5 * weight[2].unit));
            moved += change != 0.0;
        }
    EXPECT_GT(moved, 1000);
}

// Every pixel of a step of a hand-set pixel network: each neuron's target,
// input and output before, Δw, and that all its 1024 weights moved by the
// printed change, as the line under them says.
TEST(HandArithmetic, StepFiguresAreThePixelNetworksOwn)
{
    TPixelNetwork network;
    handSetPixel(network);
    const TBitmap glyph = DrawnTe();
    const TakenStep taken = takeStepTowardsTe(network, glyph);
    const TNetworkState &before = taken.before;
    const std::vector<double> &weightsBefore = taken.weightsBefore;
    const std::vector<double> &weightsAfter = taken.weightsAfter;
    const TStepArithmetic &arithmetic = taken.arithmetic;
    const int te = LetterToClass(U'Т');
    int moved = 0;
    for (int p = 0; p < 1024; ++p) {
        SCOPED_TRACE(p);
        const int neuron = p + 1;
        const THandCalculation c = StepCalculation(arithmetic, 0, p);
        ASSERT_TRUE(c.available);
        ASSERT_EQ(c.lines.size(), 6);
        EXPECT_EQ(figures(c.heading)[0].value, neuron) << c.heading.toStdString();
        const double target = neuron == te ? 1.0 : 0.0;
        const double input = glyph.Pixel(p % 32, p / 32) != clWhite ? 1.0 : 0.0;
        const double output = before.outputs[std::size_t(p)];
        EXPECT_EQ(figures(c.lines[0])[0].value, target);
        const std::vector<TPrinted> seen = figures(c.lines[1]);
        ASSERT_EQ(seen.size(), 2u) << c.lines[1].toStdString();
        EXPECT_EQ(seen[0].value, input);
        EXPECT_TRUE(Agrees(seen[1], output));
        const std::vector<TPrinted> delta = last(c.lines[3], 5);
        EXPECT_EQ(delta[0].value, 0.5);
        EXPECT_EQ(delta[1].value, target);
        EXPECT_TRUE(Agrees(delta[2], output));
        EXPECT_EQ(delta[3].value, input);
        // Input and rate are exact: only the output's rounding, halved,
        // and the change's own stand between them.
        EXPECT_TRUE(WithinPrinted(delta[4].value, 0.5 * (target - delta[2].value) * input, delta[4].unit * 0.75));
        for (std::size_t i = 0; i < 1024; ++i) {
            const std::size_t at = std::size_t(p) * 1024 + i;
            ASSERT_TRUE(Agrees(delta[4], weightsAfter[at] - weightsBefore[at])) << "weight " << i + 1;
        }
        const std::vector<TPrinted> weight = last(c.lines[4], 3);
        EXPECT_TRUE(Agrees(weight[0], weightsBefore[std::size_t(p) * 1024]));
        EXPECT_TRUE(Agrees(weight[2], weightsAfter[std::size_t(p) * 1024]));
        moved += delta[4].value != 0.0;
    }
    EXPECT_GT(moved, 20);
}

// Where there is nothing to work out by hand the panel says so, and
// nothing is made up.
TEST(HandArithmetic, NothingToWorkOutSaysWhy)
{
    TWholeNetwork network;
    handSetWhole(network);
    network.Recognize(DrawnTe());
    const TNetworkState state = network.State();
    const TWhyArithmetic whole = WhyArithmetic(ExplainAnswer(state, DrawnTe()), state);
    struct Case {
        const char *name;
        THandCalculation calculation;
        const char *says;
    };
    const Case cases[] = {
        {"deep why", WhyCalculation(TWhyArithmetic(), 0, 5), "глубокой"},
        {"deep step", StepCalculation(TStepArithmetic(), 0, 5), "глубокой"},
        {"off the map before", WhyCalculation(whole, 0, -1), "Наведите"},
        {"off the map after", WhyCalculation(whole, 0, 1024), "Наведите"},
        {"no reasons", WhyCalculation(WhyArithmetic(TReasons(), state), 0, 5), "глубокой"},
        {"a letter past Я", StepCalculation([&] {
             TStepArithmetic a;
             a.kind = TNetKind::Whole;
             a.inputs.assign(1024, 1.0);
             a.outputsBefore.assign(33, 0.5);
             return a;
         }(), 33, 5), "Наведите"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.calculation.available);
        EXPECT_TRUE(c.calculation.lines.isEmpty());
        EXPECT_TRUE(c.calculation.heading.contains(QString::fromUtf8(c.says))) << c.calculation.heading.toStdString();
    }
}

// Russian writes a decimal comma, English a point, as the views do; the
// words follow the language and the figures stay the same.
TEST(HandArithmetic, FiguresFollowTheLanguage)
{
    TWholeNetwork network;
    handSetWhole(network);
    network.Recognize(DrawnTe());
    const TNetworkState state = network.State();
    const TWhyArithmetic arithmetic = WhyArithmetic(ExplainAnswer(state, DrawnTe()), state);
    int grey = 0;
    while (grey < 1023 && (state.inputs[std::size_t(grey)] == 0.0 || state.inputs[std::size_t(grey)] == 1.0))
        ++grey;
    const QString russian = WhyCalculation(arithmetic, 0, grey).Text();
    struct Case {
        const char *language;
        const char *decimal;
        const char *wrong;
        const char *word;
    };
    for (const Case &c : {Case{"ru", "\\d,\\d", "\\d\\.\\d", "вес × вход"}, Case{"en", "\\d\\.\\d", "\\d,\\d", "weight × input"}}) {
        SCOPED_TRACE(c.language);
        QList<QTranslator *> translators =
            InstallTranslations(QCoreApplication::instance(), QString::fromLatin1(c.language), QStringLiteral(VELMIK_TRANSLATIONS_DIR));
        const QString text = WhyCalculation(arithmetic, 0, grey).Text();
        qDeleteAll(translators);
        qDeleteAll(InstallTranslations(QCoreApplication::instance(), QStringLiteral("ru"), QString()));
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(c.decimal)))) << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QString::fromLatin1(c.wrong)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.word))) << text.toStdString();
        const std::vector<TPrinted> mine = figures(text), theirs = figures(russian);
        ASSERT_EQ(mine.size(), theirs.size());
        for (std::size_t i = 0; i < mine.size(); ++i)
            EXPECT_EQ(mine[i].value, theirs[i].value) << i;
    }
}

} // namespace
