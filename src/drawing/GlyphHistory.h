#pragma once

#include "platform/Picture.h"

#include <QObject>
#include <QUndoStack>

class QAction;
class TImage;

// The user's changes of the glyph as steps to undo and redo: a stroke, a
// press on the small glyph, a new drawing, a picture opened, a sample shown.
// Each step keeps the picture before it and after it. The owner says when a
// step has ended (Record); changes it does not record, such as the samples a
// teaching run shows, are forgotten with Forget.
class TGlyphHistory : public QObject {
    Q_OBJECT

public:
    TGlyphHistory(TImage *glyph, QObject *parent = nullptr);

    // "Отменить <step>" and "Повторить <step>", enabled while there is one.
    QAction *CreateUndoAction(QObject *parent);
    QAction *CreateRedoAction(QObject *parent);

    // The glyph has changed by the step named name ("штрих"), since the
    // last step or Forget; nothing is recorded when it has not changed.
    void Record(const QString &name);
    // No step is kept: undo stops at the glyph as it is now.
    void Forget();

    bool CanUndo() const { return stack_.canUndo(); }
    bool CanRedo() const { return stack_.canRedo(); }
    void Undo() { stack_.undo(); }
    void Redo() { stack_.redo(); }

signals:
    // Undo or redo put another picture into the glyph.
    void restored();

private:
    class Step;
    void Restore(const TPicture &picture);

    TImage *glyph_;
    QUndoStack stack_;
    // The glyph as the last step left it.
    TPicture last_;
};
