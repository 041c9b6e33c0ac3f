#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <span>

// Decodes an ICO file (its largest image) with Qt's icon reader, after
// checking its directory and each image's size against the pixel budget.
// Throws EInvalidGraphic "Icon image is not valid", or EPictureTooLarge.
TIcon DecodeIcon(std::span<const std::uint8_t> data, const TPictureLimits &limits = {});
