#pragma once
// JPEG decoding through libjpeg. A file the library cannot decode, or decodes
// only with complaints (a truncated or damaged file), gives a null image; the
// program goes on.

#include <QByteArray>
#include <QImage>
#include <QString>

QImage DecodeJpeg(const QByteArray& bytes);
// A null image also when the file cannot be read.
QImage ReadJpegFile(const QString& fileName);
