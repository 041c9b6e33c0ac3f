#include "platform/FileIO.h"

#include "platform/PathText.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TOpenFunction &openOverride()
{
    static TOpenFunction fn;
    return fn;
}

int openFile(const QByteArray &path, int flags, mode_t mode = 0)
{
    if (const TOpenFunction &fn = openOverride())
        return fn(path.constData(), flags, mode);
    int fd;
    do
        fd = ::open(path.constData(), flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

[[noreturn]] void raiseErrno(int err, const QByteArray &path)
{
    throw EInOutError::FromSystem(err, path);
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// Writes all of data, retrying partial writes. Returns 0, or the errno of the
// failing write, or -1 when the system accepted no more bytes without error.
int writeAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return -1;
        done += n;
    }
    return 0;
}

// Raises for a result of writeAll: -1 is a short write (101).
[[noreturn]] void raiseWriteFailure(int result, const QByteArray &target)
{
    if (result == -1)
        throw EInOutError(101);
    raiseErrno(result, target);
}

// Closes fd unless it is -1, removes the unfinished temporary file, raises.
[[noreturn]] void abandonTemporary(int fd, const QByteArray &temporary, int result, const QByteArray &target)
{
    if (fd >= 0)
        ::close(fd);
    ::unlink(temporary.constData());
    raiseWriteFailure(result, target);
}

void writeInPlace(const QByteArray &target, const QByteArray &data)
{
    const int fd = openFile(target, O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        raiseErrno(errno, target);
    const int result = writeAll(fd, data);
    if (result != 0) {
        ::close(fd);
        raiseWriteFailure(result, target);
    }
    if (::close(fd) != 0)
        raiseErrno(errno, target);
}

constexpr char TemporaryPrefix[] = ".velmikocr-";
constexpr char TemporarySuffix[] = ".tmp";

// Removes the temporary files of saves that never finished (the process was
// killed between writing and renaming): regular files of our own pattern in
// folder, left alone for an hour so that a save still under way in another
// copy of the program keeps its file.
void removeStaleTemporaries(const QByteArray &folder)
{
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return;
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(TemporaryPrefix) || !name.endsWith(TemporarySuffix))
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st;
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < hourAgo)
            ::unlink(path.constData());
    }
    ::closedir(listing);
}

// Creates a new file in folder, readable and writable by all that the umask
// allows, and returns its descriptor; the name goes to name.
int createTemporary(const QByteArray &folder, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + '/' + TemporaryPrefix + QByteArray::number(QRandomGenerator::global()->generate(), 36)
               + TemporarySuffix;
        const int fd = openFile(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

EInOutError::EInOutError(int code) : Exception(TextFor(code)), code_(code) {}

EInOutError::EInOutError(int code, const std::string &message) : Exception(message), code_(code) {}

EUnsafeReplace::EUnsafeReplace(const QByteArray &target, const QByteArray &folder)
    : EInOutError(5, "Cannot replace \"" + target.toStdString() + "\" safely: the folder \"" + folder.toStdString()
                         + "\" does not allow new files. The file is unchanged"),
      target_(target),
      folder_(folder)
{
}

EInOutError EInOutError::FromSystem(int systemError, const QByteArray &path)
{
    EInOutError error(SystemErrorCode(systemError, path));
    error.systemError_ = systemError;
    return error;
}

std::string EInOutError::TextFor(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    default: return "I/O error " + std::to_string(code);
    }
}

int SystemErrorCode(int err, const QByteArray &path)
{
    switch (err) {
    case ENOENT: {
        struct stat st;
        const bool folderThere = !path.isEmpty() && ::stat(parentOf(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        return folderThere ? 2 : 3;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case ENOMEM:
        return 8;
    case EAGAIN:
        return 21; // device not ready
    case ETXTBSY:
    case EBUSY:
        return 32; // sharing violation: the file is in use
    case ENXIO:
    case ENODEV:
        return 55; // device does not exist
    case EEXIST:
        return 80;
    case ENOSPC:
    case EDQUOT:
        return 112;
    case EINVAL:
        return 123; // a name the file system does not accept
    case EFBIG:
        return 223;
    case EIO:
        return 1117;
    default:
        return 31; // general failure
    }
}

bool FileExists(const QString &path)
{
    struct stat st;
    const QByteArray name = PathBytes(path);
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QByteArray ReadFileAtMost(const QString &path, qsizetype limit)
{
    const QByteArray name = PathBytes(path);
    // Non-blocking, so that a pipe or a terminal never stalls the window.
    const int fd = openFile(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        raiseErrno(errno, name);
    QByteArray data(limit, '\0');
    qsizetype done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, data.data() + done, size_t(limit - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            const int err = errno;
            ::close(fd);
            raiseErrno(err, name);
        }
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd); // nothing was written, so closing cannot lose anything
    data.truncate(done);
    return data;
}

QByteArray ReadFileHead(const QString &path, qsizetype size)
{
    QByteArray data = ReadFileAtMost(path, size);
    if (data.size() < size)
        throw EInOutError(100);
    return data;
}

void WriteFileReplacing(const QString &path, const QByteArray &data)
{
    QByteArray target = PathBytes(path);
    if (target.isEmpty())
        throw EInOutError(3);
    struct stat st;
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (!exists && errno != ENOENT)
        raiseErrno(errno, target);
    if (exists) {
        // The kernel's own answer to "may this file be written", without
        // changing it: a folder, a read-only file system or missing
        // permission fails here and the file stays as it is.
        const int probe = openFile(target, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        if (probe < 0)
            raiseErrno(errno, target);
        ::close(probe);
        if (!S_ISREG(st.st_mode))
            return writeInPlace(target, data);
        // Replace the file a link points to, not the link.
        if (char *real = ::realpath(target.constData(), nullptr)) {
            target = real;
            std::free(real);
        }
    }

    const QByteArray folder = parentOf(target);
    removeStaleTemporaries(folder);
    QByteArray temporary;
    const int fd = createTemporary(folder, temporary);
    if (fd < 0) {
        // A folder that takes no new files may still hold a writable file,
        // but writing it in place would leave it cut short by a full disk or
        // a kill half-way: it stays as it is.
        if (exists && (errno == EACCES || errno == EPERM || errno == EROFS))
            throw EUnsafeReplace(target, folder);
        raiseErrno(errno, target);
    }
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    if (const int result = writeAll(fd, data); result != 0)
        abandonTemporary(fd, temporary, result, target);
    if (::fsync(fd) != 0)
        abandonTemporary(fd, temporary, errno, target);
    if (::close(fd) != 0)
        abandonTemporary(-1, temporary, errno, target);
    if (::rename(temporary.constData(), target.constData()) != 0)
        abandonTemporary(-1, temporary, errno, target);
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

void SetOpenFunctionForTesting(TOpenFunction open)
{
    openOverride() = std::move(open);
}
