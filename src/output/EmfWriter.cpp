/*
 * Turns QPainter drawing into an Enhanced Metafile byte stream. TEmfDevice is the QPaintDevice a
 * QPainter opens; it hands out a TEmfPaintEngine, whose draw calls turn shapes, polygons, text
 * runs and pictures into GDI records, built by TRecord and appended to a body. Pens, brushes and
 * fonts become GDI objects that are created only when the wanted one changes, and handles are
 * reused after deletion; caches of text colour, fill mode and background mode keep records from
 * repeating. A clip is kept as a saved context with a rectangle intersected into it. When painting
 * ends, the header, which needs the body's size, record count and handle count, is put in front,
 * and only then do Data() and SaveEmf have bytes to give.
 */
#include "output/EmfWriter.h"

#include "platform/AtomicFile.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cmath>
#include <climits>
#include <limits>
#include <optional>
#include <vector>

using namespace emf;

namespace {

// Pixels per inch of the device, used for every conversion to millimetres, micrometres and
// HIMETRIC units.
constexpr double kDpi = 96.0;

enum : uint32_t { PS_SOLID = 0, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL };
enum : uint32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum : uint32_t { HS_HORIZONTAL = 0, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS };
constexpr uint32_t TRANSPARENT_MODE = 1;
// Stock objects need no handle; the null pen and brush come and go with every fill and outline.
constexpr uint32_t NULL_BRUSH = 0x80000005, NULL_PEN = 0x80000008;
constexpr uint32_t TA_BASELINE = 24;
constexpr uint32_t ALTERNATE = 1, WINDING = 2;

// Packs a colour as a GDI COLORREF, with red in the low byte, green next and blue above. Alpha is
// dropped, so a half-transparent colour is written opaque.
uint32_t ColorRef(const QColor &c)
{
    const QRgb rgb = c.rgb();
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}

// One record being built: little-endian fields, padded to four bytes when finished.
class TRecord
{
public:
    // The type comes first, then a zero placeholder for the record size; Finish writes the real
    // size into that placeholder at byte offset 4.
    explicit TRecord(uint32_t type) { U32(type).U32(0); }
    TRecord &U32(uint32_t v) { return Raw(qToLittleEndian(v)); }
    TRecord &I32(int32_t v) { return Raw(qToLittleEndian(v)); }
    TRecord &U16(uint16_t v) { return Raw(qToLittleEndian(v)); }
    TRecord &I16(int16_t v) { return Raw(qToLittleEndian(v)); }
    TRecord &U8(uint8_t v) { return Raw(v); }
    TRecord &F32(float v) { return Raw(qToLittleEndian(v)); }
    TRecord &Rect(const QRect &r) { return I32(r.left()).I32(r.top()).I32(r.right()).I32(r.bottom()); }
    TRecord &Bytes(const QByteArray &b) { Data += b; return *this; }
    TRecord &Pad()
    {
        while (Data.size() % 4)
            Data.append('\0');
        return *this;
    }
    int Size() const { return int(Data.size()); }
    // The size written counts the padding, so a record of 22 bytes becomes 24 bytes and says 24.
    // Any record passes through this once, when Emit appends it to the body.
    QByteArray Finish()
    {
        Pad();
        qToLittleEndian<uint32_t>(uint32_t(Data.size()), Data.data() + 4);
        return Data;
    }

private:
    template <typename T> TRecord &Raw(T v)
    {
        Data.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }
    QByteArray Data;
};

// A GDI box (left, top, right, bottom as the record fields) kept in a QRect's edges.
QRect Box(int l, int t, int r, int b)
{
    // QPoint(r, b) makes r and b the QRect's right() and bottom(), so Rect() writes the same four
    // numbers back. Box(0, 0, -1, -1) is the empty box used where no bounds are given.
    return QRect(QPoint(l, t), QPoint(r, b));
}

int Px(double v)
{
    // Points at pixel centres (x + 0.5) name pixel x, as the chart's half-pixel paths intend.
    return int(std::floor(v + 1e-6));
}

QPoint PxPoint(const QPointF &p)
{
    return QPoint(Px(p.x()), Px(p.y()));
}

bool IsAxisAligned(const QTransform &t)
{
    // Only translation and scaling keep a rectangle or ellipse the same figure after mapping;
    // rotation or shear would need a polygon instead.
    return t.type() <= QTransform::TxScale;
}

// A figure a path was built as, when it is one that has its own record.
enum class TShape { None, Rect, Ellipse, RoundRect };

// Paths match when they have the same element types in the same order and every coordinate lies
// within 0.001 of its partner.
bool SamePath(const QPainterPath &a, const QPainterPath &b)
{
    if (a.elementCount() != b.elementCount())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        const auto &ea = a.elementAt(i), &eb = b.elementAt(i);
        if (ea.type != eb.type || std::abs(ea.x - eb.x) > 1e-3 || std::abs(ea.y - eb.y) > 1e-3)
            return false;
    }
    return true;
}

// Recognises the rectangles, ellipses and rounded rectangles that QPainterPath's add*
// functions build, by rebuilding the candidate and comparing; corner is the rounding's
// full ellipse size for a rounded rectangle.
TShape ShapeOf(const QPainterPath &path, QSizeF *corner)
{
    // An empty or zero-area path is never treated as a figure, so it falls through to polygon
    // output.
    const QRectF r = path.boundingRect();
    if (path.isEmpty() || r.width() <= 0 || r.height() <= 0)
        return TShape::None;
    QPainterPath rect;
    rect.addRect(r);
    if (SamePath(path, rect))
        return TShape::Rect;
    QPainterPath ellipse;
    ellipse.addEllipse(r);
    if (SamePath(path, ellipse))
        return TShape::Ellipse;
    // A rounded rectangle starts on its left edge, one vertical radius below the top, and
    // its first corner ends on the top edge, one horizontal radius right of the left.
    const auto first = path.elementAt(0);
    // Example: a rectangle from (0,0) sized 100 by 50 with radii 10 and 5 starts at (0,5), so ry
    // is 5. Its first element on the top edge is then at x 10, so rx is 10 and the corner size is
    // 20 by 10.
    const double ry = first.y - r.top();
    if (first.type != QPainterPath::MoveToElement || ry <= 0)
        return TShape::None;
    // Only the first seven elements after the move are searched for the top-edge point. Every
    // candidate radius is checked by rebuilding the whole path, so a point that happens to lie on
    // the top edge cannot give a false match.
    for (int i = 1; i < path.elementCount() && i < 8; ++i) {
        const auto e = path.elementAt(i);
        const double rx = e.x - r.left();
        if (std::abs(e.y - r.top()) > 1e-6 || rx <= 0)
            continue;
        QPainterPath rounded;
        rounded.addRoundedRect(r, rx, ry);
        if (SamePath(path, rounded)) {
            *corner = QSizeF(2 * rx, 2 * ry);
            return TShape::RoundRect;
        }
    }
    return TShape::None;
}

// The fields as they would be written to the create record; an equal key means the existing object
// can be reused.
struct TPenKey {
    uint32_t Style;
    int Width;
    uint32_t Colour;
    bool operator==(const TPenKey &) const = default;
};

struct TBrushKey {
    uint32_t Style;
    uint32_t Colour;
    uint32_t Hatch;
    bool operator==(const TBrushKey &) const = default;
};

struct TFontKey {
    int Height;
    int Escapement;
    int Weight;
    bool Italic, Underline, StrikeOut;
    QString Face;
    bool operator==(const TFontKey &) const = default;
};

// Qt pen styles map to GDI pen styles, and any style not listed, solid included, is written solid.
uint32_t PenStyleOf(const QPen &pen)
{
    switch (pen.style()) {
    case Qt::NoPen:
        return PS_NULL;
    case Qt::DashLine:
        return PS_DASH;
    case Qt::DotLine:
        return PS_DOT;
    case Qt::DashDotLine:
        return PS_DASHDOT;
    case Qt::DashDotDotLine:
        return PS_DASHDOTDOT;
    case Qt::CustomDashLine: {
        // The chart's one-pixel styled pens carry the system's dash lengths as a pattern.
        const auto pattern = pen.dashPattern();
        // Custom dash patterns are classed only by their length: six or more entries give
        // dash-dot-dot, four or five give dash-dot, and one to three give dot when the first dash
        // is at most 3 units long and dash otherwise.
        if (pattern.size() >= 6)
            return PS_DASHDOTDOT;
        if (pattern.size() >= 4)
            return PS_DASHDOT;
        return !pattern.isEmpty() && pattern[0] <= 3 ? PS_DOT : PS_DASH;
    }
    default:
        return PS_SOLID;
    }
}

// Only Qt's six line-pattern brushes have a GDI hatch; any other style, gradients included,
// returns none and is written as a solid brush in the brush colour.
std::optional<uint32_t> HatchOf(Qt::BrushStyle style)
{
    switch (style) {
    case Qt::HorPattern:
        return HS_HORIZONTAL;
    case Qt::VerPattern:
        return HS_VERTICAL;
    case Qt::FDiagPattern:
        return HS_FDIAGONAL;
    case Qt::BDiagPattern:
        return HS_BDIAGONAL;
    case Qt::CrossPattern:
        return HS_CROSS;
    case Qt::DiagCrossPattern:
        return HS_DIAGCROSS;
    default:
        return std::nullopt;
    }
}

// The square root of the determinant is the mean linear scale. A uniform scale by 2 gives
// determinant 4 and scale 2, and a scale of 2 by 0.5 gives 1.
double ScaleOf(const QTransform &t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// Decides between 16-bit and 32-bit point records; a single coordinate outside the int16 range
// moves the whole record to 32 bits.
bool Fits16(const std::vector<QPoint> &points)
{
    for (const QPoint &p : points)
        if (p.x() < std::numeric_limits<int16_t>::min() || p.x() > std::numeric_limits<int16_t>::max()
            || p.y() < std::numeric_limits<int16_t>::min() || p.y() > std::numeric_limits<int16_t>::max())
            return false;
    return true;
}

// Inclusive bounds, matching the bounds field of the poly records. An empty list gives the empty
// box.
QRect BoundsOf(const std::vector<QPoint> &points)
{
    if (points.empty())
        return Box(0, 0, -1, -1);
    int l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (const QPoint &p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    return Box(l, t, r, b);
}

} // namespace

class TEmfPaintEngine : public QPaintEngine
{
public:
    explicit TEmfPaintEngine(const QSize &size)
        : QPaintEngine(AllFeatures), Size(size)
    {
    }

    Type type() const override { return QPaintEngine::User; }
    QByteArray Data() const { return Finished; }

    // Resets every counter, cache and object slot, so one engine can paint several times. Handle
    // numbering starts at 1 because index 0 of the handle table is not handed out.
    bool begin(QPaintDevice *) override
    {
        Body.clear();
        Finished.clear();
        Records = 0;
        HandleCount = 1;
        FreeHandles.clear();
        Pen = {};
        Brush = {};
        Font = {};
        Deferred.clear();
        ClipSaved = false;
        ResetDcCaches();
        setActive(true);
        return true;
    }

    bool end() override
    {
        RemoveClip();
        // The end-of-file record holds no palette entries, a palette offset of 16 (just past its
        // own fields) and its own size of 20: an 8-byte record header plus three 4-byte fields.
        Emit(TRecord(EMR_EOF).U32(0).U32(16).U32(20));
        // The header is built last because it holds the body's byte count and the number of
        // records.
        Finished = Header() + Body;
        setActive(false);
        return true;
    }

    // Only clip and transform changes are acted on here; pen, brush and font are read from the
    // painter at each draw call.
    void updateState(const QPaintEngineState &state) override
    {
        const auto dirty = state.state();
        if (dirty & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled | DirtyTransform))
            UpdateClip();
    }

    // Rectangles and ellipses go through drawPath, so they share its figure detection and pen and
    // brush handling.
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
    }

    void drawEllipse(const QRectF &r) override
    {
        QPainterPath path;
        path.addEllipse(r);
        drawPath(path);
    }

    void drawLines(const QLineF *lines, int count) override
    {
        const QPen pen = painter()->pen();
        if (pen.style() == Qt::NoPen)
            return;
        // Each line becomes its own two-point polyline, drawn with the null brush.
        for (int i = 0; i < count; ++i)
            EmitPoly(EMR_POLYLINE16, EMR_POLYLINE, {lines[i].p1(), lines[i].p2()}, pen, Qt::NoBrush);
    }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        const QPolygonF poly(QList<QPointF>(points, points + count));
        if (mode == PolylineMode) {
            if (painter()->pen().style() != Qt::NoPen)
                EmitPoly(EMR_POLYLINE16, EMR_POLYLINE, poly, painter()->pen(), Qt::NoBrush);
            return;
        }
        // Odd-even and convex modes both use alternate filling; only winding mode selects winding.
        SetFillMode(mode == WindingMode ? WINDING : ALTERNATE);
        EmitPoly(EMR_POLYGON16, EMR_POLYGON, poly, painter()->pen(), painter()->brush());
    }

    void drawPath(const QPainterPath &path) override
    {
        const QPen pen = painter()->pen();
        const QBrush brush = painter()->brush();
        const bool stroke = pen.style() != Qt::NoPen, fill = brush.style() != Qt::NoBrush;
        if (path.isEmpty() || (!stroke && !fill))
            return;
        // A figure is detected in the path's own coordinates and its box mapped afterwards, which
        // holds only for axis-aligned transforms. The corner size is mapped as a rectangle at the
        // origin so that scaling applies to it too.
        const QTransform &t = state->transform();
        QSizeF corner;
        const TShape shape = IsAxisAligned(t) ? ShapeOf(path, &corner) : TShape::None;
        if (shape != TShape::None) {
            EmitShape(shape, t.mapRect(path.boundingRect()), t.mapRect(QRectF(QPointF(), corner)).size(),
                      pen, brush);
            return;
        }
        // A subpath counts as open when it has more than two points and its first and last points
        // differ; a subpath of one or two points never makes the path open.
        const bool allClosed = [&] {
            for (const QPolygonF &sub : path.toSubpathPolygons())
                if (sub.size() > 2 && sub.first() != sub.last())
                    return false;
            return true;
        }();
        if (fill) {
            SetFillMode(path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
            // When every subpath is closed, the polygon record draws the outline with the pen as
            // well. Otherwise the fill is drawn without a pen and the open outlines are stroked
            // separately below.
            EmitPolyPolygon(path.toFillPolygons(t), allClosed ? pen : QPen(Qt::NoPen), brush);
        }
        if (stroke && (!fill || !allClosed))
            for (const QPolygonF &sub : path.toSubpathPolygons(t))
                EmitPoly(EMR_POLYLINE16, EMR_POLYLINE, sub, pen, Qt::NoBrush, false);
    }

    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        const QString text = item.text();
        if (text.isEmpty())
            return;
        const QTransform &t = state->transform();
        // The font is chosen before the colour and modes, so object records come before the text
        // record that uses them.
        SelectFont(item.font(), t);
        const uint32_t colour = ColorRef(painter()->pen().color());
        if (TextColour != colour) {
            TextColour = colour;
            Emit(TRecord(EMR_SETTEXTCOLOR).U32(colour));
        }
        EnsureModes();
        // Character advances in device pixels, rounded on the running total so that a long
        // string does not drift from where Qt would put its end.
        const QFontMetricsF metrics(item.font(), paintDevice());
        // The length of the transform's first column is the horizontal scale along the text's
        // direction, so rotated text keeps its advances.
        const double scale = std::hypot(t.m11(), t.m12());
        std::vector<int32_t> dx;
        double run = 0;
        for (int i = 0; i < text.size(); ++i) {
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            const double before = run;
            run += metrics.horizontalAdvance(text.mid(i, pair ? 2 : 1)) * scale;
            // Example: three characters 5.4 pixels wide give running totals 5.4, 10.8 and 16.2,
            // which round to 5, 11 and 16, so the advances are 5, 6 and 5 and the end lands on 16,
            // not 15.
            dx.push_back(int32_t(std::lround(run) - std::lround(before)));
            if (pair) {
                // dx holds one entry per UTF-16 unit, so the low half of a surrogate pair gets 0
                // after the pair's whole advance was given to its high half.
                dx.push_back(0);
                ++i;
            }
        }
        const QPoint at = PxPoint(t.map(p));
        const int n = int(text.size());
        // The string is padded to four bytes: 3 characters take 6 bytes and reserve 8.
        const int stringBytes = (2 * n + 3) / 4 * 4;
        TRecord r(EMR_EXTTEXTOUTW);
        r.Rect(Box(0, 0, -1, -1)).U32(1 /* GM_COMPATIBLE */).F32(0).F32(0);
        // 76 is where the string starts: 8 bytes of record header, 16 of bounds, 4 of graphics
        // mode and 8 of scales make 36, and the text fields from reference point to advance offset
        // add 40. The advances follow the padded string.
        r.I32(at.x()).I32(at.y()).U32(uint32_t(n)).U32(76).U32(0).Rect(Box(0, 0, -1, -1)).U32(76 + stringBytes);
        for (QChar c : text)
            r.U16(c.unicode());
        r.Pad();
        for (int32_t d : dx)
            r.I32(d);
        Emit(r);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawTiledPixmap(const QRectF &r, const QPixmap &pm, const QPointF &) override
    {
        drawPixmap(r, pm, QRectF(QPointF(), QSizeF(r.size())));
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        // sr is widened to whole pixels. A source rectangle that yields no pixels draws nothing.
        QImage part = image.copy(sr.toAlignedRect());
        if (part.isNull())
            return;
        // The picture is copied over what lies below, so transparency shows white.
        QImage dib(part.size(), QImage::Format_RGB32);
        dib.fill(Qt::white);
        {
            QPainter p(&dib);
            p.drawImage(0, 0, part);
        }
        const QRectF dest = state->transform().mapRect(r);
        // Adding 0.5 before Px rounds to the nearest pixel: a destination from 10.0 to 30.0 gives
        // x 10 and width 20. Width and height are never less than 1.
        const int x = Px(dest.left() + 0.5), y = Px(dest.top() + 0.5);
        const int cx = std::max(1, Px(dest.right() + 0.5) - x), cy = std::max(1, Px(dest.bottom() + 0.5) - y);
        const int w = dib.width(), h = dib.height();
        // A record's size is 32 bits, and a byte array holds less than 2 GB.
        if (int64_t(w) * h * 4 > int64_t(std::numeric_limits<int>::max()) - 4096)
            return;
        const uint32_t bitsSize = uint32_t(w) * uint32_t(h) * 4;
        TRecord rec(EMR_STRETCHDIBITS);
        rec.Rect(Box(x, y, x + cx - 1, y + cy - 1));
        rec.I32(x).I32(y).I32(0).I32(0).I32(w).I32(h);
        // Offsets and sizes: the bitmap header starts at 80 bytes (8 record header, 16 bounds, 24
        // for six source and destination fields, 16 for the four offset and size fields and 16
        // more for usage, raster operation and destination size), is 40 bytes long, and the pixels
        // start at 120.
        rec.U32(80).U32(40).U32(120).U32(bitsSize);
        rec.U32(0 /* DIB_RGB_COLORS */).U32(0x00CC0020 /* SRCCOPY */).I32(cx).I32(cy);
        // BITMAPINFOHEADER of a bottom-up 32-bit DIB.
        rec.U32(40).I32(w).I32(h).U16(1).U16(32).U32(0).U32(bitsSize).I32(3780).I32(3780).U32(0).U32(0);
        QByteArray bits;
        bits.reserve(int(bitsSize));
        // A positive height in the bitmap header means bottom-up rows, so the last scan line is
        // written first. Each pixel is written as blue, green, red and a zero byte.
        for (int row = h - 1; row >= 0; --row) {
            const auto *line = reinterpret_cast<const QRgb *>(dib.constScanLine(row));
            for (int col = 0; col < w; ++col) {
                const char bgra[4] = {char(qBlue(line[col])), char(qGreen(line[col])), char(qRed(line[col])), 0};
                bits.append(bgra, 4);
            }
        }
        rec.Bytes(bits);
        Emit(rec);
    }

private:
    // After a restored context, GDI's text colour, fill mode, background mode and selections are
    // no longer known, so each cache is cleared to make the next use write them again.
    void ResetDcCaches()
    {
        TextColour.reset();
        FillMode.reset();
        BkModeSet = false;
        Forget(Pen);
        Forget(Brush);
        Forget(Font);
    }

    void Emit(TRecord &r)
    {
        Body += r.Finish();
        ++Records;
    }
    void Emit(TRecord &&r) { Emit(r); }

    QByteArray Header() const
    {
        const int w = Size.width(), h = Size.height();
        TRecord r(EMR_HEADER);
        r.Rect(Box(0, 0, w - 1, h - 1));
        r.Rect(Box(0, 0, EmfHimetric(w), EmfHimetric(h)));
        r.U32(0x464D4520).U32(0x10000);
        // 108 is the size of this header record, and the record count includes the header itself.
        r.U32(uint32_t(108 + Body.size())).U32(uint32_t(Records + 1));
        // HandleCount is one more than the highest handle handed out, which counts the unused
        // index 0.
        r.U16(uint16_t(HandleCount)).U16(0);
        r.U32(0).U32(0).U32(0);
        r.I32(w).I32(h);
        // The reference device is declared as large as the picture, in millimetres here and in
        // micrometres below: 960 pixels give 254 mm and 254000 micrometres.
        r.I32(std::max(1, int(std::lround(w * 25.4 / kDpi)))).I32(std::max(1, int(std::lround(h * 25.4 / kDpi))));
        r.U32(0).U32(0).U32(0);
        r.I32(int(std::lround(w * 25400 / kDpi))).I32(int(std::lround(h * 25400 / kDpi)));
        return r.Finish();
    }

    // ---- objects: created when the wanted one differs, reused while it stays the same, and
    // deleted once replaced (after a saved clip state no longer refers to them).
    template <typename Key> struct TObject {
        Key K;
        uint32_t Handle;
        bool Selected;
    };
    // What is selected in one slot of the context: the current object, or a stock object.
    template <typename Key> struct TSlot {
        std::optional<TObject<Key>> Current;
        uint32_t Stock = 0;
    };

    // Deleted handles are reused last-in first-out before the count grows, which keeps the handle
    // table as small as the most objects alive at one time.
    uint32_t NewHandle()
    {
        if (!FreeHandles.empty()) {
            const uint32_t h = FreeHandles.back();
            FreeHandles.pop_back();
            return h;
        }
        return HandleCount++;
    }

    // The handle may be given out again by the next NewHandle call.
    void Delete(uint32_t handle)
    {
        Emit(TRecord(EMR_DELETEOBJECT).U32(handle));
        FreeHandles.push_back(handle);
    }

    // An equal key only reselects the object when a stock object has displaced it. A new object is
    // created and selected before the old one is deleted, so the old one is never deleted while
    // still selected.
    template <typename Key, typename Make> void Select(TSlot<Key> &slot, const Key &key, Make make)
    {
        auto &current = slot.Current;
        if (current && current->K == key) {
            Reselect(slot);
            return;
        }
        const uint32_t handle = NewHandle();
        TRecord r = make(handle);
        Emit(r);
        Emit(TRecord(EMR_SELECTOBJECT).U32(handle));
        if (current) {
            // A saved state may select the old object again when it is restored.
            if (ClipSaved)
                Deferred.push_back(current->Handle);
            else
                Delete(current->Handle);
        }
        current = TObject<Key>{key, handle, true};
        slot.Stock = 0;
    }

    template <typename Key> void Reselect(TSlot<Key> &slot)
    {
        if (slot.Current && !slot.Current->Selected) {
            Emit(TRecord(EMR_SELECTOBJECT).U32(slot.Current->Handle));
            slot.Current->Selected = true;
            slot.Stock = 0;
        }
    }

    // Selecting a stock object marks the slot's own object as not selected, so Reselect writes it
    // again when it is next wanted.
    template <typename Key> void SelectStock(TSlot<Key> &slot, uint32_t stock)
    {
        if (slot.Stock == stock)
            return;
        Emit(TRecord(EMR_SELECTOBJECT).U32(stock));
        slot.Stock = stock;
        if (slot.Current)
            slot.Current->Selected = false;
    }

    // Writes no record; it only marks the slot so the next request selects again.
    template <typename Key> static void Forget(TSlot<Key> &slot)
    {
        slot.Stock = 0;
        if (slot.Current)
            slot.Current->Selected = false;
    }

    void SelectPen(const QPen &pen)
    {
        const uint32_t style = PenStyleOf(pen);
        if (style == PS_NULL) {
            SelectStock(Pen, NULL_PEN);
            return;
        }
        // Cosmetic pens keep their width in device pixels; other pens scale with the transform.
        // Widths of one pixel or less are keyed as 0, and larger ones are rounded, so 2.4 becomes
        // 2.
        const double w = pen.isCosmetic() ? pen.widthF() : pen.widthF() * ScaleOf(state->transform());
        const TPenKey key{style, w > 1 ? int(std::lround(w)) : 0, ColorRef(pen.color())};
        Select(Pen, key, [&](uint32_t h) {
            TRecord r(EMR_CREATEPEN);
            r.U32(h).U32(key.Style).I32(key.Width).I32(0).U32(key.Colour);
            return r;
        });
    }

    void SelectBrush(const QBrush &brush)
    {
        if (brush.style() == Qt::NoBrush) {
            SelectStock(Brush, NULL_BRUSH);
            return;
        }
        TBrushKey key{BS_SOLID, ColorRef(brush.color()), 0};
        if (const auto hatch = HatchOf(brush.style()))
            key = {BS_HATCHED, key.Colour, *hatch};
        Select(Brush, key, [&](uint32_t h) {
            TRecord r(EMR_CREATEBRUSHINDIRECT);
            r.U32(h).U32(key.Style).U32(key.Colour).U32(key.Hatch);
            return r;
        });
    }

    void SelectFont(const QFont &font, const QTransform &t)
    {
        // A pixel size is used as given; a point size is converted at 96 DPI, so 10 points become
        // 13.33 pixels. The negative height below selects by character height, so 13.33 at scale 1
        // gives -13.
        const double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kDpi / 72.0;
        const double scale = std::hypot(t.m21(), t.m22());
        // Qt turns clockwise on screen; escapement counts anticlockwise in tenths of a degree.
        const double degrees = std::atan2(t.m12(), t.m11()) * 180.0 / M_PI;
        // Example: a 30 degree Qt rotation has m12 0.5 and m11 0.866, so degrees is 30 and
        // escapement -300 becomes 3300. Results always lie from 0 to 3599.
        int escapement = int(std::lround(-degrees * 10)) % 3600;
        if (escapement < 0)
            escapement += 3600;
        const TFontKey key{-std::max(1, int(std::lround(px * scale))), escapement, font.weight(),
                           font.italic(), font.underline(), font.strikeOut(), font.family().left(31)};
        Select(Font, key, [&](uint32_t h) {
            TRecord r(EMR_EXTCREATEFONTINDIRECTW);
            r.U32(h).I32(key.Height).I32(0).I32(key.Escapement).I32(key.Escapement).I32(key.Weight);
            r.U8(key.Italic).U8(key.Underline).U8(key.StrikeOut).U8(1 /* DEFAULT_CHARSET */);
            r.U8(0).U8(0).U8(0).U8(0);
            for (int i = 0; i < 32; ++i)
                r.U16(i < key.Face.size() ? key.Face[i].unicode() : 0);
            return r;
        });
    }

    // Writes a record only when the mode differs from the last one written; ResetDcCaches makes
    // the next call write again.
    void SetFillMode(uint32_t mode)
    {
        if (FillMode != mode) {
            FillMode = mode;
            Emit(TRecord(EMR_SETPOLYFILLMODE).U32(mode));
        }
    }

    // Transparent background (hatches and text leave what lies below them, as in Qt) and
    // text placed by its baseline, set again after a restored state may have undone them.
    void EnsureModes()
    {
        if (BkModeSet)
            return;
        BkModeSet = true;
        Emit(TRecord(EMR_SETBKMODE).U32(TRANSPARENT_MODE));
        Emit(TRecord(EMR_SETTEXTALIGN).U32(TA_BASELINE));
    }

    // Every figure and polygon record goes through here, so modes, pen and brush are in place
    // before the drawing record is written.
    void Use(const QPen &pen, const QBrush &brush)
    {
        EnsureModes();
        SelectPen(pen);
        SelectBrush(brush);
    }

    // A box of a figure: a stroked outline is centred on its path, whose corners lie on
    // pixel centres, and GDI's box takes in the pixels the pen covers.
    static QRect ShapeBox(const QRectF &r, bool stroked)
    {
        if (stroked)
            return Box(Px(r.left()), Px(r.top()), Px(r.right()) + 1, Px(r.bottom()) + 1);
        // Without a pen GDI leaves out the right and bottom edge of the box itself.
        return Box(qRound(r.left()), qRound(r.top()), qRound(r.right()) + 1, qRound(r.bottom()) + 1);
    }

    // corner is used only for rounded rectangles, as the full width and height of the corner
    // ellipse, rounded to whole pixels.
    void EmitShape(TShape shape, const QRectF &r, const QSizeF &corner, const QPen &pen, const QBrush &brush)
    {
        Use(pen, brush);
        const QRect box = ShapeBox(r, pen.style() != Qt::NoPen);
        const uint32_t type = shape == TShape::Rect ? EMR_RECTANGLE : shape == TShape::Ellipse ? EMR_ELLIPSE : EMR_ROUNDRECT;
        TRecord rec(type);
        rec.Rect(box);
        if (shape == TShape::RoundRect)
            rec.I32(int(std::lround(corner.width()))).I32(int(std::lround(corner.height())));
        Emit(rec);
    }

    void EmitPoly(uint32_t type16, uint32_t type32, const QPolygonF &poly, const QPen &pen, const QBrush &brush,
                  bool map = true)
    {
        // A polygon or polyline needs at least two points; shorter ones draw nothing.
        if (poly.size() < 2)
            return;
        std::vector<QPoint> points;
        for (const QPointF &p : poly)
            points.push_back(PxPoint(map ? state->transform().map(p) : p));
        Use(pen, brush);
        const bool small = Fits16(points);
        TRecord r(small ? type16 : type32);
        r.Rect(BoundsOf(points)).U32(uint32_t(points.size()));
        AppendPoints(r, points, small);
        Emit(r);
    }

    // Points arrive already mapped to the device. Parts of fewer than three points are skipped,
    // and a path that leaves only one part is written as a plain polygon record.
    void EmitPolyPolygon(const QList<QPolygonF> &polys, const QPen &pen, const QBrush &brush)
    {
        std::vector<QPoint> points;
        std::vector<uint32_t> counts;
        for (const QPolygonF &poly : polys) {
            if (poly.size() < 3)
                continue;
            counts.push_back(uint32_t(poly.size()));
            for (const QPointF &p : poly)
                points.push_back(PxPoint(p));
        }
        if (counts.empty())
            return;
        Use(pen, brush);
        const bool small = Fits16(points);
        if (counts.size() == 1) {
            TRecord r(small ? EMR_POLYGON16 : EMR_POLYGON);
            r.Rect(BoundsOf(points)).U32(uint32_t(points.size()));
            AppendPoints(r, points, small);
            Emit(r);
            return;
        }
        TRecord r(small ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON);
        r.Rect(BoundsOf(points)).U32(uint32_t(counts.size())).U32(uint32_t(points.size()));
        for (uint32_t c : counts)
            r.U32(c);
        AppendPoints(r, points, small);
        Emit(r);
    }

    static void AppendPoints(TRecord &r, const std::vector<QPoint> &points, bool small)
    {
        for (const QPoint &p : points) {
            if (small)
                r.I16(int16_t(p.x())).I16(int16_t(p.y()));
            else
                r.I32(p.x()).I32(p.y());
        }
    }

    // ---- clipping: a rectangle clip is a saved state with the rectangle intersected; a new
    // clip restores the saved state first. Other clip shapes clip to their bounding box.
    void RemoveClip()
    {
        // Does nothing when no clip is saved, so end() can call it unconditionally.
        if (!ClipSaved)
            return;
        Emit(TRecord(EMR_RESTOREDC).I32(-1));
        ClipSaved = false;
        ResetDcCaches();
        // The restored state selected older objects; select the current ones again before
        // deleting the replaced ones.
        if (!Deferred.empty()) {
            Reselect(Pen);
            Reselect(Brush);
            Reselect(Font);
            // The deferred handles were replaced while the clip was saved; after the current
            // objects are selected again they can be deleted.
            for (uint32_t h : Deferred)
                Delete(h);
            Deferred.clear();
        }
    }

    void UpdateClip()
    {
        QPainter *p = painter();
        std::optional<QRect> clip;
        if (p && p->hasClipping()) {
            // Any clip shape is reduced to its bounding box in device coordinates, rounded to
            // whole pixels on each edge.
            const QRectF r = p->transform().mapRect(p->clipBoundingRect());
            clip = Box(qRound(r.left()), qRound(r.top()), qRound(r.right()), qRound(r.bottom()));
        }
        // An unchanged clip writes nothing, which keeps transform-only changes from adding save
        // and restore pairs.
        if (clip == Clip)
            return;
        // The old clip is undone first because intersecting can only shrink a clip; the new
        // rectangle goes into a fresh saved context.
        RemoveClip();
        Clip = clip;
        if (!clip)
            return;
        Emit(TRecord(EMR_SAVEDC));
        ClipSaved = true;
        Emit(TRecord(EMR_INTERSECTCLIPRECT).Rect(*clip));
    }

    QSize Size;
    QByteArray Body, Finished;
    // Counts body records only; the header adds one when it is written.
    int Records = 0;
    uint32_t HandleCount = 1;
    // Deferred holds handles replaced while a clip context was saved; they are deleted after it is
    // restored.
    std::vector<uint32_t> FreeHandles, Deferred;
    TSlot<TPenKey> Pen;
    TSlot<TBrushKey> Brush;
    TSlot<TFontKey> Font;
    // Last text colour and fill mode written, or empty when unknown and due to be written again.
    std::optional<uint32_t> TextColour, FillMode;
    std::optional<QRect> Clip;
    bool ClipSaved = false;
    bool BkModeSet = false;
};

TEmfDevice::TEmfDevice(const QSize &sizePx)
    : Size(sizePx.expandedTo(QSize(1, 1))), Engine(std::make_unique<TEmfPaintEngine>(Size))
{
}

TEmfDevice::~TEmfDevice() = default;

QPaintEngine *TEmfDevice::paintEngine() const
{
    return Engine.get();
}

QByteArray TEmfDevice::Data() const
{
    // Empty while a painter is still active, so a caller has to end painting before taking the
    // bytes.
    return Engine->isActive() ? QByteArray() : Engine->Data();
}

int TEmfDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return Size.width();
    case PdmHeight:
        return Size.height();
    case PdmWidthMM:
        // Millimetres at 96 DPI: 960 pixels give 254 mm.
        return int(std::lround(Size.width() * 25.4 / kDpi));
    case PdmHeightMM:
        return int(std::lround(Size.height() * 25.4 / kDpi));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return int(kDpi);
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The device pixel ratio is 1, so the scaled ratio is the scale factor itself.
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

int EmfHimetric(int pixels)
{
    // HIMETRIC units are hundredths of a millimetre: 96 pixels are one inch, 2540 units.
    return int(std::lround(pixels * 2540.0 / kDpi));
}

bool SaveEmf(const QString &path, const QByteArray &emf, QString *error)
{
    // Empty data, such as Data() taken while painting was still active, is refused with a message,
    // and the message is set only when error is given.
    if (emf.isEmpty()) {
        if (error)
            *error = QStringLiteral("The metafile is empty.");
        return false;
    }
    return WriteFileAtomically(path, emf, error);
}
