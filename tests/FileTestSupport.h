#pragma once

// Helpers shared by the tests of files on disk: reading and writing whole
// files and glyphs, expecting an I/O error, and standing in for open(2).

#include "platform/BmpCodec.h"
#include "platform/FileIO.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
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

// bitmap as the program's own 24-bit BMP writer writes it.
inline void writeBmp(const QString &path, const TBitmap &bitmap)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp24(bitmap);
    writeBytes(path, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
}

// A 32×32 black-on-white 24-bit BMP with a filled box, through Qt's writer.
inline void writeGlyph(const QString &path, int left, int top, int right, int bottom)
{
    QImage image(32, 32, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    ASSERT_TRUE(image.save(path, "BMP"));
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
