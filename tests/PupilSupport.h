#pragma once

#include "platform/Bitmap.h"
#include "platform/BmpCodec.h"

#include <QDir>
#include <QFile>
#include <QString>

// Hand-made glyphs of a check by pupil whose answer is known: the shipped
// samples teach "Г" as a bar and "Д" as a slab; Аня and Пётр both write "Е"
// as a cross, so either's "Е" is read right with the other's taught; Вера
// alone writes "Ж" (a diagonal cross), which no network taught without her
// reads; the menu's single save "свой" is a slab "Д".
namespace pupil_support {

inline TBitmap blank()
{
    TBitmap glyph(32, 32);
    glyph.FillRect(0, 0, 32, 32, clWhite);
    return glyph;
}

inline TBitmap bar()
{
    TBitmap glyph = blank();
    glyph.FillRect(14, 2, 18, 30, clBlack);
    return glyph;
}

inline TBitmap slab()
{
    TBitmap glyph = blank();
    glyph.FillRect(2, 12, 30, 20, clBlack);
    return glyph;
}

inline TBitmap cross()
{
    TBitmap glyph = blank();
    glyph.FillRect(14, 2, 18, 30, clBlack);
    glyph.FillRect(2, 14, 30, 18, clBlack);
    return glyph;
}

inline TBitmap diagonals()
{
    TBitmap glyph = blank();
    for (int i = 2; i < 30; ++i) {
        glyph.FillRect(i - 1, i, i + 2, i + 1, clBlack);
        glyph.FillRect(30 - i, i, 33 - i, i + 1, clBlack);
    }
    return glyph;
}

inline bool writeGlyph(const QString &path, const TBitmap &glyph)
{
    const std::vector<std::uint8_t> bytes = EncodeBmp24(glyph);
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
           && file.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

// Writes the shipped samples into shipped and the pupils' into own.
inline bool writeClass(const QString &shipped, const QString &own)
{
    const QDir s(shipped), o(own);
    return writeGlyph(s.filePath(QStringLiteral("Г_bar.bmp")), bar())
           && writeGlyph(s.filePath(QStringLiteral("Д_slab.bmp")), slab())
           && writeGlyph(o.filePath(QStringLiteral("Г_Аня_1.bmp")), bar())
           && writeGlyph(o.filePath(QStringLiteral("Е_Аня_2.bmp")), cross())
           && writeGlyph(o.filePath(QStringLiteral("Е_Пётр_1.bmp")), cross())
           && writeGlyph(o.filePath(QStringLiteral("Ж_Вера_1.bmp")), diagonals())
           && writeGlyph(o.filePath(QStringLiteral("Д_свой_1.bmp")), slab());
}

} // namespace pupil_support
