#include "LessonQuestions.h"

#include "RunSettingsDialog.h"
#include "SampleLetterDialog.h"
#include "SaveNetworkQuestion.h"

TLessonQuestions TLessonQuestions::Dialogs(QWidget *parent, int mostVariations)
{
    TLessonQuestions questions;
    questions.AskVariations = [parent, mostVariations](int current) {
        return AskVariationsCount(current, mostVariations, parent);
    };
    questions.AskRunSettings = [parent](const TRunSettings &current, TNetKind kind) {
        return ::AskRunSettings(current, kind, parent);
    };
    questions.AskSaveNetwork = [parent] { return AskSaveNetworkQuestion(parent); };
    questions.AskSampleLetter = [parent](const TBitmap &glyph, const QString &letter, const QString &note) {
        return ::AskSampleLetter(glyph, letter, note, parent);
    };
    questions.AskRoundStart = [parent] { return ::AskRoundStart(parent); };
    return questions;
}
