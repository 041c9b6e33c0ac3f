#pragma once

#include "network/LetterNetwork.h"

#include <memory>

// A network of network's kind holding its weights bit for bit, and its
// learning rate and variations, which reads and teaches every glyph as
// network does and shares nothing with it: it can work on
// another thread while network goes on. Making it draws no random number.
// network must exist.
std::unique_ptr<TLetterNetwork> CopyOfNetwork(const TLetterNetwork &network);
