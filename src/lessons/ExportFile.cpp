/*
 * Encodes images to PNG in memory and saves byte arrays to disk through a temporary file, the two
 * steps sharing no state.
 */
#include "lessons/ExportFile.h"

#include "platform/Exception.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSaveFile>

void WriteWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    // A short write counts as failure too; commit() is then never reached, so QSaveFile drops its
    // temporary file and an existing fileName keeps its old contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QCoreApplication::translate("Lessons", "Не удалось записать файл %1: %2")
                            .arg(fileName, file.errorString())
                            .toStdString());
}

QByteArray PngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
