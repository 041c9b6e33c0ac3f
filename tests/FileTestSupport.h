#pragma once

// Helpers shared by the tests of files on disk: reading and writing whole
// files, expecting an I/O error, and standing in for open(2).

#include "platform/FileIO.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <utility>

// The file's bytes, or a marker no saved file holds when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline void writeBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// Runs body, expecting EInOutError with message; gives its code.
template <typename Body> int ioErrorOf(Body body, const char *message)
{
    try {
        body();
    } catch (const EInOutError &e) {
        EXPECT_STREQ(e.what(), message);
        return e.ErrorCode();
    }
    ADD_FAILURE() << "no EInOutError, expected " << message;
    return 0;
}

// Stands in for open(2) while alive.
class OpenReplaced {
public:
    explicit OpenReplaced(TOpenFunction fn) { SetOpenFunctionForTesting(std::move(fn)); }
    ~OpenReplaced() { SetOpenFunctionForTesting({}); }
    OpenReplaced(const OpenReplaced &) = delete;
    OpenReplaced &operator=(const OpenReplaced &) = delete;
};
