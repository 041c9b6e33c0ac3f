/*
 * Turns a file name or a block of bytes into a decoded picture. The name's extension alone picks
 * the decoder; the content is not probed. Loading from a file settles the kind, reads the file
 * into memory under a size cap, then hands the bytes to the matching decoder. Failures leave as
 * exceptions.
 */
#include "platform/PictureLoader.h"

#include "platform/BmpCodec.h"
#include "platform/IconCodec.h"
#include "platform/JpegCodec.h"
#include "platform/MetafileCodec.h"
#include "platform/PictureErrors.h"

#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No picture the decoders accept comes near this; a bigger file is refused
// before it is read into memory.
constexpr std::uint64_t kMaxPictureFileSize = 256u << 20;

// Changes A to Z only, whatever the locale, so the bytes of UTF-8 letters pass through unaltered.
std::string lowerAscii(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Owns an open descriptor and closes it on every way out, exceptions included. Copying is barred
// because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { ::close(fd_); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

TPictureKind PictureKindOfFileName(const std::string &fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    const std::size_t dot = fileName.find_last_of('.');
    // A dot before the last slash belongs to a directory: "scans.v2/page" has an empty extension,
    // while "scans.v2/page.BMP" gives "BMP".
    const std::string extension =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string()
                                                                                : fileName.substr(dot + 1);
    const std::string lower = lowerAscii(extension);
    if (lower == "bmp")
        return TPictureKind::Bitmap;
    if (lower == "jpg" || lower == "jpeg")
        return TPictureKind::Jpeg;
    if (lower == "ico")
        return TPictureKind::Icon;
    if (lower == "emf" || lower == "wmf")
        return TPictureKind::Metafile;
    // Reports the extension in its original case, not the lowered copy.
    throw EInvalidGraphic(TPictureFault::UnknownExtension, extension);
}

TPicture LoadPictureFromBytes(std::span<const std::uint8_t> bytes, TPictureKind kind,
                              const TPictureLimits &limits)
{
    switch (kind) {
    case TPictureKind::Bitmap: return DecodeBmp(bytes, limits);
    case TPictureKind::Jpeg: return DecodeJpeg(bytes, limits);
    case TPictureKind::Icon: return DecodeIcon(bytes, limits);
    case TPictureKind::Metafile: return DecodeMetafile(bytes, limits);
    // None has no decoder and yields a default-constructed picture.
    case TPictureKind::None: break;
    }
    return {};
}

TPicture LoadPictureFromBytes(const QByteArray &bytes, TPictureKind kind)
{
    // The span views the array's own storage without copying it, and the default limits apply.
    return LoadPictureFromBytes(
        std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())),
        kind);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string &fileName)
{
    // Non-blocking, so that opening a FIFO cannot hang; only regular files
    // are read at all.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw EFOpenError(fileName, errno);
    // Takes ownership only after the check for a negative descriptor, so each throw below closes
    // the file.
    const FileDescriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw EFOpenError(fileName, errno);
    // A directory can be opened read-only without error, so it is refused here with the system's
    // own text for EISDIR.
    if (S_ISDIR(info.st_mode))
        throw EFOpenError(fileName, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw EFOpenError(fileName, "Not a regular file");
    // Exactly 268435456 bytes still passes; one more is refused before the buffer is allocated.
    if (std::uint64_t(info.st_size) > kMaxPictureFileSize)
        throw EInvalidGraphic(TPictureFault::FileTooLarge);

    std::vector<std::uint8_t> bytes(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // read may deliver less than asked: of 1000 bytes, a first call returning 600 leaves done
        // at 600 and the next asks for 400. An interrupted call is simply repeated.
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError();
        if (n == 0)
            break;  // the file shrank while we read it
        done += std::size_t(n);
    }
    // Cuts off the zero bytes that were never filled when the file ended early.
    bytes.resize(done);
    return bytes;
}

TPicture LoadPictureFromFile(const std::string &fileName)
{
    // Comes first so that an unknown extension throws before the file is touched.
    const TPictureKind kind = PictureKindOfFileName(fileName);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(fileName);
    return LoadPictureFromBytes(bytes, kind);
}
