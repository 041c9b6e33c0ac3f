#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <span>

// Checks that the data is an enhanced metafile or a Windows metafile (with or
// without the placeable header) and keeps it; the size it reports is held
// within the pixel budget. Throws EInvalidGraphic "Metafile is not valid".
TMetafile DecodeMetafile(std::span<const std::uint8_t> data, const TPictureLimits &limits = {});
