#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <sys/types.h>

// A failed file operation. The code is the classic error code (2 file not
// found, 3 path not found, 4 too many open files, 5 access denied, 32 sharing
// violation, 112 disk full, ...), or 100 for a read past the end and 101 for
// a short write.
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    // The failure of a system call that set errno to systemError.
    static EInOutError FromSystem(int systemError, const QByteArray &path);
    int ErrorCode() const { return code_; }
    // The errno behind the failure; 0 when no system call failed (a read
    // past the end, a short write).
    int SystemError() const { return systemError_; }
    // The message shown for code: "File not found", ..., "I/O error 112".
    static std::string TextFor(int code);

protected:
    // The same failure told in a message of its own.
    EInOutError(int code, const std::string &message);

private:
    int code_;
    int systemError_ = 0;
};

// A file that may be written in a folder that takes no new file: replacing
// it as one step is impossible, so it is left as it is (code 5).
class EUnsafeReplace : public EInOutError {
public:
    EUnsafeReplace(const QByteArray &target, const QByteArray &folder);
    // The file's path and its folder's, as bytes.
    const QByteArray &Target() const { return target_; }
    const QByteArray &Folder() const { return folder_; }

private:
    QByteArray target_;
    QByteArray folder_;
};

// The classic error code for errno value err, met while working on path
// (a missing folder on the path is told from a missing file).
int SystemErrorCode(int err, const QByteArray &path);

// True when path names an existing entry that is not a folder.
bool FileExists(const QString &path);

// The file's bytes from the start, at most limit of them: all of a shorter
// file. Opened for reading only; a failure raises EInOutError with its code.
QByteArray ReadFileAtMost(const QString &path, qsizetype limit);

// The first size bytes of the file, opened for reading only. A shorter file
// raises EInOutError 100; any other failure raises with its code.
QByteArray ReadFileHead(const QString &path, qsizetype size);

// Replaces the file's content by data as one step: the data goes to a new file
// in the same folder, flushed to disk, which is then renamed over path, so a
// failure at any point leaves an existing file as it was. A target that may
// not be written (a folder, no permission), or a file in a folder that takes
// no new file, fails with EInOutError 5 before anything is written. Targets
// that are not regular files (devices) are written in place, as no rename can
// replace them. Temporary files that earlier saves into the folder left
// behind more than an hour ago are removed.
void WriteFileReplacing(const QString &path, const QByteArray &data);

// Lets tests stand in for the system's open(2) in the two calls above; an
// empty function restores the system's.
using TOpenFunction = std::function<int(const char *path, int flags, mode_t mode)>;
void SetOpenFunctionForTesting(TOpenFunction open);
