#pragma once

#include "network/LetterNetwork.h"

#include <QString>

#include <functional>
#include <memory>

// A new, empty network of kind.
std::unique_ptr<TLetterNetwork> MakeNetwork(TNetKind kind);

// The kind of network the file at path holds, told by its content: the
// whole-glyph and deep kinds by their header or size, the pixel network
// otherwise.
TNetKind NetworkFileKind(const QString &path);

// Loads the network file at path, of whichever kind it holds, into the
// network networkOf gives for that kind, and returns the kind. A name that
// is no file, or a file the kind's loader will not take, raises the classic
// missing-file error; a broken file raises what the loader raises.
TNetKind LoadNetworkFile(const QString &path, const std::function<TLetterNetwork &(TNetKind)> &networkOf);
