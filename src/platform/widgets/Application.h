#pragma once

#include <QString>

class QWidget;

// The application's title: the task-bar text and the caption of every error box.
inline const QString AppTitle = QStringLiteral("VelmikOCR");
// The main window's caption, which our own questions and input dialogs
// carry too, so that a dialog is seen to belong to the window.
inline const QString WindowName = QStringLiteral("Velmik OCR");

// The directory of the running executable, with a trailing "/".
QString AppDir();

// Lets the event loop handle every pending event (repaints, clicks), then
// returns; used between the samples of a long operation.
void ProcessMessages();
// Runs only the queued calls waiting now (queued connections, invokeMethod),
// in the order they were queued; next to nothing when none waits.
void ProcessQueuedCalls();

// The installed sans font closest in metrics to the layout's "MS Sans Serif".
QString LayoutFontFamily();

// Gives root and every descendant the layout font at the pixel height of the
// dynamic property "fontPixelHeight" that it or its nearest ancestor carries.
// Pixel heights keep texts fitting their boxes whatever the screen's DPI is.
void ApplyLayoutFonts(QWidget *root);

// Registers the pictures built into the program; the forms call it before
// building their layouts (a static library's resources need this).
void InitResources();
