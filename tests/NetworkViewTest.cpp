#include "views/NetworkView.h"

#include "app/Settings.h"
#include "lessons/LearningCurve.h"
#include "network/Neuron.h"
#include "views/LearningCurvesView.h"

#include "LanguageSupport.h"
#include "MapSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QScatterSeries>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class LetterScaleViewTest : public testing::Test {
protected:
    void SetUp() override { TSettings().Clear(); }
    void TearDown() override { TSettings().Clear(); }
};

// The view's check box picks the scale of the maps shown, now and for the
// maps that follow, and the next view starts with the choice made last.
TEST_F(LetterScaleViewTest, CheckBoxPicksTheScaleAndIsRemembered)
{
    const TNetworkState state = StrongAndWeakLetters();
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

// Outputs as percentages with one decimal comma, the first three named, and
// the lead of the first: in points of percentage, or for the whole-glyph
// network in its sums and for the deep one in its scores before softmax,
// which do not saturate as outputs do.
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
    // The deep network's scores before softmax, and its outputs.
    std::vector<double> scores(33, 0.0), deep(33);
    scores[0] = 12.5;
    scores[1] = 4.25;
    scores[2] = 3.0;
    double total = 0.0;
    for (const double score : scores)
        total += std::exp(score);
    for (std::size_t k = 0; k < 33; ++k)
        deep[k] = std::exp(scores[k]) / total;
    const struct {
        const char *name;
        TNetKind kind;
        std::vector<double> outputs, sums;
        const char *topThree, *topFive;
    } rows[] = {
        {"pixel", TNetKind::Pixel, pixel, {}, "1. А — 91,2%\n2. Б — 30,1%\n3. В — 0,0%\nОтрыв от второй: 61,1 п. п.",
         "А 91,2%, Б 30,1%, В 0,0%, Г 0,0%, Д 0,0%"},
        {"whole", TNetKind::Whole, whole, sums,
         "1. А — 99,9% (сумма +7,12)\n2. Б — 0,4% (сумма -5,40)\n3. В — 0,1% (сумма -6,90)\nОтрыв от второй по сумме: 12,52",
         "А 99,9%, Б 0,4%, В 0,1%, Г 0,0%, Д 0,0%"},
        {"deep", TNetKind::Deep, deep, scores,
         "1. А — 100,0% (счёт +12,50)\n2. Б — 0,0% (счёт +4,25)\n3. В — 0,0% (счёт +3,00)\nОтрыв от второй по счёту: 8,25",
         "А 100,0%, Б 0,0%, В 0,0%, Г 0,0%, Д 0,0%"},
        {"none", TNetKind::Whole, {}, {}, "", ""},
    };
    for (const auto &row : rows) {
        TLetterBars bars;
        bars.SetOutputs(row.outputs, row.sums, row.kind);
        EXPECT_EQ(bars.TopThree(), QString::fromUtf8(row.topThree)) << row.name;
        EXPECT_EQ(bars.TopFive(), QString::fromUtf8(row.topFive)) << row.name;
        // A screen reader hears every letter's output, the first five as shown.
        const QString topFive = QString::fromUtf8(row.topFive);
        EXPECT_EQ(bars.accessibleDescription().left(topFive.size()), topFive) << row.name;
        EXPECT_EQ(bars.accessibleDescription().count(u'%'), int(row.outputs.size())) << row.name;
    }
}

// The figures beside the plot show "—" exactly where the CSV has an empty
// cell: the two never disagree on whether a point has a figure.
TEST(LearningCurvesViewTest, DashesStandWhereTheCsvHasNoFigure)
{
    TTaught unasked, asked;
    asked.known = true;
    asked.squaredError = 3.3;
    asked.answerBefore = 1;
    TLearningCurve curve;
    curve.PassStarted(1, 3);
    curve.SetStart(0, 0, std::nullopt);
    curve.SampleTaught(unasked, 1);
    curve.SetInPassTest(0.5);
    curve.SampleTaught(asked, 1);
    curve.PassEnded(0.25);
    const QList<TCurvePoint> points = curve.Points();
    const QStringList rows = curve.Csv().split(u'\n', Qt::SkipEmptyParts).mid(1);
    ASSERT_EQ(rows.size(), points.size());
    int dashes = 0;
    for (int i = 0; i < int(points.size()); ++i) {
        const QStringList cells = rows[i].split(u',');
        const QStringList shown = TLearningCurvesView::FiguresLine(points[i]).split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(shown.size(), 5) << i;
        // The count a share right is of stands after it, and is never a dash.
        EXPECT_EQ(shown[3].trimmed(), QString::number(points[i].figures.known)) << i;
        for (const auto &[column, cell] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{4, 4}}) {
            EXPECT_EQ(shown[column].trimmed() == "—", cells[cell].isEmpty()) << i << ' ' << column;
            dashes += shown[column].trimmed() == "—";
        }
    }
    EXPECT_GT(dashes, 0);
}

// A share right of the first few samples of the first pass can be 100 % for
// a network that knows nothing: its points are drawn apart, hollow, and say
// what they are of while the chart shows the first pass, in either
// language; once the chart spans later passes the counts give way.
TEST(LearningCurvesViewTest, FirstPassPointsSayHowManySamplesTheyAreOf)
{
    TTaught right;
    right.known = true;
    right.squaredError = 0.5;
    right.answerBefore = 1;
    TLearningCurve curve;
    curve.PassStarted(1, 20);
    curve.SetStart(20, 0, std::nullopt);
    for (int i = 0; i < 4; ++i)
        curve.SampleTaught(right, 1);
    const struct {
        const char *language;
        QStringList labels;
        const char *legend;
    } rows[] = {
        {"ru", {"из 2", "из 4"}, "○ первый проход: верно из образцов, пройденных к этой точке (из N)"},
        {"en", {"of 2", "of 4"}, "○ first pass: right of the samples taught up to that point (of N)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.language);
        const TSpokenLanguage spoken(QString::fromLatin1(row.language));
        TLearningCurvesView view;
        view.resize(490, 700);
        view.SetCurve(curve);
        EXPECT_EQ(view.FirstPassPoints()->points(), (QList<QPointF>{{0.1, 100.0}, {0.2, 100.0}}));
        EXPECT_EQ(view.FirstPassPoints()->brush().color(), QColor(Qt::white));
        EXPECT_EQ(view.FirstPassLabels(), row.labels);
        EXPECT_TRUE(view.findChild<QLabel *>("CurveLegend")->text().contains(row.legend));

        TLearningCurve later = curve;
        for (int i = 0; i < 16; ++i)
            later.SampleTaught(right, 1);
        later.PassEnded(std::nullopt);
        later.PassStarted(2);
        later.SampleTaught(right, 1);
        view.SetCurve(later);
        EXPECT_EQ(view.FirstPassPoints()->points().size(), 9);
        EXPECT_EQ(view.FirstPassLabels(), QStringList());
    }
}

} // namespace
