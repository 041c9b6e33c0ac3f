#include "platform/BmpCodec.h"

#include "platform/ByteOrder.h"
#include "platform/PictureErrors.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

enum : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;

using Bytes = std::span<const std::uint8_t>;
using ::le16;
using ::le32;

// Callers have checked that at + 2 (at + 4) lies inside d.
std::uint32_t le16(Bytes d, std::uint64_t at)
{
    return le16(d.data() + at);
}

std::uint32_t le32(Bytes d, std::uint64_t at)
{
    return le32(d.data() + at);
}

[[noreturn]] void notValid()
{
    throw EInvalidGraphic(TPictureFault::Bitmap);
}

// Every read of the file goes through this check first.
void need(Bytes d, std::uint64_t end)
{
    // end is one past the last byte wanted. It is 64 bits wide so that sums of 32-bit fields from
    // the file do not wrap round to a small number.
    if (end > d.size())
        throw EReadError();
}

TColor rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r | g << 8 | b << 16;
}

// One colour channel of a bit-field pixel: the mask's bits, widened to 8 bits
// by repeating them, so a full channel of any width gives 255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    std::uint32_t operator()(std::uint32_t pixel) const
    {
        std::uint32_t v = (pixel & mask) >> shift;
        // Wide channels keep their top 8 bits: 1023 in a 10-bit channel gives 1023 >> 2 = 255.
        if (bits >= 8)
            return v >> (bits - 8);
        // Moves the bits to the top of the byte, then copies them downwards, doubling the filled
        // part each time. In a 5-bit channel 16 becomes 128, then 128 | 128 >> 5 = 132, and 31
        // becomes 248 | 7 = 255.
        v <<= 8 - bits;
        for (int have = bits; have < 8; have *= 2)
            v |= v >> have;
        return v;
    }
};

// A mask must be one run of ones; an empty or gappy mask is not a bitmap's.
Channel makeChannel(std::uint32_t mask)
{
    // Has to come first: a zero mask has 32 trailing zeros, and shifting a 32-bit value by 32 is
    // undefined.
    if (mask == 0)
        notValid();
    Channel c{mask, std::countr_zero(mask), std::popcount(mask)};
    // Shifted down, a run of n ones equals 2^n - 1. 0x03E0 gives 31 with 5 bits and passes; 0x0500
    // gives 5 with 2 bits, where 3 is needed, and fails. The 64-bit arithmetic lets a mask of all
    // 32 bits through.
    if (std::uint64_t(mask >> c.shift) != (std::uint64_t(1) << c.bits) - 1)
        notValid();
    return c;
}

struct Header {
    std::uint32_t size = 0;  // of the info header
    std::int64_t width = 0;
    std::int64_t height = 0;  // rows, never negative: topDown says the order
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[4] = {};  // red, green, blue, alpha
    std::uint64_t paletteAt = 0;
};

// Checks the fields against each other and returns them in one form, but leaves size limits and
// the contents of masks to DecodeBmp.
Header readHeader(Bytes d)
{
    Header h;
    // Reaches past the file header to the info header's own size, which decides the layout of the
    // rest.
    need(d, kFileHeaderSize + 4);
    h.size = le32(d, kFileHeaderSize);
    const std::uint64_t at = kFileHeaderSize;
    int planes = 0;
    // This short header has 16-bit sides and no compression field, so compression stays BI_RGB and
    // rows run bottom-up.
    if (h.size == kCoreHeaderSize) {
        need(d, at + h.size);
        h.width = le16(d, at + 4);
        h.height = le16(d, at + 6);
        planes = int(le16(d, at + 8));
        h.bits = int(le16(d, at + 10));
        if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 24)
            notValid();
    } else if (h.size == 40 || h.size == 52 || h.size == 56 || h.size == 64 || h.size == 108 ||
               h.size == 124) {
        need(d, at + h.size);
        const auto width = std::int32_t(le32(d, at + 4));
        const auto height = std::int32_t(le32(d, at + 8));
        if (width < 0 || height == std::numeric_limits<std::int32_t>::min())
            notValid();
        h.width = width;
        // A negative height means that the top row is stored first: -480 becomes 480 rows with
        // topDown set.
        h.topDown = height < 0;
        h.height = height < 0 ? -std::int64_t(height) : height;
        planes = int(le16(d, at + 12));
        h.bits = int(le16(d, at + 14));
        h.compression = le32(d, at + 16);
        h.colorsUsed = le32(d, at + 32);
    } else {
        notValid();
    }
    if (planes != 1)
        notValid();
    h.paletteAt = at + h.size;

    const bool bitFields = h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS;
    switch (h.compression) {
    case BI_RGB:
        if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
            notValid();
        break;
    case BI_RLE8:
    case BI_RLE4:
        // Compressed rows can only run bottom-up.
        if (h.bits != (h.compression == BI_RLE8 ? 8 : 4) || h.topDown || h.size == 64)
            notValid();
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        // In the OS/2 2.x header these codes mean Huffman and RLE24.
        if ((h.bits != 16 && h.bits != 32) || h.size == 64)
            notValid();
        break;
    default:
        notValid();
    }

    if (bitFields) {
        // Offset 54 holds the masks either way: within the larger headers, or right behind a
        // 40-byte one. In the second case they push the palette back, with three masks from 54 to
        // 66.
        const std::uint64_t masksAt = at + 40;
        // A 52-byte header has room for three masks only; alpha then stays 0.
        const int count = h.compression == BI_ALPHABITFIELDS || h.size >= 56 ? 4 : 3;
        if (h.size == 40)
            h.paletteAt += 4 * count;
        need(d, masksAt + 4 * count);
        for (int i = 0; i < count; ++i)
            h.masks[i] = le32(d, masksAt + 4 * i);
    } else if (h.bits == 16) {
        // Uncompressed 16-bit pixels have 5 bits per channel. Filling in the masks here lets
        // decodeRows treat them like pixels with masks from the file.
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.bits == 32) {
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
    return h;
}

// Holds the header by reference, so the Header must outlive it.
struct Decoded {
    const Header &h;
    std::vector<TColor> palette;
    std::uint64_t pixelAt = 0;

    // An index beyond a short palette gives black instead of an error.
    TColor color(unsigned index) const { return index < palette.size() ? palette[index] : clBlack; }
};

// Finds where the pixels begin and, for up to 8 bits per pixel, loads the colour table.
void readPalette(Bytes d, Decoded &p)
{
    const Header &h = p.h;
    // Entries are blue, green, red, with a fourth unused byte except after the short header.
    const int entrySize = h.size == kCoreHeaderSize ? 3 : 4;
    const std::uint64_t bfOffBits = le32(d, 10);
    std::uint64_t declared = 0;
    // For indexed pixels a count of 0 means a full table, 256 entries at 8 bits. With deeper
    // pixels a table may still be declared, and matters only for skipping it.
    if (h.bits <= 8)
        declared = h.colorsUsed == 0 || h.size == kCoreHeaderSize ? 1u << h.bits : h.colorsUsed;
    else
        declared = h.colorsUsed;
    const std::uint64_t tableEnd = h.paletteAt + declared * entrySize;
    // A zero offset means that the pixels follow the table directly, at its declared length. An
    // offset that points into the headers is refused.
    if (bfOffBits == 0)
        p.pixelAt = tableEnd;
    else if (bfOffBits < h.paletteAt)
        notValid();
    else
        p.pixelAt = bfOffBits;
    if (h.bits > 8)
        return;

    // A table never holds more than 2^bits useful entries, and one that
    // reaches into the pixels ends where they begin.
    std::uint64_t entries = std::min<std::uint64_t>(declared, 1u << h.bits);
    // With the table at 54 and the pixels at 454, at most (454 - 54) / 4 = 100 entries are read,
    // even if 256 are declared.
    if (bfOffBits != 0)
        entries = std::min<std::uint64_t>(entries, (bfOffBits - h.paletteAt) / entrySize);
    need(d, h.paletteAt + entries * entrySize);
    p.palette.resize(entries);
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t e = h.paletteAt + i * entrySize;
        p.palette[i] = rgb(d[e + 2], d[e + 1], d[e]);
    }
}

void checkMasks(const Header &h)
{
    std::uint32_t seen = 0;
    // Red, green and blue must each be one run of bits. Alpha may be absent or gappy, as its value
    // is not decoded, but no two masks may share a bit.
    for (int i = 0; i < 4; ++i) {
        if (i < 3)
            makeChannel(h.masks[i]);
        if ((seen & h.masks[i]) != 0)
            notValid();
        seen |= h.masks[i];
    }
    // A 16-bit pixel has no bits above 0xFFFF for a mask to select.
    if (h.bits == 16 && seen > 0xFFFF)
        notValid();
}

// Where the last byte of uncompressed rows ends: the last row needs no padding.
std::uint64_t rowsEnd(const Decoded &p)
{
    const std::uint64_t width = std::uint64_t(p.h.width);
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of 16. The height
    // must be at least 1 here, or height - 1 would wrap; DecodeBmp returns before that.
    const std::uint64_t stride = (width * p.h.bits + 31) / 32 * 4;
    return p.pixelAt + stride * std::uint64_t(p.h.height - 1) + (width * p.h.bits + 7) / 8;
}

// Does no bounds checks on the file: DecodeBmp must first have checked rowsEnd, and out must have
// the header's size.
void decodeRows(Bytes d, const Decoded &p, TBitmap &out)
{
    const Header &h = p.h;
    const std::uint64_t width = std::uint64_t(h.width);
    const std::uint64_t stride = (width * h.bits + 31) / 32 * 4;

    const bool masked = h.bits == 16 || h.bits == 32;
    const Channel red = masked ? makeChannel(h.masks[0]) : Channel{};
    const Channel green = masked ? makeChannel(h.masks[1]) : Channel{};
    const Channel blue = masked ? makeChannel(h.masks[2]) : Channel{};
    for (std::int64_t r = 0; r < h.height; ++r) {
        const std::uint8_t *row = d.data() + p.pixelAt + r * stride;
        // Unless topDown is set, the first stored row is the bottom one and goes to height - 1.
        TColor *to = out.ScanLine(int(h.topDown ? r : h.height - 1 - r));
        for (std::uint64_t x = 0; x < width; ++x) {
            switch (h.bits) {
            case 1:
                // The leftmost pixel is in the highest bit, and at 4 bits per pixel in the upper
                // half of the byte.
                to[x] = p.color((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                to[x] = p.color((row[x / 2] >> (x % 2 ? 0 : 4)) & 15);
                break;
            case 8:
                to[x] = p.color(row[x]);
                break;
            case 24:
                to[x] = rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                const std::uint32_t px = h.bits == 16 ? le16(row + 2 * x) : le32(row + 4 * x);
                to[x] = rgb(red(px), green(px), blue(px));
            }
            }
        }
    }
}

// RLE8 and RLE4: runs, end of line, delta moves and absolute stretches.
// Pixels the data never reaches (skipped by a delta, an early end of line or
// of bitmap) hold index 0, as in a fresh 8-bit device-independent bitmap;
// writes past a row's end or above the last row are dropped.
void decodeRle(Bytes d, const Decoded &p, TBitmap &out)
{
    const Header &h = p.h;
    const bool four = h.compression == BI_RLE4;
    out.FillRect(0, 0, out.Width(), out.Height(), p.color(0));

    // r counts rows from the bottom. Both are 64-bit because runs and deltas may carry them beyond
    // the picture.
    std::int64_t x = 0, r = 0;
    // Moves x on even when the pixel is dropped, so an overlong run stays to the right of the row
    // until an end of line or a delta moves on.
    auto put = [&](unsigned index) {
        if (x < h.width && r < h.height)
            out.ScanLine(int(h.height - 1 - r))[x] = p.color(index);
        ++x;
    };
    std::uint64_t pos = p.pixelAt;
    // Filling the last row does not end the loop; an end of line, a delta past the top or the
    // end-of-bitmap code does. Each turn uses at least two bytes, so data without any of them ends
    // in EReadError.
    while (r < h.height) {
        need(d, pos + 2);
        const unsigned count = d[pos], code = d[pos + 1];
        pos += 2;
        if (count != 0) {
            // A 4-bit run alternates the two halves of its code: count 5 with code 0x12 gives 1,
            // 2, 1, 2, 1.
            for (unsigned i = 0; i < count; ++i)
                put(four ? (i % 2 ? code & 15 : code >> 4) : code);
        } else if (code == 0) {
            x = 0;
            ++r;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            need(d, pos + 2);
            // A delta moves right and up from the current position; x is not reset as it is at an
            // end of line.
            x += d[pos];
            r += d[pos + 1];
            pos += 2;
        } else {
            // Here code is 3 or more and counts the pixels that follow literally.
            const unsigned bytes = four ? (code + 1) / 2 : code;
            need(d, pos + bytes);
            for (unsigned i = 0; i < code; ++i)
                put(four ? (i % 2 ? d[pos + i / 2] & 15 : d[pos + i / 2] >> 4) : d[pos + i]);
            // Literal stretches are padded to an even length: 5 pixels of 4 bits take 3 bytes and
            // one of padding. A missing padding byte is noticed only when the next code is read.
            pos += bytes + bytes % 2;
        }
    }
}

// Compressed rows may leave pixels to the background (an early end of line
// or of bitmap, a delta), so their file's length does not bound the claim.
// The densest code paints 255 pixels with two bytes (a run of either depth),
// which bounds what the body can describe.
void checkRleClaim(Bytes d, const Decoded &p, const TPictureLimits &limits)
{
    const std::uint64_t body = d.size() - p.pixelAt;
    CheckPictureClaim(p.h.width, p.h.height, body, body / 2 * 255, limits);
}

void put16(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

TBitmap DecodeBmp(Bytes data, const TPictureLimits &limits)
{
    if (data.empty())
        return {};
    need(data, kFileHeaderSize);
    if (data[0] != 'B' || data[1] != 'M')
        notValid();
    const Header h = readHeader(data);
    if (h.bits >= 16 && h.compression != BI_RGB)
        checkMasks(h);
    CheckPictureSize(h.width, h.height, limits);
    Decoded p{h, {}, 0};
    readPalette(data, p);
    if (h.width == 0 || h.height == 0)
        return {};
    need(data, p.pixelAt);
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // Rows the file is too short to hold fail before their bitmap is made: a
    // small file cannot claim hundreds of megabytes.
    if (!rle)
        need(data, rowsEnd(p));
    else
        checkRleClaim(data, p, limits);

    TBitmap out(int(h.width), int(h.height));
    if (rle)
        decodeRle(data, p, out);
    else
        decodeRows(data, p, out);
    return out;
}

std::vector<std::uint8_t> EncodeBmp24(const TBitmap &bitmap)
{
    const std::uint32_t width = std::uint32_t(bitmap.Width());
    const std::uint32_t height = std::uint32_t(bitmap.Height());
    // Rounds up to whole groups of 4 bytes: width 5 gives (15 + 3) / 4 * 4 = 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = stride * height;
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageSize);
    out.push_back('B');
    out.push_back('M');
    // The file header: total size, a reserved zero, and 54 as the pixels' offset, which is 14
    // bytes of file header plus the 40-byte info header begun after it.
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, width);
    put32(out, height);
    put16(out, 1);
    put16(out, 24);
    put32(out, BI_RGB);
    put32(out, imageSize);
    // The resolution in both directions, the colours used and the important colours, all left
    // unspecified.
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // A positive height means bottom-up rows, so the last one is written first. y is signed so
    // that the loop can end below 0.
    for (int y = int(height) - 1; y >= 0; --y) {
        const TColor *row = bitmap.ScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            out.push_back(std::uint8_t(row[x] >> 16));
            out.push_back(std::uint8_t(row[x] >> 8));
            out.push_back(std::uint8_t(row[x]));
        }
        // Pads the row with zeros to the stride; for width 5 that is one byte.
        out.resize(out.size() + (stride - width * 3), 0);
    }
    return out;
}
