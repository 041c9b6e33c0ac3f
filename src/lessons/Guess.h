#pragma once

#include <QString>

// The class's guess of what a try, a step or a run will show, typed before
// it and kept beside its result. A guess is plain words on one line: any
// run of spaces, tabs, line ends or other control characters becomes one
// space, and the ends are trimmed, so that pasted text shows as typed words
// and a row of a CSV file stays one row. An empty guess is none.
QString GuessText(const QString &typed);
