#pragma once
// Pictures inside chart data are complete BMP file images; their own headers say how long
// they are, so the records after them can be found.
#include "chart/ChartStream.h"
#include "platform/PictureFile.h"

#include <QImage>

// Largest stored picture accepted when reading, in pixels: every picture that can be loaded
// from a file (and so saved in a chart) reads back.
constexpr qint64 MaxStoredPicturePixels = MaxPicturePixels;

// A BMP file image of the picture (24 bits per pixel; transparency flattened onto white).
// An empty picture is stored as one white pixel, so the record stays self-delimiting.
QByteArray BmpFileImage(const QImage &picture);

// Reads one BMP file image at the reader's position into `picture`. A compressed picture
// (run-length encoded) can stand for far more pixels than its bytes: its decoded size is taken
// from `budget` before it is decoded, and a picture the budget cannot pay for is refused.
// Uncompressed pixels are all in the data already and cost no budget.
bool ReadBmpFileImage(TStreamReader &reader, QImage &picture, qint64 &budget);
