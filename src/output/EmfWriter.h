#pragma once
// An enhanced-metafile (EMF) paint device: whatever draws with a QPainter on it is recorded
// as standard EMF records (pens, brushes, fonts with escapement, figures, text, pictures and
// rectangle clips) that other EMF readers can play back. One device unit is one pixel at
// 96 dpi; the header's frame is given in hundredths of a millimetre at that resolution.
#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

namespace emf {
// The record types the writer emits.
enum RecordType : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYGON = 8,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYGON16 = 91,
};
} // namespace emf

class TEmfPaintEngine;

class TEmfDevice : public QPaintDevice
{
public:
    // The metafile's size in device pixels (at least 1 x 1).
    explicit TEmfDevice(const QSize &sizePx);
    ~TEmfDevice() override;

    QPaintEngine *paintEngine() const override;
    QSize SizePx() const { return Size; }

    // The finished file, once the painter on the device has ended; empty before that.
    QByteArray Data() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize Size;
    std::unique_ptr<TEmfPaintEngine> Engine;
};

// Writes a finished metafile to `path` without leaving a half-written file; false (with the
// reason in `error`) when there is nothing to write or the file cannot be written.
bool SaveEmf(const QString &path, const QByteArray &emf, QString *error = nullptr);

// Hundredths of a millimetre for a length in pixels at 96 dpi.
int EmfHimetric(int pixels);
