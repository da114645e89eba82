/*
 * Finds a picture's size and decodes the picture into a QImage, refusing oversized pictures before
 * their pixels are decoded. Size questions go first to Qt's image readers and then to FreeImage in
 * no-pixel mode; loading always goes through FreeImage, which is initialised once per process. The
 * pixel limit is checked from the header when the format can give one, and again after decoding. A
 * file-size bound stands in for formats that cannot give a header size. Every FreeImage bitmap
 * lives in a TBitmapHolder, so each early return releases it.
 */
#include "platform/PictureFile.h"

#include <FreeImage.h>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <mutex>

namespace {

void InitialiseFreeImage()
{
    static std::once_flag once;
    // call_once makes the initialisation run once even when pictures are loaded on several threads
    // at the same time.
    std::call_once(once, [] { FreeImage_Initialise(FALSE); });
}

// Unloads its bitmap when it leaves scope, so every early return in LoadPictureFile frees what was
// loaded.
struct TBitmapHolder
{
    FIBITMAP *Bitmap = nullptr;
    ~TBitmapHolder()
    {
        if (Bitmap)
            FreeImage_Unload(Bitmap);
    }
};

bool Fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// FreeImage reads the header alone for the formats that support it.
QSize FreeImageHeaderSize(const QString &path)
{
    InitialiseFreeImage();
    const QByteArray native = QFile::encodeName(path);
    // Contents first, then the file name: the same order LoadPictureFile uses.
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
    // Sizes too big for int give the same invalid size as an unknown format.
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX)
        return QSize(-1, -1);
    return QSize(int(w), int(h));
}

} // namespace

QSize PictureFileHeaderSize(const QString &path)
{
    // Qt's readers know the common formats' headers; FreeImage the rest.
    QImageReader reader(path);
    // The format comes from the bytes, not the extension, so a misnamed file is still recognised.
    reader.setDecideFormatFromContent(true);
    if (reader.canRead()) {
        const QSize size = reader.size();
        // A reader that knows the format but cannot tell its size gives an invalid size, and
        // FreeImage is asked instead.
        if (size.isValid())
            return size;
    }
    return FreeImageHeaderSize(path);
}

bool PictureWithinDecodeLimit(QSize size)
{
    // The product is taken in 64 bits: 50000 by 50000 is 2.5e9, which would overflow int; here it
    // is simply compared and refused.
    return size.width() > 0 && size.height() > 0 && qint64(size.width()) * size.height() <= MaxPicturePixels;
}

QString FileNamePart(const QString &path)
{
    // lastIndexOf gives -1 when there is no separator, so the whole path comes back;
    // "C:\Charts\a.jpg" gives "a.jpg".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QImage LoadPictureFile(const QString &path, QString *error)
{
    InitialiseFreeImage();
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        Fail(error, QStringLiteral("not a picture file: %1").arg(path));
        return {};
    }
    const QByteArray native = QFile::encodeName(path);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(native.constData(), 0);
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(native.constData());
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) {
        Fail(error, QStringLiteral("unknown picture format: %1").arg(path));
        return {};
    }
    // Read the size from the header before any pixel is decoded.
    if (FreeImage_FIFSupportsNoPixels(fif)) {
        TBitmapHolder header;
        header.Bitmap = FreeImage_Load(fif, native.constData(), FIF_LOAD_NOPIXELS);
        if (!header.Bitmap) {
            Fail(error, QStringLiteral("cannot read picture: %1").arg(path));
            return {};
        }
        const qint64 pixels = qint64(FreeImage_GetWidth(header.Bitmap)) * FreeImage_GetHeight(header.Bitmap);
        if (pixels <= 0 || pixels > MaxPicturePixels) {
            Fail(error, QStringLiteral("picture too large: %1").arg(path));
            return {};
        }
    } else if (info.size() > 512LL * 1024 * 1024) {
        Fail(error, QStringLiteral("picture too large: %1").arg(path));
        return {};
    }
    TBitmapHolder loaded;
    loaded.Bitmap = FreeImage_Load(fif, native.constData(), 0);
    if (!loaded.Bitmap) {
        Fail(error, QStringLiteral("cannot read picture: %1").arg(path));
        return {};
    }
    // Checked again on the decoded bitmap, which is the size the conversion and copy below work
    // with. For formats without a header read, this is the only pixel check.
    const qint64 pixels = qint64(FreeImage_GetWidth(loaded.Bitmap)) * FreeImage_GetHeight(loaded.Bitmap);
    if (pixels <= 0 || pixels > MaxPicturePixels) {
        Fail(error, QStringLiteral("picture too large: %1").arg(path));
        return {};
    }
    TBitmapHolder rgba;
    // The conversion makes a new bitmap; both it and the decoded one are freed by their holders.
    rgba.Bitmap = FreeImage_ConvertTo32Bits(loaded.Bitmap);
    if (!rgba.Bitmap) {
        Fail(error, QStringLiteral("cannot convert picture: %1").arg(path));
        return {};
    }
    const int w = int(FreeImage_GetWidth(rgba.Bitmap));
    const int h = int(FreeImage_GetHeight(rgba.Bitmap));
    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) {
        Fail(error, QStringLiteral("out of memory for picture: %1").arg(path));
        return {};
    }
    // FreeImage keeps rows bottom-up, as BGRA on little-endian machines: the layout of ARGB32.
    for (int y = 0; y < h; ++y) {
        // Image row y takes FreeImage's row h-1-y, turning the picture right side up. Each copy is
        // w*4 bytes, the 32-bit row without any padding.
        const BYTE *src = FreeImage_GetScanLine(rgba.Bitmap, h - 1 - y);
        memcpy(image.scanLine(y), src, size_t(w) * 4);
    }
    return image;
}
