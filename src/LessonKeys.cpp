/*
 * Lets the main window's commands answer to their shortcuts while a side window has the focus. A
 * filter on the whole application sees each key press before its widget does, passes on those that
 * belong elsewhere, and triggers the first listed command with that shortcut. Returning false lets
 * the press go on to the widget; returning true ends it here.
 */
#include "LessonKeys.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || (qobject_cast<const QComboBox *>(widget) && static_cast<const QComboBox *>(widget)->isEditable());
}

} // namespace

TLessonKeys::TLessonKeys(QWidget &main, QList<QAction *> commands, std::function<QAction *(QWidget *window)> pageUndo)
    : QObject(&main), main_(&main), pageUndo_(std::move(pageUndo))
{
    for (QAction *command : commands)
        commands_ << command;
    qApp->installEventFilter(this);
}

TLessonKeys::~TLessonKeys()
{
    qApp->removeEventFilter(this);
}

bool TLessonKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Qt delivers a key to the native window object before the focused widget; only the widget's
    // delivery counts here.
    if (event->type() != QEvent::KeyPress || !main_ || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *window = widget->window();
    // The main window's own keys are its actions'; a modal dialog keeps
    // its keys; a window of another program's part is not ours.
    if (window == main_ || window->isModal() || QApplication::activeModalWidget() || window->parentWidget() != main_)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // A held key runs its command once, not at every repeat.
    if (key->isAutoRepeat())
        return false;
    const QKeySequence pressed(key->keyCombination());
    const bool editing = pressed == QKeySequence(Qt::Key_Return) || pressed == QKeySequence(Qt::Key_Enter)
                         || pressed.matches(QKeySequence::Undo) == QKeySequence::ExactMatch
                         || pressed.matches(QKeySequence::Redo) == QKeySequence::ExactMatch;
    // Enter belongs to the side window's own buttons and fields.
    if (pressed == QKeySequence(Qt::Key_Return) || pressed == QKeySequence(Qt::Key_Enter))
        return false;
    // Ctrl+Z in a line edit undoes typing there; with the focus on a list, it goes on to the
    // commands.
    if (editing && isTextField(widget))
        return false;
    for (const QPointer<QAction> &command : commands_) {
        if (!command || !command->shortcuts().contains(pressed))
            continue;
        QAction *run = command;
        // The window's own undo, when there is one, takes the place of the main window's.
        if (pressed == QKeySequence(Qt::CTRL | Qt::Key_Z) && pageUndo_)
            if (QAction *own = pageUndo_(window))
                run = own;
        // A disabled action still uses up the key: when the window's own undo is disabled, the
        // main window's does not run instead.
        if (run->isEnabled())
            run->trigger();
        return true;
    }
    return false;
}
