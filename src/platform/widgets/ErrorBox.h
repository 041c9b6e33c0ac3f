#pragma once

#include <QString>
#include <exception>
#include <functional>

// The text an error box shows for message: a final "." is added when the
// last character sorts after "." (so "Stream read error" gets one and
// "Ошибка при наказании сети." keeps its own).
QString ErrorBoxText(const QString &message);

// Shows message in the application's error box: captioned with the
// application title, the error icon and one OK button.
void ShowErrorBox(const QString &message);

// Replaces the modal box, for tests: the hook receives the caption and the
// final text. An empty hook restores the real box.
using ErrorBoxHook = std::function<void(const QString &caption, const QString &text)>;
void SetErrorBoxHook(ErrorBoxHook hook);

// The message the user sees for an exception that left a handler.
QString ExceptionMessage(const std::exception &error);

// Runs one event handler: an exception that leaves it is shown in the error
// box and goes no further, so nothing throws through Qt's event dispatch.
void Guard(const std::function<void()> &handler);

// How many guarded handlers are running, nested ones included.
int GuardDepth();
// Asks for fn to run once no guarded handler is running any more (at once
// when none is). Lets closing the window wait for a running handler.
void WhenIdle(std::function<void()> fn);
