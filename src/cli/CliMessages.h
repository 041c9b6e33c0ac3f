#pragma once

#include <QString>

#include <exception>

// The reason a failure gives on the command line, in plain English words and
// without a file's name, which the caller puts before it: the system's text
// in the C locale for a file error ("No space left on device"), one English
// text for each of the core's own messages ("the picture is cut short"), and
// any other message as it stands.
QString PlainReason(const std::exception &error);
