#pragma once

#include "network/LetterNetwork.h"

#include <memory>

// A new, empty network of kind.
std::unique_ptr<TLetterNetwork> MakeNetwork(TNetKind kind);
