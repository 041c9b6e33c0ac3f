#pragma once

#include <QString>

#include <exception>

// The reason a failure gives on the command line, in plain English words and
// without a file's name, which the caller puts before it, chosen by the
// failure's kind and worded from its fields: the system's text in the C
// locale for a file error ("No space left on device"), one English text for
// each of the core's own refusals ("the picture is cut short"), and the
// message as it stands for a failure of no kind the command line knows.
QString PlainReason(const std::exception &error);

// path as the command line prints it: every byte that is no UTF-8 (kept by
// PathText) and every control character as \xNN, the rest as it is.
QString ShownPath(const QString &path);
