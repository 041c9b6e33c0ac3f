#pragma once

class QLabel;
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
