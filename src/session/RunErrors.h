#pragma once

#include "platform/Exception.h"

#include <QString>
#include <QStringList>

#include <exception>

// A pass of a whole-glyph or deep run found no sample in its folders (gone,
// or emptied): it teaches nothing and is not counted.
class ENoSamplesFound : public Exception {
public:
    ENoSamplesFound(int pass, const QStringList &folders, std::string message)
        : Exception(std::move(message)), pass_(pass), folders_(folders)
    {
    }
    int Pass() const { return pass_; }
    const QStringList &Folders() const { return folders_; }

private:
    int pass_;
    QStringList folders_;
};

// A sample a whole-glyph or deep run could not read as a picture: its path,
// and the failure of the picture loader, whose kind the message no longer
// shows.
class ESampleUnreadable : public Exception {
public:
    ESampleUnreadable(const QString &path, std::exception_ptr cause, std::string message)
        : Exception(std::move(message)), path_(path), cause_(std::move(cause))
    {
    }
    const QString &Path() const { return path_; }
    const std::exception_ptr &Cause() const { return cause_; }

private:
    QString path_;
    std::exception_ptr cause_;
};
