/*
 * Walks a folder through one opendir handle, opened in the constructor and closed by the Next call
 * that finds no further entry, or else by the destructor.
 */
#include "platform/DirListing.h"

#include "platform/PathText.h"

#include <QFile>

#include <cerrno>

namespace {

TListingFailure &listingFailure()
{
    static TListingFailure fail;
    return fail;
}

} // namespace

TDirListing::TDirListing(const QString &folder)
{
    const QByteArray path = PathBytes(folder);
    if (path.isEmpty()) {
        error_ = ENOENT;
        return;
    }
    if (const TListingFailure &fail = listingFailure(); fail)
        error_ = fail(path);
    if (error_ == 0) {
        dir_ = ::opendir(path.constData());
        error_ = dir_ ? 0 : errno;
    }
    // Kept apart from dir_, which Next clears at the end, so Started() stays true after a finished
    // listing.
    started_ = dir_ != nullptr;
}

TDirListing::~TDirListing()
{
    if (dir_)
        ::closedir(dir_);
}

bool TDirListing::Next(QByteArray &name)
{
    if (!dir_)
        return false;
    // readdir tells its end from its failure only through errno.
    errno = 0;
    const dirent *entry = ::readdir(dir_);
    if (!entry) {
        // Saved before closedir, which may overwrite errno.
        error_ = errno;
        ::closedir(dir_);
        // Null makes later Next calls return false and keeps the destructor from closing the
        // handle twice.
        dir_ = nullptr;
        return false;
    }
    name = QByteArray(entry->d_name);
    type_ = entry->d_type;
    return true;
}

bool TDirListing::Next(QString &name)
{
    QByteArray bytes;
    if (!Next(bytes))
        return false;
    name = QFile::decodeName(bytes);
    return true;
}

void SetListingFailureForTesting(TListingFailure fail)
{
    listingFailure() = std::move(fail);
}
