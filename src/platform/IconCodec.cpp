/*
 * Turns the bytes of an ICO file into the largest picture Qt can read from it. The directory and
 * each image it points to are checked first, against the bounds of the data and the pixel limits,
 * and only then does Qt's reader get the bytes, so a false size is refused before Qt can allocate
 * by it. A bad directory and a file that yields no image both end in notValid.
 */
#include "platform/IconCodec.h"

#include "platform/ByteOrder.h"
#include "platform/PictureErrors.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <cstdlib>

namespace {

[[noreturn]] void notValid()
{
    throw EInvalidGraphic(TPictureFault::Icon);
}

std::uint32_t be32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Checks the directory, and the size a PNG entry claims, before Qt reads it.
void checkDirectory(std::span<const std::uint8_t> d, const TPictureLimits &limits)
{
    if (d.size() < 6 || le16(d.data()) != 0 || (le16(d.data() + 2) != 1 && le16(d.data() + 2) != 2))
        notValid();
    const std::uint64_t count = le16(d.data() + 4);
    if (count == 0 || 6 + 16 * count > d.size())
        notValid();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t *entry = d.data() + 6 + 16 * i;
        // Held in 64 bits, so that offset + size cannot wrap round to a small sum that passes the
        // bounds check.
        const std::uint64_t size = le32(entry + 8), offset = le32(entry + 12);
        // An image may not overlap the directory: with two entries it starts at byte 38 or later.
        // The minimum of 8 bytes is what the signature comparison below reads.
        if (offset < 6 + 16 * count || offset + size > d.size() || size < 8)
            notValid();
        const std::uint8_t *image = d.data() + offset;
        static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        if (std::equal(pngSignature, pngSignature + 8, image)) {
            if (size < 24)
                notValid();
            // Deflate packs at most 1032 bytes into one, of 8 pixels each at
            // one bit a pixel.
            CheckPictureClaim(be32(image + 16), be32(image + 20), size, size * 1032 * 8, limits);
        } else {
            // A device-independent bitmap whose height counts the mask too;
            // its rows take at least a bit a pixel.
            if (size < 40)
                notValid();
            // The sides are stored signed and may be negative; abs in 64 bits holds even for the
            // lowest 32-bit value. A stored 32 by 64 is claimed as 32 by 32.
            const auto width = std::int64_t(std::int32_t(le32(image + 4)));
            const auto height = std::int64_t(std::int32_t(le32(image + 8)));
            CheckPictureClaim(std::abs(width), std::abs(height) / 2, size, size * 8, limits);
        }
    }
}

} // namespace

TIcon DecodeIcon(std::span<const std::uint8_t> data, const TPictureLimits &limits)
{
    checkDirectory(data, limits);
    // The bytes are not copied, so data has to outlive the reader, as it does within this call.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    TIcon icon;
    // One read is tried even when the reader counts no images.
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        // An image that fails to decode is passed over, and of two with equal areas the earlier
        // one stays.
        const QImage image = reader.read();
        if (!image.isNull() && qint64(image.width()) * image.height() >
                                   qint64(icon.image.width()) * icon.image.height())
            icon.image = image;
    }
    if (icon.image.isNull())
        notValid();
    icon.image = icon.image.convertToFormat(QImage::Format_ARGB32);
    return icon;
}
