#pragma once

#include "CollectionRoundWindow.h"
#include "LessonQuestions.h"
#include "platform/widgets/FileDialog.h"

#include <QPointer>

#include <functional>

class QWidget;
class TGlyphEditor;
class TLessonSession;
class TRightAnswerField;
namespace Ui {
class TMainForm;
}

// The main window's commands on the glyph: "Открыть" and the menu's
// "Открыть рисунок…", a sample the views open, saving the
// glyph as the class's own sample, and the collection round. Each tells the
// session the glyph was replaced, and an opened file gives the right-answer
// field its first character.
class TGlyphCommands {
public:
    struct Parts {
        QWidget &window;
        Ui::TMainForm &form;
        TLessonSession &session;
        TGlyphEditor &editor;
        TRightAnswerField &rightAnswer;
        const TLessonQuestions &questions;
        // The classic button's dialog, and the menu's own for pictures.
        TFileDialog &open, &picture;
        std::function<void(const QString &)> showStatus;
    };
    explicit TGlyphCommands(Parts parts) : p_(std::move(parts)) {}

    // "Открыть": a picture into the glyph, in the shared dialog.
    void Open();
    // "Открыть рисунок…": a picture of any kind and size, in the folder used
    // last, fitted to the glyph when the user chooses.
    void OpenPicture();
    // A sample the views show, on the recognition page.
    void OpenSample(const QString &path);
    // "Сохранить рисунок как образец…".
    void SaveSample();
    // "Собрать образцы…": starts a round, or brings back the one going.
    void CollectSamples();
    TCollectionRoundWindow *Round() const { return round_; }

private:
    void opened(const QString &path);

    Parts p_;
    QPointer<TCollectionRoundWindow> round_;
};
