/*
 * Writes a drawn glyph to disk as a numbered BMP sample, and cleans the author names that go into
 * its file name. Saving checks the author, the answer and the glyph before it touches the disk, so
 * a refused sample leaves no folder or file behind. Refusals leave as an Exception whose
 * translated text starts with the same words.
 */
#include "teaching/OwnSamples.h"

#include "glyph/Glyph.h"
#include "letters/Alphabet.h"
#include "network/PixelNet.h"
#include "platform/BmpCodec.h"
#include "platform/Exception.h"
#include "platform/FileIO.h"
#include "platform/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

[[noreturn]] void refuse(const char *why)
{
    throw Exception(QCoreApplication::translate("OwnSamples", "Образец не сохранён: %1")
                        .arg(QCoreApplication::translate("OwnSamples", why))
                        .toStdString());
}

// Takes a reason already translated and filled in, where refuse looks its literal up in the
// translations itself.
[[noreturn]] void refuseWith(const QString &why)
{
    throw Exception(QCoreApplication::translate("OwnSamples", "Образец не сохранён: %1").arg(why).toStdString());
}

// Why folder cannot be made or written to, naming the place that stops it:
// the nearest part of its path that is there tells.
[[noreturn]] void refuseFolder(const QString &folder)
{
    QFileInfo at(QDir::cleanPath(QDir(folder).absolutePath()));
    // Climbs to the nearest existing ancestor: for "/a/b/c" with only "/a" there, it stops at
    // "/a". The root check ends the climb even if nothing exists.
    while (!at.exists() && !at.isRoot())
        at = QFileInfo(at.absolutePath());
    if (at.exists() && !at.isDir())
        refuseWith(QCoreApplication::translate("OwnSamples", "папку «%1» не создать: «%2» — файл, а не папка.")
                       .arg(folder, at.filePath()));
    refuseWith(QCoreApplication::translate("OwnSamples", "папку «%1» не создать: нет права писать в «%2».")
                   .arg(folder, at.filePath()));
}

} // namespace

void CheckOwnSampleGlyph(const TBitmap &glyph)
{
    if (glyph.Width() != 32 || glyph.Height() != 32)
        refuse(QT_TRANSLATE_NOOP("OwnSamples", "нужен рисунок 32×32 точки."));
    if (!HasInk(glyph))
        refuse(QT_TRANSLATE_NOOP("OwnSamples", "рисунок пуст."));
}

QString SaveOwnSample(const TBitmap &glyph, const QString &answerText, const QString &folder, const QString &who)
{
    // Cleaning leaves a clean name as it is, so any difference means who was not clean: "a--b"
    // would come back as "a-b".
    if (who.isEmpty() || CleanSampleAuthor(who) != who)
        refuse(QT_TRANSLATE_NOOP("OwnSamples", "имя автора может содержать только буквы, цифры и дефисы."));
    if (answerText.isEmpty())
        refuse(QT_TRANSLATE_NOOP("OwnSamples", "не задан правильный ответ."));
    const int letterClass = ClassOfText(answerText);
    if (letterClass == 0)
        refuse(QT_TRANSLATE_NOOP("OwnSamples", "правильный ответ должен начинаться с русской буквы."));
    CheckOwnSampleGlyph(glyph);

    if (!QDir().mkpath(folder))
        refuseFolder(folder);
    const std::vector<std::uint8_t> bmp = EncodeBmp24(glyph);
    const QByteArray data(reinterpret_cast<const char *>(bmp.data()), qsizetype(bmp.size()));
    const QString stem = QDir(folder).filePath(LetterText(letterClass) + u'_' + who + u'_');
    // Gaps are filled: with numbers 1 and 3 taken, the sample gets 2.
    for (int number = 1;; ++number) {
        const QString path = stem + QString::number(number) + QStringLiteral(".bmp");
        QFile file(path);
        // NewOnly fails rather than open a file that is there, even one made
        // between our look and our write.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Only a taken name moves on to the next number; any other failure would recur for
            // each number and the loop would not end.
            if (file.exists())
                continue;
            refuseWith(QCoreApplication::translate("OwnSamples", "файл «%1» не создать: %2.").arg(path, file.errorString()));
        }
        // Flushing brings out a write error while the file can still be removed. The error text is
        // taken first, because remove resets it.
        if (file.write(data) != data.size() || !file.flush()) {
            const QString why = file.errorString();
            file.remove();
            refuseWith(QCoreApplication::translate("OwnSamples", "файл «%1» не записать: %2.").arg(path, why));
        }
        return path;
    }
}

QString CleanSampleAuthor(const QString &typed)
{
    constexpr int Longest = 32;
    QString clean;
    bool gap = false;
    for (const QChar c : typed) {
        if (!c.isLetterOrNumber() || c.isSurrogate()) {
            // A mark only notes a gap; the dash waits for the next kept character, so "-Маша К."
            // gives "Маша-К".
            gap = true;
            continue;
        }
        // A dash only with room for a character after it; nothing cut short.
        const int needed = gap && !clean.isEmpty() ? 2 : 1;
        // With 31 characters and a gap pending, 31 + 2 exceeds 32, so the name ends there without
        // a dash.
        if (clean.size() + needed > Longest)
            break;
        if (needed == 2)
            clean += u'-';
        clean += c;
        gap = false;
    }
    return clean;
}

QString OwnSamplesTaughtText(int count)
{
    return CountText(count, QCoreApplication::translate("OwnSamples", "свой образец"),
                     QCoreApplication::translate("OwnSamples", "своих образца"),
                     QCoreApplication::translate("OwnSamples", "своих образцов"));
}
