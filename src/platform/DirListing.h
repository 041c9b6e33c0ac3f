#pragma once

#include <QString>

#include <dirent.h>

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
    // The next entry's name into name; false when the listing is over.
    bool Next(QString &name);
    // The same, the name as the bytes the system gives (which need not be
    // valid in the locale's encoding).
    bool Next(QByteArray &name);

private:
    DIR *dir_ = nullptr;
    bool started_ = false;
};
