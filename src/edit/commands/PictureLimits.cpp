#include "edit/commands/PictureLimits.h"

#include "edit/commands/EditCommands.h"

#include <FreeImage.h>
#include <QFile>
#include <QImageReader>
#include <mutex>

bool PictureSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MaxPastedImageArea && height <= MaxPastedImageArea &&
           width * height <= MaxPastedImageArea;
}

namespace {

// FreeImage reads the header alone for the formats that support it.
QSize FreeImageHeaderSize(const QString &path)
{
    static std::once_flag once;
    std::call_once(once, [] { FreeImage_Initialise(FALSE); });
    const QByteArray native = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(native.constData(), 0);
    // Some formats (Targa, Photo CD) carry no signature: their extension names them.
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(native.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif) || !FreeImage_FIFSupportsNoPixels(fif))
        return {};
    FIBITMAP *header = FreeImage_Load(fif, native.constData(), FIF_LOAD_NOPIXELS);
    if (!header)
        return {};
    const int64_t w = FreeImage_GetWidth(header), h = FreeImage_GetHeight(header);
    FreeImage_Unload(header);
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return QSize(-1, -1);
    return QSize(int(w), int(h));
}

} // namespace

QSize PictureFileHeaderSize(const QString &path)
{
    // Qt's readers know the common formats' headers; FreeImage the rest.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (reader.canRead()) {
        const QSize size = reader.size();
        if (size.isValid())
            return size;
    }
    return FreeImageHeaderSize(path);
}
