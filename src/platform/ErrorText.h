#pragma once

#include <QString>
#include <exception>

// The text an error box shows for message: a final "." is added when the
// last character sorts after "." (so "Stream read error" gets one and
// "Ошибка при наказании сети." keeps its own).
QString ErrorBoxText(const QString &message);

// The message the user sees for an exception that left a handler.
QString ExceptionMessage(const std::exception &error);

// The system's text for errno value err as the C locale words it ("No such
// file or directory"), whatever the user's locale.
QString SystemErrorText(int err);
