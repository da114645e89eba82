#pragma once
// How large a picture may be to come into the chart, by pasting or by importing a file. The
// size is judged from what the picture announces (its header) before any pixel is decoded, so
// that a small file claiming a huge picture costs nothing.
#include "platform/PictureFile.h"

#include <QSize>
#include <cstdint>

// Whether a picture of `width` x `height` pixels may be pasted or imported: both positive and
// at most MaxPastedImageArea pixels in all.
bool PictureSizeAllowed(int64_t width, int64_t height);
inline bool PictureSizeAllowed(QSize size)
{
    return PictureSizeAllowed(size.width(), size.height());
}
