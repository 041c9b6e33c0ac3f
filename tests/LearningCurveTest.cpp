#include "lessons/LearningCurve.h"

#include "network/LetterNetwork.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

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

// A point without a figure has an empty cell, never a 0 that would read as
// one measured: the error and the share right in teaching before any sample
// taught was asked, the test's share without a test. The runs' CSV says the
// same.
TEST(LearningCurveTest, CellsWithoutAFigureAreEmpty)
{
    TLearningCurve curve;
    curve.PassStarted(1, 3);
    curve.SetStart(0, 0, std::nullopt);
    curve.SampleTaught(taught(0, 0.0, false), 1);
    curve.SampleTaught(taught(0, 0.0, false), 1);
    curve.SampleTaught(taught(1, 3.3), 1);
    curve.PassEnded(std::nullopt);
    EXPECT_EQ(curve.Csv(), QStringLiteral("pass,samples,mean_squared_error,taught_right,test_right\n"
                                          "0,0,,,\n"
                                          "0.1,1,,,\n0.2,1,,,\n0.3,1,,,\n"
                                          "0.4,2,,,\n0.5,2,,,\n0.6,2,,,\n"
                                          "0.7,3,0.1,1,\n0.8,3,0.1,1,\n0.9,3,0.1,1,\n"
                                          "1,3,0.1,1,\n"));
    TRunHistory runs;
    runs.SetCurrent(curve);
    EXPECT_TRUE(runs.Csv().contains(QStringLiteral("\n1,\"\",0.4,2,,,,\n"))) << runs.Csv().toStdString();
}

} // namespace
