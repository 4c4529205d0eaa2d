#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace trelvax {

// HEIC photos, as phones save them, read through libheif where the build found it.

// Whether this build can read HEIC photos.
bool heifSupported();
// Whether a file's first bytes are those of a HEIC/HEIF picture (an ISO "ftyp" box with one of
// its brands), whatever the file's name.
bool looksLikeHeif(const QByteArray& head);
bool isHeifFile(const QString& path);
// The picture's size as displayed (rotation applied), or an invalid size and *error.
QSize heifSize(const QString& path, QString* error);
// The picture, rotated as the camera meant it; null and *error when it cannot be read. Pictures
// above maxPixels are refused before decoding.
QImage readHeif(const QString& path, qint64 maxPixels, QString* error);

}  // namespace trelvax
