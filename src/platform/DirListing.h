#pragma once

#include <QByteArray>
#include <QString>

#include <dirent.h>
#include <functional>

// One listing of a folder, entry by entry as the system returns them: every
// kind of entry ("." and "..", hidden files, folders, links, devices), in the
// system's own order, never sorted. The folder is read lazily, so a listing
// kept across other work sees the folder as the system shows it then.
class TDirListing {
public:
    // Starts listing folder; Started() tells whether the system allowed it.
    explicit TDirListing(const QString &folder);
    ~TDirListing();
    TDirListing(const TDirListing &) = delete;
    TDirListing &operator=(const TDirListing &) = delete;

    bool Started() const { return started_; }
    // The errno of the failure that kept the listing from starting or ended
    // it early; 0 while every entry was given and after a complete listing.
    int Error() const { return error_; }
    // The next entry's name into name; false when the listing is over.
    bool Next(QString &name);
    // The same, the name as the bytes the system gives (which need not be
    // valid in the locale's encoding).
    bool Next(QByteArray &name);
    // The kind of the entry Next gave last as the system lists it (DT_DIR,
    // DT_REG, DT_LNK, ...), DT_UNKNOWN where the file system does not say.
    unsigned char Type() const { return type_; }

private:
    DIR *dir_ = nullptr;
    unsigned char type_ = DT_UNKNOWN;
    bool started_ = false;
    int error_ = 0;
};

// Lets tests make listings fail: for a folder (its path's bytes) for which
// fail gives an errno other than 0, the listing does not start and Error()
// is that errno. An empty function lists every folder again.
using TListingFailure = std::function<int(const QByteArray &folder)>;
void SetListingFailureForTesting(TListingFailure fail);
