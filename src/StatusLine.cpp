#include "StatusLine.h"

#include "WindowLook.h"
#include "session/LessonSession.h"
#include "teaching/TeachingStatus.h"
#include "ui_MainForm.h"

#include <QLabel>

TStatusLine::TStatusLine(Ui::TMainForm &form, TLessonSession &session, QObject *parent)
    : QObject(parent), form_(form), session_(session)
{
    BuildStatusBar(*form.StatusBar1, status_, network_);
    answerNote_ = AddAnswerNote(form);
    connect(&session, &TLessonSession::statusChanged, this, &TStatusLine::Show);
    connect(&session, &TLessonSession::recordChanged, this, &TStatusLine::showNetwork);
    connect(&session, &TLessonSession::answerChanged, this, &TStatusLine::showAnswerState);
    // A run shows its progress no more often than a screen shows a text.
    connect(&session, &TLessonSession::sampleTaught, this, [this](const TTaught &, const QString &, const TRunProgress &progress) {
        constexpr qint64 Frame = 16;
        if (!shown_.isValid() || shown_.elapsed() >= Frame)
            Show(RunProgressText(progress));
    });
    showNetwork();
}

void TStatusLine::Show(const QString &text)
{
    status_->setText(text);
    // A line cut short shows whole under the mouse.
    status_->setToolTip(text);
    shown_.start();
}

void TStatusLine::showNetwork()
{
    network_->setText(session_.NetworkSummary());
    network_->resize(network_->sizeHint().width(), network_->height());
}

void TStatusLine::showAnswerState()
{
    // The classic field keeps its answer as it stands.
    const QString note = session_.AnswerNote();
    answerNote_->setText(note);
    answerNote_->setVisible(!note.isEmpty() && !form_.ResultEdit->text().isEmpty());
}
