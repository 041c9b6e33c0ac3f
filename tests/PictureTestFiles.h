/*
 * Gives the picture tests their common tools: reading and writing whole files, comparing bitmaps,
 * and patching numbers into file bytes. A test typically reads a good sample, spoils some bytes,
 * and writes or decodes the result. The functions are inline so that several test sources can
 * include them.
 */
#pragma once

#include "platform/Bitmap.h"

#include <QImage>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

inline std::string picturePath(const std::string &name)
{
    return std::string(VELMIK_TEST_DATA) + "/pictures/" + name;
}

// A file that does not open is recorded as a test failure, but the call still returns, with no
// bytes.
inline std::vector<std::uint8_t> readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string &path, const std::vector<std::uint8_t> &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Compares sizes and every pixel; names the first differing pixel.
inline ::testing::AssertionResult sameBitmap(const TBitmap &actual, const TBitmap &expected,
                                             int tolerance = 0)
{
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
        return ::testing::AssertionFailure() << "size " << actual.Width() << "x" << actual.Height()
                                             << ", expected " << expected.Width() << "x" << expected.Height();
    for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) {
            // Channels are compared one at a time, as int so that a negative difference does not
            // wrap: with a tolerance of 2, 0x10 and 0x12 match.
            const TColor a = actual.Pixel(x, y), e = expected.Pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((e >> shift) & 0xFF)) > tolerance)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                         << a << ", expected " << e;
        }
    return ::testing::AssertionSuccess();
}

// Low byte first: 0x01020304 becomes 04 03 02 01. The four bytes must already exist, as the vector
// is not grown.
inline void put32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

inline void put16(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}
