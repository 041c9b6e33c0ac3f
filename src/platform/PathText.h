#pragma once

#include <QByteArray>
#include <QString>

// A path's bytes as text that keeps every one of them: UTF-8 decoded, and each
// byte that is no part of UTF-8 as U+DC80..U+DCFF, a lone low surrogate that no
// decoded text holds. Text of valid UTF-8 is QFile::decodeName's.
QString PathText(const QByteArray &bytes);

// The bytes of a path given as text: UTF-8, with each lone U+DC80..U+DCFF as
// the byte PathText kept in it, so that PathBytes(PathText(b)) == b for any b.
// Text without those is QFile::encodeName's bytes.
QByteArray PathBytes(const QString &path);

// True when c stands for a byte that is no UTF-8 (PathText), given the
// character before it (none: u'\0').
inline bool IsKeptByte(QChar c, QChar before)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF && !before.isHighSurrogate();
}
