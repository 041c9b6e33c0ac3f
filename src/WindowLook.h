#pragma once

#include <QList>

class QAction;
class QLabel;
class QMenu;
class QObject;
class QString;
class QStatusBar;
class QWidget;
namespace Ui {
class TMainForm;
}

// The layout paints the form white, the status bar light grey and the
// answer fields light yellow; on a desktop with a dark palette their text
// would come out white on them. Every colour the layout leaves open becomes
// the style's own light one, so the window looks as designed on any desktop.
void KeepTheLayoutsColours(QWidget &window);

// What a screen reader says of the main window's drawn controls and fields.
void DescribeGlyphViews(Ui::TMainForm &form);

// A note of ours under "Результат", which says when the answer there is for
// an earlier glyph or network; empty and hidden while it stands.
QLabel *AddAnswerNote(Ui::TMainForm &form);

// The main window's status bar: the classic panel, the field for what the
// program has just done (status), and the permanent field naming the
// network held (network).
void BuildStatusBar(QStatusBar &bar, QLabel *&status, QLabel *&network);

// An item of ours on menu, before the item before, named objectName.
QAction *AddMenuItem(QMenu &menu, QAction *before, const QString &text, const char *objectName, QObject *owner);

// Names the kinds in "Сеть" by their long names and adds the third,
// "Глубокая сеть", beside the two of the layout, one of them checked at a
// time; the third's item.
QAction *AddKindItems(Ui::TMainForm &form, QObject *owner);

// The window's items that have keys, which its side windows answer too.
QList<QAction *> ItemsWithKeys(QWidget &window);
