#pragma once

#include "platform/Bitmap.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Decodes a BMP file: core (12-byte) and 40- to 124-byte info headers; 1, 4
// and 8 bits with a colour table, RLE8 and RLE4; 16 and 32 bits plain or with
// bit fields; 24 bits; rows bottom-up or top-down. No data is an empty
// bitmap. Throws EInvalidGraphic ("Bitmap image is not valid", or
// EPictureTooLarge for a picture over the pixel budget, compressed rows
// included) and EReadError when the data ends inside the header, the colour
// table or the pixels.
TBitmap DecodeBmp(std::span<const std::uint8_t> data, const TPictureLimits &limits = {});

// The bitmap as a 24-bit bottom-up BMP file with a 40-byte header.
std::vector<std::uint8_t> EncodeBmp24(const TBitmap &bitmap);
