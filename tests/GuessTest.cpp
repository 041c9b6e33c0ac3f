#include "lessons/Guess.h"
#include "lessons/LearningCurve.h"

#include <gtest/gtest.h>

namespace {

// Whatever was typed or pasted, a guess is its words on one line, markup
// and all; only blanks and controls are folded.
TEST(Guess, IsTheWordsTypedOnOneLine)
{
    const struct {
        const char *name;
        QString typed;
        QString kept;
    } rows[] = {
        {"as typed", "ниже половины при шуме 15 %", "ниже половины при шуме 15 %"},
        {"blanks only", " \t\n ", ""},
        {"ends trimmed, runs folded", "  Ш  вырастет\t\tнемного ", "Ш вырастет немного"},
        {"line ends of every kind", "выход Ш\nвырастет\r\nсильно\rочень", "выход Ш вырастет сильно очень"},
        {"Unicode line and paragraph separators", QStringLiteral("а\u2028б\u2029в"), "а б в"},
        {"other controls", QStringLiteral("а") + QChar(0) + QStringLiteral("б\x1b[31mв\x7f"), "а б [31mв"},
        {"markup stays words", "<b>Ш</b> &amp; <i>Щ</i>", "<b>Ш</b> &amp; <i>Щ</i>"},
        {"quotes and commas", "\"да\", сказал класс", "\"да\", сказал класс"},
        {"outside the basic plane", QStringLiteral("сеть 🙂 узнает"), QStringLiteral("сеть 🙂 узнает")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(GuessText(row.typed), row.kept) << row.name;
}

TLearningCurve curveOf(const QString &name, const QString &guess)
{
    TLearningCurve curve;
    curve.PassStarted(1);
    curve.SetName(name);
    curve.SetGuess(guess);
    TTaught taught;
    taught.known = true;
    taught.answerBefore = 1;
    taught.squaredError = 0.33;
    curve.SampleTaught(taught, 1);
    curve.PassEnded(std::nullopt);
    return curve;
}

// Each run's guess is the last cell of every row of its points, quoted as
// spreadsheets read it, one row however it was typed; a run without one has
// an empty cell; a run removed takes its guess with it.
TEST(Guess, IsTheLastColumnOfTheRunsCsv)
{
    TRunHistory runs;
    runs.SetCurrent(curveOf("a", "верно \"больше\",\nчем 90 %"));
    runs.SetCurrent(curveOf("b", QString()));
    runs.SetCurrent(curveOf("c", "<b>Ш</b>"));
    EXPECT_EQ(runs.Runs()[0].curve.Guess(), "верно \"больше\", чем 90 %");
    EXPECT_EQ(runs.Csv(), "run,settings,pass,samples,mean_squared_error,taught_right,test_right,guess\n"
                          "1,\"a\",1,1,0.01,1,,\"верно \"\"больше\"\", чем 90 %\"\n"
                          "2,\"b\",1,1,0.01,1,,\n"
                          "3,\"c\",1,1,0.01,1,,\"<b>Ш</b>\"\n");
    ASSERT_TRUE(runs.Remove(0));
    EXPECT_FALSE(runs.Csv().contains("больше")) << runs.Csv().toStdString();
    EXPECT_TRUE(runs.Csv().contains("\n3,\"c\",1,1,0.01,1,,\"<b>Ш</b>\"\n")) << runs.Csv().toStdString();
}

// A curve that begins a new run forgets the last run's guess, as it does
// its name; a later pass of the same run keeps it.
TEST(Guess, GoesWithItsRun)
{
    TLearningCurve curve = curveOf("a", "растёт");
    curve.PassStarted(2);
    EXPECT_EQ(curve.Guess(), "растёт");
    curve.PassStarted(1);
    EXPECT_TRUE(curve.Guess().isEmpty());
    EXPECT_TRUE(curve.Name().isEmpty());
}

} // namespace
