#include "network/Neuron.h"
#include "network/PixelNetwork.h"
#include "network/WholeNetwork.h"
#include "letters/Alphabet.h"
#include "views/LearningCurve.h"
#include "views/NetworkMaps.h"
#include "views/NetworkView.h"
#include "app/Settings.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A whole-glyph network whose weights are all zero but three, given a glyph
// whose first pixel alone is ink: letter 5's weight on it makes it the winner.
TEST(NetworkMapsTest, WholeKindMapsAreTheLetterWeightsUnderOneScale)
{
    TWholeNetwork whole;
    whole.Create();
    for (int k = 1; k <= 33; ++k)
        for (int i = 1; i <= 1024; ++i)
            whole.Net().SetWeight(k, i, 0.0);
    whole.Net().SetWeight(3, 10, -2.5);
    whole.Net().SetWeight(5, 1, 1.25);
    whole.Net().SetWeight(33, 1024, 0.5);
    TGlyphInputs inputs{};
    inputs[0] = 1.0;
    inputs[40] = 0.25;
    whole.Net().Present(inputs);

    const TNetworkMaps maps = NetworkMaps(whole.State());
    ASSERT_EQ(maps.maps.size(), 34u);
    EXPECT_EQ(maps.scale, 2.5);
    for (int k = 1; k <= 33; ++k) {
        const TValueMap &map = maps.maps[std::size_t(k - 1)];
        EXPECT_EQ(map.title, LetterText(k));
        EXPECT_TRUE(map.diverging);
        EXPECT_EQ(map.scale, 2.5);
        EXPECT_EQ(map.outlined, k == 5) << k;
        ASSERT_EQ(map.values.size(), 1024u);
        for (int i = 1; i <= 1024; ++i)
            ASSERT_EQ(map.values[std::size_t(i - 1)], whole.Net().Weight(k, i)) << k << ' ' << i;
    }
    // Weight i lies at pixel ((i - 1) % 32, (i - 1) / 32).
    const QImage third = maps.maps[2].Image();
    EXPECT_EQ(third.pixel(9, 0), qRgb(33, 102, 172));
    EXPECT_EQ(third.pixel(10, 0), qRgb(247, 247, 247));
    EXPECT_EQ(maps.maps[4].Image().pixel(0, 0), DivergingColour(1.25, 2.5));
    EXPECT_EQ(maps.maps[32].Image().pixel(31, 31), DivergingColour(0.5, 2.5));

    const TValueMap &glyph = maps.maps[33];
    EXPECT_FALSE(glyph.diverging);
    EXPECT_FALSE(glyph.outlined);
    EXPECT_EQ(glyph.values[0], 1.0);
    EXPECT_EQ(glyph.Image().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(glyph.Image().pixel(8, 1), InkColour(0.25));
    EXPECT_EQ(glyph.Image().pixel(1, 0), qRgb(255, 255, 255));
}

// Pixel n of the maps shows neuron n + 1: its weight sum and its output.
TEST(NetworkMapsTest, PixelKindMapsAreTheWeightSumsAndOutputs)
{
    TPixelNetwork pixel;
    pixel.Create();
    for (int i = 1; i <= 1024; ++i) {
        pixel.Net().SetWeight(7, i, i == 1 ? 3.0 : 0.0);
        pixel.Net().SetWeight(40, i, i == 2 ? -1.5 : 0.0);
    }
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    glyph.SetPixel(6, 0, clBlack); // feeds neuron 7
    pixel.Recognize(glyph);

    const TNetworkState state = pixel.State();
    const TNetworkMaps maps = NetworkMaps(state);
    ASSERT_EQ(maps.maps.size(), 2u);
    EXPECT_EQ(maps.maps[0].values, state.weightSums);
    EXPECT_EQ(maps.maps[0].values[6], 3.0);
    EXPECT_EQ(maps.maps[0].values[39], -1.5);
    EXPECT_EQ(maps.scale, SymmetricScale(state.weightSums.data(), 1024));
    EXPECT_EQ(maps.maps[0].Image().pixel(7, 1), DivergingColour(-1.5, maps.scale));
    EXPECT_EQ(maps.maps[1].values, state.outputs);
    EXPECT_FALSE(maps.maps[1].diverging);
    // Every other neuron sees white, output 0.5; neuron 7 sees ink through its sum.
    EXPECT_EQ(maps.winnerNeuron, 7);
    EXPECT_EQ(maps.maps[1].Image().pixel(6, 0), InkColour(1.0 / (1.0 + std::exp(-3.0))));
    EXPECT_EQ(maps.maps[1].Image().pixel(5, 0), InkColour(0.5));
}

// Letter 1 has learned strongly, letter 2 only a little, the same pixel.
TNetworkState strongAndWeakLetters()
{
    TWholeNetwork whole;
    whole.Create();
    for (int k = 1; k <= 33; ++k)
        for (int i = 1; i <= 1024; ++i)
            whole.Net().SetWeight(k, i, 0.0);
    whole.Net().SetWeight(1, 1, 4.0);
    whole.Net().SetWeight(1, 2, -2.0);
    whole.Net().SetWeight(2, 1, 0.004);
    whole.Net().SetWeight(2, 2, -0.001);
    return whole.State();
}

struct LetterScaleCase {
    const char *name;
    TMapScale scale;
    double weakScale;  // letter 2's
    QRgb weakInk;      // letter 2's pixel (0, 0)
};

class LetterScaleTest : public testing::TestWithParam<LetterScaleCase> {};

// Under the shared scale the weak letter's pattern is the colour of zero;
// under its own it runs the full range, and a letter all zero keeps scale 1.
TEST_P(LetterScaleTest, WeakLetterShowsOnlyUnderItsOwnScale)
{
    const LetterScaleCase &c = GetParam();
    TNetworkMaps maps = NetworkMaps(strongAndWeakLetters(), c.scale);
    EXPECT_EQ(maps.letterScale, c.scale);
    EXPECT_EQ(maps.scale, 4.0);
    EXPECT_EQ(maps.maps[0].scale, 4.0);
    EXPECT_EQ(maps.maps[1].scale, c.weakScale);
    EXPECT_EQ(maps.maps[2].scale, c.scale == TMapScale::PerLetter ? 1.0 : 4.0);
    EXPECT_EQ(maps.maps[1].Image().pixel(0, 0), c.weakInk);
    EXPECT_EQ(maps.maps[0].Image().pixel(0, 0), qRgb(230, 97, 1));

    // Either choice can be put on maps made under the other.
    const TMapScale other = c.scale == TMapScale::Shared ? TMapScale::PerLetter : TMapScale::Shared;
    SetLetterScale(maps, other);
    SetLetterScale(maps, c.scale);
    EXPECT_EQ(maps.maps[1].scale, c.weakScale);
}

INSTANTIATE_TEST_SUITE_P(Scales, LetterScaleTest,
                         testing::Values(LetterScaleCase{"Shared", TMapScale::Shared, 4.0, qRgb(247, 247, 247)},
                                         LetterScaleCase{"PerLetter", TMapScale::PerLetter, 0.004, qRgb(230, 97, 1)}),
                         [](const auto &info) { return std::string(info.param.name); });

// The pixel kind has one diverging map and one scale whatever is chosen.
TEST(NetworkMapsTest, PixelKindKeepsItsOneScale)
{
    TPixelNetwork pixel;
    pixel.Create();
    const TNetworkState state = pixel.State();
    const TNetworkMaps maps = NetworkMaps(state, TMapScale::PerLetter);
    EXPECT_EQ(maps.letterScale, TMapScale::Shared);
    EXPECT_EQ(maps.maps[0].scale, maps.scale);
}

class LetterScaleViewTest : public testing::Test {
protected:
    void SetUp() override { TSettings().Clear(); }
    void TearDown() override { TSettings().Clear(); }
};

// The view's check box picks the scale of the maps shown, now and for the
// maps that follow, and the next view starts with the choice made last.
TEST_F(LetterScaleViewTest, CheckBoxPicksTheScaleAndIsRemembered)
{
    const TNetworkState state = strongAndWeakLetters();
    {
        TNetworkView view;
        view.SetState(state);
        const TMapsWidget &maps = *view.MapsWidget();
        EXPECT_FALSE(view.LetterScales()->isChecked());
        EXPECT_EQ(maps.Maps().maps[1].Image().pixel(0, 0), qRgb(247, 247, 247));

        view.LetterScales()->click();
        EXPECT_TRUE(view.LetterScales()->isChecked());
        EXPECT_EQ(maps.Maps().letterScale, TMapScale::PerLetter);
        EXPECT_EQ(maps.Maps().maps[1].Image().pixel(0, 0), qRgb(230, 97, 1));
        view.SetState(state);
        EXPECT_EQ(maps.Maps().maps[1].scale, 0.004);
        EXPECT_TRUE(TSettings().LetterScales());
    }
    TNetworkView next;
    next.SetState(state);
    EXPECT_TRUE(next.LetterScales()->isChecked());
    EXPECT_EQ(next.MapsWidget()->Maps().maps[1].scale, 0.004);

    next.LetterScales()->setChecked(false);
    EXPECT_EQ(next.MapsWidget()->Maps().maps[1].scale, 4.0);
    EXPECT_FALSE(TSettings().LetterScales());
}

TEST(NetworkMapsTest, NoNetworkHasNoMaps)
{
    EXPECT_TRUE(NetworkMaps(TWholeNetwork().State()).maps.empty());
    EXPECT_TRUE(NetworkMaps(TPixelNetwork().State()).maps.empty());
}

TEST(NetworkMapsTest, ColoursKeepSignsApartAndScalesSymmetric)
{
    EXPECT_EQ(DivergingColour(0.0, 2.0), qRgb(247, 247, 247));
    EXPECT_EQ(DivergingColour(2.0, 2.0), qRgb(230, 97, 1));
    EXPECT_EQ(DivergingColour(-2.0, 2.0), qRgb(33, 102, 172));
    EXPECT_EQ(DivergingColour(-9.0, 2.0), DivergingColour(-2.0, 2.0));
    EXPECT_NE(DivergingColour(0.5, 2.0), DivergingColour(-0.5, 2.0));
    EXPECT_EQ(qGray(DivergingColour(1.0, 2.0)) > qGray(DivergingColour(2.0, 2.0)), true);
    EXPECT_EQ(DivergingColour(NaN, 2.0), qRgb(128, 128, 128));

    const double values[] = {0.5, -3.0, NaN, std::numeric_limits<double>::infinity(), 2.0};
    EXPECT_EQ(SymmetricScale(values, 5), 3.0);
    const double zeros[] = {0.0, 0.0};
    EXPECT_EQ(SymmetricScale(zeros, 2), 1.0);
}

struct RankCase {
    const char *name;
    std::vector<double> outputs;
    std::vector<int> order; // the first classes, greatest first
};

class RankedOutputsTest : public testing::TestWithParam<RankCase> {};

TEST_P(RankedOutputsTest, GreatestFirstLowerClassOnTiesNoNumberLast)
{
    const auto ranked = RankedOutputs(GetParam().outputs);
    ASSERT_EQ(ranked.size(), GetParam().outputs.size());
    for (std::size_t i = 0; i < GetParam().order.size(); ++i)
        EXPECT_EQ(ranked[i].first, GetParam().order[i]) << i;
}

std::vector<double> outputsWith(std::initializer_list<std::pair<int, double>> set)
{
    std::vector<double> outputs(33, 0.1);
    for (auto [k, value] : set)
        outputs[std::size_t(k - 1)] = value;
    return outputs;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RankedOutputsTest,
    testing::Values(RankCase{"Distinct", outputsWith({{7, 0.9}, {2, 0.8}, {33, 0.7}}), {7, 2, 33, 1, 3}},
                    RankCase{"Ties", outputsWith({{9, 0.9}, {4, 0.9}}), {4, 9, 1, 2}},
                    RankCase{"NoNumber", outputsWith({{1, NaN}, {3, 0.5}}), {3, 2, 4}},
                    RankCase{"None", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NetworkMapsTest, NoNumberRanksLast)
{
    const auto ranked = RankedOutputs(outputsWith({{1, NaN}, {3, 0.5}}));
    EXPECT_EQ(ranked.back().first, 1);
}

TTaught taught(int answer, double squaredError, bool known = true)
{
    TTaught result;
    result.answerBefore = answer;
    result.squaredError = squaredError;
    result.known = known;
    return result;
}

TEST(LearningCurveTest, FiguresOfAKnownRun)
{
    TLearningCurve curve;
    curve.PassStarted(1);
    curve.SampleTaught(taught(1, 3.3), 1);
    curve.SampleTaught(taught(1, 6.6), 2);
    curve.SampleTaught(taught(0, 0.0, false), 3); // counted, but its error unknown
    curve.PassEnded(0.25);
    curve.PassStarted(2);
    curve.SampleTaught(taught(2, 0.66), 2);
    curve.SampleTaught(taught(5, 0.0), 5);
    curve.PassEnded(std::nullopt);

    ASSERT_EQ(curve.Passes().size(), 2);
    const TPassFigures first = curve.Passes()[0], second = curve.Passes()[1];
    EXPECT_EQ(first.pass, 1);
    EXPECT_EQ(first.samples, 3);
    EXPECT_EQ(first.known, 2);
    EXPECT_DOUBLE_EQ(first.meanSquaredError, (3.3 + 6.6) / (2 * 33));
    EXPECT_EQ(first.right, 1);
    EXPECT_DOUBLE_EQ(first.Accuracy(), 1.0 / 2); // of the samples whose answer was known
    EXPECT_EQ(first.testAccuracy, 0.25);
    EXPECT_DOUBLE_EQ(second.meanSquaredError, 0.66 / (2 * 33));
    EXPECT_EQ(second.right, 2);
    EXPECT_FALSE(second.testAccuracy);
    EXPECT_EQ(curve.Csv(), QStringLiteral("pass,samples,mean_squared_error,taught_right,test_right\n"
                                          "1,3,0.15,0.5,0.25\n"
                                          "2,2,0.01,1,\n"));

    // A new run forgets the last; samples outside a pass count nowhere.
    curve.SetNote("x");
    curve.SampleTaught(taught(1, 1.0), 1);
    curve.PassStarted(1);
    EXPECT_EQ(curve.Passes().size(), 1);
    EXPECT_EQ(curve.Passes()[0].samples, 0);
    EXPECT_TRUE(curve.Note().isEmpty());
}

// A first pass of 25 samples ends its tenths at the first sample count that
// reaches each k × 2,5; the tenth at the pass's end is the pass's own point.
// The point before teaching has no error: measuring it teaches nothing.
TEST(LearningCurveTest, FirstPassHasAPointBeforeItAndAtEachTenth)
{
    TLearningCurve curve;
    curve.PassStarted(1, 25);
    curve.SetStart(25, 1, 0.5);
    QList<int> ended;
    for (int sample = 1; sample <= 25; ++sample)
        if (curve.SampleTaught(taught(sample % 2 ? 1 : 2, 0.33), 1)) {
            ended << sample;
            curve.SetInPassTest(sample / 100.0);
        }
    EXPECT_EQ(ended, (QList<int>{3, 5, 8, 10, 13, 15, 18, 20, 23}));
    // The pass under way is shown by its tenths alone.
    EXPECT_EQ(curve.Points().size(), 10);
    curve.PassEnded(0.75);
    curve.PassStarted(2, 25);
    for (int sample = 1; sample <= 25; ++sample)
        EXPECT_FALSE(curve.SampleTaught(taught(1, 0.33), 1)) << "a later pass has no tenths";
    curve.PassEnded(0.8);

    const QList<TCurvePoint> points = curve.Points();
    ASSERT_EQ(points.size(), 12);
    for (int i = 0; i < 10; ++i)
        EXPECT_DOUBLE_EQ(points[i].at, i / 10.0) << i;
    EXPECT_EQ(points[10].at, 1.0);
    EXPECT_EQ(points[11].at, 2.0);
    ASSERT_TRUE(curve.Start());
    EXPECT_EQ(points[0].figures.right, 1);
    EXPECT_DOUBLE_EQ(points[0].figures.Accuracy(), 1.0 / 25);
    EXPECT_TRUE(std::isnan(points[0].figures.meanSquaredError));
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(points[k].figures.samples, ended[k - 1]) << k;
        EXPECT_EQ(points[k].figures.right, (ended[k - 1] + 1) / 2) << k;
        EXPECT_EQ(points[k].figures.testAccuracy, ended[k - 1] / 100.0) << k;
    }
    EXPECT_EQ(points[10].figures.samples, 25);
    EXPECT_TRUE(curve.Csv().startsWith(QStringLiteral("pass,samples,mean_squared_error,taught_right,test_right\n"
                                                      "0,25,,0.04,0.5\n"
                                                      "0.1,3,0.01,0.6666666667,0.03\n")))
        << curve.Csv().toStdString();

    // A new run forgets the point before the last.
    curve.PassStarted(1);
    EXPECT_FALSE(curve.Start());
    EXPECT_TRUE(curve.InPassPoints().isEmpty());
}

// With fewer samples than tenths, one sample ends several, and every tenth
// still has its point.
TEST(LearningCurveTest, ShortFirstPassStillHasEveryTenth)
{
    TLearningCurve curve;
    curve.PassStarted(1, 4);
    for (int sample = 1; sample <= 4; ++sample)
        curve.SampleTaught(taught(1, 0.33), 1);
    QList<int> samples;
    for (const TCurvePoint &point : curve.InPassPoints())
        samples << point.figures.samples;
    EXPECT_EQ(samples, (QList<int>{1, 1, 2, 2, 2, 3, 3, 4, 4}));
}

// The sums the view shows are those the neurons take the sigmoid of: the
// sigmoid of each gives the output, bit for bit.
TEST(LetterOutputsTest, SumsAreWhatTheOutputsComeFrom)
{
    TWholeNetwork whole;
    whole.Create();
    TGlyphInputs inputs{};
    for (std::size_t i = 0; i < inputs.size(); i += 7)
        inputs[i] = (i % 3) / 2.0;
    whole.Net().Present(inputs);
    const TNetworkState state = whole.State();
    const std::vector<double> sums = LetterSums(state);
    ASSERT_EQ(sums.size(), 33u);
    for (std::size_t k = 0; k < 33; ++k)
        EXPECT_EQ(TNeuron::Sigmoid(sums[k]), state.letterOutputs[k]) << k + 1;
    TPixelNetwork pixel;
    pixel.Create();
    EXPECT_TRUE(LetterSums(pixel.State()).empty());
}

// Outputs as percentages with one decimal comma, the first three named, and
// the lead of the first: in points of percentage, or for the whole-glyph
// network in its sums, which do not saturate as outputs do.
TEST(LetterOutputsTest, TopThreeReadAsPercentagesWithTheLead)
{
    std::vector<double> pixel(33, 0.0);
    pixel[0] = 0.912;
    pixel[1] = 0.301;
    pixel[2] = 1.05e-63;
    std::vector<double> sums(33, -8.0), whole(33);
    sums[0] = 7.12;
    sums[1] = -5.4;
    sums[2] = -6.9;
    for (std::size_t k = 0; k < 33; ++k)
        whole[k] = TNeuron::Sigmoid(sums[k]);
    const struct {
        const char *name;
        std::vector<double> outputs, sums;
        const char *topThree, *topFive;
    } rows[] = {
        {"pixel", pixel, {}, "1. А — 91,2%\n2. Б — 30,1%\n3. В — 0,0%\nОтрыв от второй: 61,1 п. п.",
         "А 91,2%, Б 30,1%, В 0,0%, Г 0,0%, Д 0,0%"},
        {"whole", whole, sums,
         "1. А — 99,9% (сумма +7,12)\n2. Б — 0,4% (сумма -5,40)\n3. В — 0,1% (сумма -6,90)\nОтрыв от второй по сумме: 12,52",
         "А 99,9%, Б 0,4%, В 0,1%, Г 0,0%, Д 0,0%"},
        {"none", {}, {}, "", ""},
    };
    for (const auto &row : rows) {
        TLetterBars bars;
        bars.SetOutputs(row.outputs, row.sums);
        EXPECT_EQ(bars.TopThree(), QString::fromUtf8(row.topThree)) << row.name;
        EXPECT_EQ(bars.TopFive(), QString::fromUtf8(row.topFive)) << row.name;
        // A screen reader hears every letter's output, the first five as shown.
        const QString topFive = QString::fromUtf8(row.topFive);
        EXPECT_EQ(bars.accessibleDescription().left(topFive.size()), topFive) << row.name;
        EXPECT_EQ(bars.accessibleDescription().count(u'%'), int(row.outputs.size())) << row.name;
    }
}

} // namespace
