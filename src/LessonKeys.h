#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

// The main window's keys wherever the focus is: pressed in a side window
// (the views, a check, a try, the samples, the guide, a round), a key of one
// of the main window's commands runs that command, as in the main window.
// Dialogs keep their own keys, and so do text fields their editing keys
// (undo, redo, Enter). Ctrl+Z on a page with an undo of its own undoes that
// page's last action instead of the glyph's.
class TLessonKeys : public QObject {
public:
    // pageUndo gives the undo of the page in sight in a side window, or null.
    TLessonKeys(QWidget &main, QList<QAction *> commands, std::function<QAction *(QWidget *window)> pageUndo);
    ~TLessonKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> main_;
    QList<QPointer<QAction>> commands_;
    std::function<QAction *(QWidget *window)> pageUndo_;
};
