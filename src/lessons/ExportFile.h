#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writes bytes to fileName, replacing the file only once it is whole; a
// failure raises the window's message, naming the file.
void WriteWholeFile(const QString &fileName, const QByteArray &bytes);

// image as the bytes of a PNG file.
QByteArray PngBytes(const QImage &image);
