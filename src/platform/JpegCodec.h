#pragma once

#include "platform/Picture.h"

#include <cstdint>
#include <span>

// Decodes a JPEG file (baseline or progressive, grey, colour or CMYK) with
// libjpeg. Every complaint of the library, warnings about damaged or missing
// data included, is an EInvalidGraphic "JPEG image is not valid (...)";
// a picture over the pixel budget is refused before it is decoded.
TJPEGImage DecodeJpeg(std::span<const std::uint8_t> data, const TPictureLimits &limits = {});
