#include "LessonSessionFixture.h"

#include "lessons/TeachingStep.h"
#include "lessons/WeightsPrint.h"
#include "network/NetworkCopy.h"

#include <functional>

namespace {

// The answer given for a glyph and what the lesson makes of it: the note
// beside an answer that no longer stands, the letter offered for a sample,
// and the print of the weights that reading leaves alone.
using SessionAnswerTest = LessonSessionTest;

// The note says which of the two changed since the answer: the glyph, or
// the network; a new answer takes it away.
TEST_F(SessionAnswerTest, TheNoteSaysWhetherTheGlyphOrTheNetworkChanged)
{
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    EXPECT_EQ(session->AnswerNote(), QString()) << "no answer yet";
    const QString answer = session->Recognize(bar(12));
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_EQ(session->AnswerNote(), QString());

    session->GlyphChanged();
    EXPECT_EQ(session->Answer(), answer);
    EXPECT_EQ(session->AnswerState(), TAnswerState::EarlierGlyph);
    EXPECT_TRUE(session->AnswerNote().contains(QStringLiteral("прежнего рисунка"))) << session->AnswerNote().toStdString();

    session->Recognize(bar(12));
    EXPECT_EQ(session->AnswerNote(), QString());

    session->CreateNetwork();
    EXPECT_EQ(session->Answer(), answer);
    EXPECT_EQ(session->AnswerState(), TAnswerState::EarlierNetwork);
    EXPECT_TRUE(session->AnswerNote().contains(QStringLiteral("прежняя сеть"))) << session->AnswerNote().toStdString();
    // The network's change outweighs the glyph's.
    session->GlyphChanged();
    EXPECT_EQ(session->AnswerState(), TAnswerState::EarlierNetwork);
}

// "Сохранить рисунок как образец" offers a letter typed for this glyph, or
// the network's answer said as such, or none; never the letter an opened
// file or a run left in "Правильный ответ".
TEST_F(SessionAnswerTest, TheLetterOfferedForASampleIsNeverAStaleOne)
{
    struct Case {
        const char *name;
        std::function<void(TLessonSession &)> before;
        QString offered; // "network": the network's answer
        bool fromNetwork;
    };
    const Case cases[] = {
        {"typed for the glyph drawn",
         [](TLessonSession &s) {
             s.GlyphReplaced();
             s.GlyphChanged();
             s.SetRightAnswer(QString(), TRightAnswerSource::Typed);
             s.SetRightAnswer(QStringLiteral("Ж"), TRightAnswerSource::Typed);
             s.GlyphChanged();
         },
         QStringLiteral("Ж"), false},
        {"typed, then a new drawing",
         [](TLessonSession &s) {
             s.SetRightAnswer(QStringLiteral("Ж"), TRightAnswerSource::Typed);
             s.GlyphReplaced();
             s.GlyphChanged();
         },
         QString(), false},
        {"an opened file's first character",
         [](TLessonSession &s) {
             s.GlyphReplaced();
             s.GlyphChanged();
             s.SetRightAnswer(QStringLiteral("b"), TRightAnswerSource::OpenedFile);
         },
         QString(), false},
        {"a run's sample",
         [](TLessonSession &s) {
             s.GlyphReplaced();
             s.GlyphChanged();
             s.SetRightAnswer(QStringLiteral("Д"), TRightAnswerSource::RunSample);
         },
         QString(), false},
        {"the network's answer for this glyph",
         [](TLessonSession &s) {
             s.SelectKind(TNetKind::Whole);
             s.CreateNetwork();
             s.Recognize(bar(12));
         },
         QStringLiteral("network"), true},
        {"the network's answer for an earlier glyph", [](TLessonSession &s) { s.GlyphChanged(); }, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.before(*session);
        bool fromNetwork = !c.fromNetwork;
        const QString offered = session->OfferedSampleLetter(fromNetwork);
        EXPECT_EQ(offered, c.offered == QStringLiteral("network") ? session->Answer() : c.offered);
        EXPECT_EQ(fromNetwork, c.fromNetwork);
    }
}

// The print of the weights: reading a glyph never changes it, a step does
// and its undo brings it back, a run changes it; a copy of the network
// prints the same.
TEST_F(SessionAnswerTest, TheWeightsPrintChangesWithTeachingNotWithReading)
{
    sample(QStringLiteral("Т_1.bmp"), bar(10));
    session->SelectKind(TNetKind::Whole);
    session->CreateNetwork();
    const QString first = WeightsPrint(session->Network());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(WeightsPrint(*CopyOfNetwork(session->Network())), first);

    session->Recognize(bar(10));
    EXPECT_EQ(WeightsPrint(session->Network()), first);

    session->SetRightAnswer(QStringLiteral("Т"), TRightAnswerSource::Typed);
    const TTeachingStep step = TakeTeachingStep(session->Network(), bar(10), session->RightAnswer());
    session->NetworkStepped(false);
    EXPECT_NE(WeightsPrint(session->Network()), first);
    UndoTeachingStep(session->Network(), step);
    session->NetworkStepped(true);
    EXPECT_EQ(WeightsPrint(session->Network()), first);

    teach();
    EXPECT_NE(WeightsPrint(session->Network()), first);
}

} // namespace
