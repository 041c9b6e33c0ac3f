#include "platform/DirListing.h"

#include <QFile>

TDirListing::TDirListing(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    if (!path.isEmpty())
        dir_ = ::opendir(path.constData());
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
    // A read error ends the listing as its end would.
    const dirent *entry = ::readdir(dir_);
    if (!entry) {
        ::closedir(dir_);
        dir_ = nullptr;
        return false;
    }
    name = QByteArray(entry->d_name);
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
