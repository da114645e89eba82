#pragma once
// Loading picture files of many formats (through FreeImage) into images.
#include <QImage>
#include <QSize>
#include <QString>

// Largest picture we decode, in pixels; the size is read from the file's header first.
constexpr qint64 MaxPicturePixels = 200LL * 1000 * 1000;

// Loads a picture file. Only regular files are read, and a picture whose header announces more
// than MaxPicturePixels is refused before it is decoded. On failure the image is null and
// `error` (when given) says why.
QImage LoadPictureFile(const QString &path, QString *error = nullptr);

// The size a picture file announces in its header, read without decoding the pixels; an
// invalid size when the file does not say (or is no picture we know).
QSize PictureFileHeaderSize(const QString &path);

// Whether a picture of `size` may be opened by path from a chart: both sides positive and at
// most MaxPicturePixels in all.
bool PictureWithinDecodeLimit(QSize size);

// The file-name part of a path that may use either separator (paths stored by older charts
// carry backslashes and drive letters).
QString FileNamePart(const QString &path);
