#pragma once

#include <QElapsedTimer>
#include <QObject>

class QLabel;
class TLessonSession;
namespace Ui {
class TMainForm;
}

// The main window's status bar and the note under "Результат", kept in step
// with the lesson: what the program has just done, the network held, and
// whether the answer shown still stands.
class TStatusLine : public QObject {
public:
    TStatusLine(Ui::TMainForm &form, TLessonSession &session, QObject *parent);

    // Shows text in the field for what the program has just done.
    void Show(const QString &text);
    QLabel *Status() const { return status_; }
    // The permanent field naming the network held.
    QLabel *Network() const { return network_; }
    // Under "Результат": whether the answer there is for an earlier glyph
    // or network.
    QLabel *AnswerNote() const { return answerNote_; }

private:
    void showNetwork();
    void showAnswerState();

    Ui::TMainForm &form_;
    TLessonSession &session_;
    QLabel *status_ = nullptr;
    QLabel *network_ = nullptr;
    QLabel *answerNote_ = nullptr;
    QElapsedTimer shown_;
};
