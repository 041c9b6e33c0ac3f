/*
 * Converts paths between bytes and text without losing bytes that are not UTF-8. PathText decodes
 * valid stretches together and maps each stray byte to one lone surrogate; PathBytes finds those
 * surrogates with IsKeptByte and puts the bytes back between the encoded stretches.
 */
#include "platform/PathText.h"

namespace {

// The length of the valid UTF-8 sequence at data[at], 0 when none starts
// there (a stray continuation, an overlong form, a surrogate, past U+10FFFF,
// or cut short).
int sequenceAt(const QByteArray &data, qsizetype at)
{
    // Past the end this reads as 0, which is no continuation byte, so a sequence cut short fails
    // without bounds checks of its own.
    const auto byte = [&](qsizetype i) { return i < data.size() ? quint8(data[i]) : 0; };
    const quint8 lead = byte(at);
    const auto continuation = [&](qsizetype i) { return (byte(i) & 0xC0) == 0x80; };
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(at + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const quint8 second = byte(at + 1);
        // After 0xE0 a lower second byte would be an overlong form; after 0xED a higher one would
        // encode a surrogate.
        const bool inRange = lead == 0xE0 ? second >= 0xA0 : lead == 0xED ? second < 0xA0 : true;
        return continuation(at + 1) && inRange && continuation(at + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const quint8 second = byte(at + 1);
        // The same limits for four bytes: 0xF0 bars overlong forms, 0xF4 anything past U+10FFFF.
        const bool inRange = lead == 0xF0 ? second >= 0x90 : lead == 0xF4 ? second < 0x90 : true;
        return continuation(at + 1) && inRange && continuation(at + 2) && continuation(at + 3) ? 4 : 0;
    }
    return 0;
}

} // namespace

QString PathText(const QByteArray &bytes)
{
    if (QByteArrayView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0; // where the valid UTF-8 not yet decoded starts
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (const int length = sequenceAt(bytes, at); length > 0) {
            at += length;
            continue;
        }
        // Bytes 61 FF 62 become "a", U+DCFF, "b": the pending run is decoded first to keep the
        // order.
        text += QString::fromUtf8(bytes.constData() + run, at - run);
        text += QChar(char16_t(0xDC00 + quint8(bytes[at])));
        run = ++at;
    }
    text += QString::fromUtf8(bytes.constData() + run, at - run);
    return text;
}

QByteArray PathBytes(const QString &path)
{
    QByteArray bytes;
    qsizetype run = 0; // where the text not yet encoded starts
    for (qsizetype i = 0; i < path.size(); ++i) {
        // The character before matters, as a low surrogate after a high one is half of an ordinary
        // character.
        if (!IsKeptByte(path[i], i > 0 ? path[i - 1] : QChar()))
            continue;
        bytes += QStringView(path).sliced(run, i - run).toUtf8();
        bytes += char(path[i].unicode() - 0xDC00);
        run = i + 1;
    }
    // Any kept byte sets run to at least 1, so 0 means that none was found.
    if (run == 0)
        return path.toUtf8();
    bytes += QStringView(path).sliced(run).toUtf8();
    return bytes;
}
