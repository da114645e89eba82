#pragma once
// Loading picture files of many formats (through FreeImage) into images.
#include <QImage>
#include <QString>

// Largest picture we decode, in pixels; the size is read from the file's header first.
constexpr qint64 MaxPicturePixels = 200LL * 1000 * 1000;

// Loads a picture file. Only regular files are read, and a picture whose header announces more
// than MaxPicturePixels is refused before it is decoded. On failure the image is null and
// `error` (when given) says why.
QImage LoadPictureFile(const QString &path, QString *error = nullptr);

// The file-name part of a path that may use either separator (paths stored by older charts
// carry backslashes and drive letters).
QString FileNamePart(const QString &path);
