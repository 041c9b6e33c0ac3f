#pragma once

#include "network/LetterNetwork.h"

#include <QString>
#include <QStringList>

// The folder of handwriting samples inside a folder of samples, "рукопись":
// taught to the whole-glyph and deep networks beside the fonts, never to the
// pixel network, whose classic run lists its folder alone.
QString HandwritingFolderName();

// The folders a run of kind teaches for a folder of samples (a trailing "/"
// optional), each ending with "/": the folder, then, for the whole-glyph and
// deep networks, its handwriting folder when that is a folder.
QStringList KindSampleFolders(TNetKind kind, const QString &folder);
