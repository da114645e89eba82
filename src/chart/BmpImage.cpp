/*
 * Writes pictures as BMP file images and reads them back out of chart data. Reading checks the
 * headers against the bytes left and works out the image's full length. It then hands exactly
 * those bytes to Qt's BMP reader and moves the stream past them, so the next record starts where
 * the image ends.
 */
#include "chart/BmpImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <cstring>

QByteArray BmpFileImage(const QImage &picture)
{
    // Painting onto an opaque RGB32 image filled with white flattens transparency; a null picture
    // becomes a single white pixel.
    QImage flat(picture.isNull() ? QSize(1, 1) : picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    if (!picture.isNull()) {
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    flat.save(&buffer, "BMP");
    return bytes;
}

namespace {

// Copying through memcpy reads a field at any alignment within the data.
template <typename T> T Get(const char *p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

} // namespace

bool ReadBmpFileImage(TStreamReader &reader, QImage &picture, qint64 &budget)
{
    const qsizetype start = reader.Pos;
    const qsizetype remaining = reader.Remaining();
    // The 14-byte file header plus the smallest, 12-byte, info header must be present.
    if (remaining < 14 + 12)
        return reader.Fail();
    const char *p = reader.Data.constData() + start;
    if (p[0] != 'B' || p[1] != 'M')
        return reader.Fail();
    const uint32_t offBits = Get<uint32_t>(p + 10);
    const uint32_t infoSize = Get<uint32_t>(p + 14);
    if (infoSize < 12 || infoSize > 1024 || 14 + qsizetype(infoSize) > remaining)
        return reader.Fail();

    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = 0, sizeImage = 0, clrUsed = 0;
    qsizetype entrySize = 4;
    // The 12-byte header has 16-bit sizes and 3-byte palette entries.
    if (infoSize == 12) {
        width = Get<uint16_t>(p + 18);
        height = Get<int16_t>(p + 20);
        bitCount = Get<uint16_t>(p + 24);
        entrySize = 3;
    } else {
        if (infoSize < 40)
            return reader.Fail();
        width = Get<int32_t>(p + 18);
        height = Get<int32_t>(p + 22);
        bitCount = Get<uint16_t>(p + 28);
        compression = Get<uint32_t>(p + 30);
        sizeImage = Get<uint32_t>(p + 34);
        clrUsed = Get<uint32_t>(p + 46);
    }
    // A negative height marks top-down rows; only its size counts here.
    if (height < 0)
        height = -height;
    if (width <= 0 || height <= 0 || width * height > MaxStoredPicturePixels || bitCount == 0 ||
        bitCount > 32)
        return reader.Fail();

    qsizetype table = 0;
    // For example, 4 bits with clrUsed 0 gives 16 entries of 4 bytes, 64 bytes; an 8-bit picture
    // with the 12-byte header gives 256 entries of 3 bytes, 768.
    if (bitCount <= 8)
        table = qsizetype(clrUsed ? std::min<uint32_t>(clrUsed, 256) : (1u << bitCount)) * entrySize;
    else if (clrUsed && clrUsed <= 256)
        table = qsizetype(clrUsed) * entrySize;
    if (infoSize == 40 && (compression == 3 || compression == 6))
        table += compression == 3 ? 12 : 16; // colour masks after a plain info header

    // Rows pad to four bytes: width 10 at 24 bits gives (240 + 31) / 32 = 8 words, 32 bytes.
    const qsizetype stride = qsizetype(((width * bitCount + 31) / 32) * 4);
    const qsizetype pixels = sizeImage ? qsizetype(sizeImage) : stride * qsizetype(height);
    qsizetype dataStart = 14 + qsizetype(infoSize) + table;
    // The header's pixel offset is taken only when it lies past the computed start and inside the
    // data.
    if (offBits > dataStart && qsizetype(offBits) <= remaining)
        dataStart = offBits;
    const qsizetype total = dataStart + pixels;
    if (pixels <= 0 || total > remaining)
        return reader.Fail();

    // Uncompressed pixels are all present in the data and within the picture limit, so the
    // image reader's own allocation limit (256 MB by default) must not refuse a picture that
    // the program could insert and save. Compressed ones keep that limit.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    const bool present = uncompressed && stride * qsizetype(height) <= pixels;
    if (!uncompressed) {
        // The image the decoder makes: one byte a pixel for palette pictures, four otherwise,
        // rows padded to four bytes.
        const qint64 decoded = ((width * (bitCount <= 8 ? 1 : 4) + 3) / 4) * 4 * height;
        if (decoded > budget)
            return reader.Fail();
        budget -= decoded;
    }
    const QByteArray bytes = QByteArray::fromRawData(p, total);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader decoder(&buffer, "BMP");
    const int limit = QImageReader::allocationLimit();
    // The limit is global to the reader, so it is put back straight after the read.
    if (present)
        QImageReader::setAllocationLimit(0);
    QImage image = decoder.read();
    QImageReader::setAllocationLimit(limit);
    if (image.isNull())
        return reader.Fail();
    picture = image;
    return reader.Skip(total);
}
