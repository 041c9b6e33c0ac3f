/*
 * Recognises three metafile layouts by their headers and keeps the bytes as they are.
 * DecodeMetafile copies the data, then tries the enhanced header, the placeable one and the plain
 * Windows one in that order. The first two also give a size, which passes through toPixels and
 * setSize, while a plain file keeps 0 by 0. Data that matches none of them, or fails the further
 * check of the header it matched, ends in notValid.
 */
#include "platform/MetafileCodec.h"

#include "platform/ByteOrder.h"
#include "platform/PictureErrors.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::size_t kEmfHeaderSize = 88;
constexpr std::size_t kPlaceableHeaderSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;

[[noreturn]] void notValid()
{
    throw EInvalidGraphic(TPictureFault::Metafile);
}

// A length in some unit as screen pixels at 96 dpi.
std::int64_t toPixels(std::int64_t length, std::int64_t unitsPerInch)
{
    // A reversed or empty frame, or a unit of zero, gives size 0 and never reaches the division.
    if (length <= 0 || unitsPerInch <= 0)
        return 0;
    return length * 96 / unitsPerInch;
}

// The size a metafile reports, held within the pixel budget's sides and
// pixels (the height gives way), so that nobody allocates by it.
void setSize(TMetafile &metafile, std::int64_t width, std::int64_t height, const TPictureLimits &limits)
{
    width = std::min<std::int64_t>(width, limits.maxSide);
    height = std::min<std::int64_t>(height, limits.maxSide);
    // With room for 1,000,000 pixels, 2000 by 1000 becomes 2000 by 500. The width test also keeps
    // the division from a zero width.
    if (width > 0 && width * height > limits.maxPixels)
        height = limits.maxPixels / width;
    metafile.width = int(width);
    metafile.height = int(height);
}

bool isWmfHeader(std::span<const std::uint8_t> d, std::size_t at)
{
    // Checked before any field is read, so a caller may pass an offset close to the end of the
    // data.
    if (d.size() < at + kWmfHeaderSize)
        return false;
    const std::uint32_t type = le16(d.data() + at), words = le16(d.data() + at + 2),
                        version = le16(d.data() + at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
}

} // namespace

TMetafile DecodeMetafile(std::span<const std::uint8_t> data, const TPictureLimits &limits)
{
    TMetafile metafile;
    metafile.data.assign(data.begin(), data.end());
    const std::uint8_t *d = data.data();
    // The length is tested first, as the signature is read at byte 40.
    if (data.size() >= kEmfHeaderSize && le32(d) == 1 && le32(d + 40) == kEmfSignature) {
        const std::uint32_t recordSize = le32(d + 4);
        if (recordSize < kEmfHeaderSize || recordSize > data.size())
            notValid();
        // The frame is in hundredths of a millimetre: 2540 to the inch.
        const auto frame = [&](int i) { return std::int64_t(std::int32_t(le32(d + 24 + 4 * i))); };
        metafile.enhanced = true;
        // Corners 0 and 2 are the horizontal edges, 1 and 3 the vertical ones. A frame 5080 units
        // wide gives 5080 * 96 / 2540 = 192 pixels.
        setSize(metafile, toPixels(frame(2) - frame(0), 2540), toPixels(frame(3) - frame(1), 2540), limits);
        return metafile;
    }
    if (data.size() >= kPlaceableHeaderSize && le32(d) == kPlaceableKey) {
        if (!isWmfHeader(data, kPlaceableHeaderSize))
            notValid();
        // Coordinates are signed 16-bit, widened so that a box from -32768 to 32767 gives 65535
        // without overflow.
        const auto box = [&](int i) { return std::int64_t(std::int16_t(le16(d + 6 + 2 * i))); };
        const std::int64_t inch = le16(d + 14);
        setSize(metafile, toPixels(box(2) - box(0), inch), toPixels(box(3) - box(1), inch), limits);
        return metafile;
    }
    if (!isWmfHeader(data, 0))
        notValid();
    return metafile;
}
