#pragma once

#include "platform/ErrorText.h"

#include <QString>
#include <exception>
#include <functional>

class QWidget;

// Shows message in the application's error box: captioned with the
// application title, the error icon and one OK button.
void ShowErrorBox(const QString &message);

// Replaces the modal box, for tests: the hook receives the caption and the
// final text. An empty hook restores the real box.
using ErrorBoxHook = std::function<void(const QString &caption, const QString &text)>;
void SetErrorBoxHook(ErrorBoxHook hook);


// Runs one event handler: an exception that leaves it is shown in the error
// box and goes no further, so nothing throws through Qt's event dispatch.
void Guard(const std::function<void()> &handler);

// How many guarded handlers are running, nested ones included.
int GuardDepth();
// Asks for fn to run once no guarded handler is running any more (at once
// when none is). Lets closing the window wait for a running handler.
void WhenIdle(std::function<void()> fn);
// Whether closing window must wait: a handler that lets pending events run
// (a teaching run) may be below on the stack. The window then closes once
// every handler has returned, asked once however often it was closed.
bool CloseWaitsForHandlers(QWidget &window);
