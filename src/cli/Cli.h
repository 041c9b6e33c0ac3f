#pragma once

#include <QStringList>
#include <QTextStream>

class TLessonSession;

// Exit codes of the command line.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Runs the command line velmikocr-cli with args (the program's name first):
// results go to out, messages and progress to err. Progress is drawn only
// when err is a terminal (progress true). The commands that teach or read a
// network go through lesson, or through a lesson of their own when none is
// given. Gives the exit code.
int RunCli(const QStringList &args, QTextStream &out, QTextStream &err, bool progress,
           TLessonSession *lesson = nullptr);
