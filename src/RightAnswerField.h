#pragma once

#include "session/LessonSession.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <utility>

// "Правильный ответ" as the session sees it: every change of its text is
// told with where the letter came from, typed unless a command says else.
class TRightAnswerField {
public:
    TRightAnswerField(QLineEdit &edit, TLessonSession &session) : edit_(edit)
    {
        QObject::connect(&edit, &QLineEdit::textChanged, &session,
                         [this, &session](const QString &text) { session.SetRightAnswer(text, source_); });
    }
    TRightAnswerField(const TRightAnswerField &) = delete;
    TRightAnswerField &operator=(const TRightAnswerField &) = delete;

    // Until the guard returned goes, changes come from source; a guard
    // inside another gives the field back to the outer one as it goes.
    [[nodiscard]] auto From(TRightAnswerSource source)
    {
        return qScopeGuard([this, before = std::exchange(source_, source)] { source_ = before; });
    }
    // Puts text in the field, told as coming from source.
    void Set(const QString &text, TRightAnswerSource source)
    {
        const auto restore = From(source);
        edit_.setText(text);
    }
    QLineEdit &Edit() { return edit_; }

private:
    QLineEdit &edit_;
    TRightAnswerSource source_ = TRightAnswerSource::Typed;
};
