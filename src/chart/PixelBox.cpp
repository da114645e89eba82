/*
 * Maps chart boxes to 64-bit pixel boxes and draws rectangles, rounded rectangles, ellipses and
 * pictures in them, even when the pixels lie beyond what the painter can take. PixelBox converts a
 * box through the target's offsets and scales; the draw functions normalise it so that Left <=
 * Right and Top <= Bottom. A box whose edges all pass PaintableAsIs is handed straight to the gdi
 * calls or drawImage. Otherwise it is cut to VisibleArea, widened by a margin, and a curved shape
 * is rebuilt as a polygon from per-row insets over the visible rows only.
 */
#include "chart/PixelBox.h"

#include "platform/GdiCanvas.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace {

// Coordinates the painter takes without loss; its rasteriser works in fixed point.
constexpr int64_t PaintableLimit = int64_t(1) << 23;

// Strictly inside plus or minus 2^23 (8388608); a value of exactly the limit fails.
bool Paintable(int64_t v)
{
    return v > -PaintableLimit && v < PaintableLimit;
}

// The box cut to the area (edges outside it move to the area's edges, which lie outside what
// shows by the margin).
TPixelBox CutTo(const TPixelBox &b, const QRectF &area)
{
    // Floor and ceil widen the area to whole pixels. A box wholly outside the area gives Right <=
    // Left or Bottom <= Top, which every caller checks before drawing.
    TPixelBox c;
    c.Left = std::max<int64_t>(b.Left, int64_t(std::floor(area.left())));
    c.Top = std::max<int64_t>(b.Top, int64_t(std::floor(area.top())));
    c.Right = std::min<int64_t>(b.Right, int64_t(std::ceil(area.right())));
    c.Bottom = std::min<int64_t>(b.Bottom, int64_t(std::ceil(area.bottom())));
    return c;
}

// PixelBox gives Right < Left for a negative width; swapping the edges here lets every later
// comparison assume ordered edges.
TPixelBox Normalised(TPixelBox b)
{
    if (b.Right < b.Left)
        std::swap(b.Left, b.Right);
    if (b.Bottom < b.Top)
        std::swap(b.Top, b.Bottom);
    return b;
}

// How far in from the box's sides a curved shape's outline lies on one row.
using TInset = double (*)(double fromTop, double fromBottom, double rx, double ry);

// Fills and strokes a box shape given by its inset per row, over the rows that show.
void DrawRows(QPainter &p, const TPixelBox &b, const QRectF &area, double rx, double ry, TInset inset)
{
    // Insets are measured against the full box b, not the cut one, so the visible rows keep the
    // shape they have in the whole figure. The left points run down and the right points are
    // appended in reverse, which closes one polygon that the painter's current pen and brush fill
    // and stroke. Clamping x to the area keeps points paintable where the box's sides lie far
    // outside.
    const TPixelBox cut = CutTo(b, area);
    if (cut.Right <= cut.Left || cut.Bottom <= cut.Top)
        return;
    QPolygonF left, right;
    const double l = double(b.Left), r = double(b.Right);
    const double al = area.left(), ar = area.right();
    for (int64_t y = cut.Top; y <= cut.Bottom; ++y) {
        const double d = inset(double(y - b.Top), double(b.Bottom - y), rx, ry);
        left << QPointF(std::clamp(l + d, al, ar), double(y));
        right << QPointF(std::clamp(r - d, al, ar), double(y));
    }
    QPolygonF outline = left;
    for (auto it = right.crbegin(); it != right.crend(); ++it)
        outline << *it;
    p.drawPolygon(outline);
}

// min(fromTop, fromBottom) is at most ry (half the height), so dy runs from -ry at the top or
// bottom row to 0 at the centre. For rx = ry = 10 the top row gives f = 0 and an inset of 10 (the
// centre column); the centre row gives f = 1 and an inset of 0. max(0, f) keeps rounding from
// taking sqrt of a negative.
double EllipseInset(double fromTop, double fromBottom, double rx, double ry)
{
    const double dy = std::min(fromTop, fromBottom) - ry; // from the centre row, negative
    const double f = 1.0 - (dy / ry) * (dy / ry);
    return rx * (1.0 - std::sqrt(std::max(0.0, f)));
}

// Rows at least ry from both edges belong to the straight sides (inset 0). Inside the corner band
// a quarter ellipse applies: for rx = ry = 4, the edge row has u = 1 and an inset of 4.
double RoundRectInset(double fromTop, double fromBottom, double rx, double ry)
{
    const double edge = std::min(fromTop, fromBottom);
    if (ry <= 0 || edge >= ry)
        return 0.0;
    const double u = (ry - edge) / ry;
    return rx * (1.0 - std::sqrt(std::max(0.0, 1.0 - u * u)));
}

} // namespace

// v != v is true only for NaN, which maps to 0. The clamp to plus or minus 4e18 stays inside
// int64's range (about 9.2e18), so the cast never overflows. Halves round away from zero.
int64_t PixelRound(double v)
{
    constexpr double limit = 4.0e18;
    if (v != v)
        return 0;
    v = std::clamp(v, -limit, limit);
    return int64_t(v >= 0 ? v + 0.5 : v - 0.5);
}

// The subtraction is done in 64 bits so that a large offset cannot overflow 32 bits. Width and
// height are rounded on their own, so Right is always Left plus the rounded width, whatever
// rounding Left took.
TPixelBox PixelBox(const TDrawTarget &t, int32_t left, int32_t top, int32_t width, int32_t height)
{
    TPixelBox b;
    b.Left = t.DX + PixelRound(double(int64_t(left) - t.SX) / t.KX);
    b.Top = t.DY + PixelRound(double(int64_t(top) - t.SY) / t.KY);
    b.Right = b.Left + PixelRound(width / t.KX);
    b.Bottom = b.Top + PixelRound(height / t.KY);
    return b;
}

bool PaintableAsIs(const TPixelBox &b)
{
    return Paintable(b.Left) && Paintable(b.Top) && Paintable(b.Right) && Paintable(b.Bottom);
}

// With clipping, the clip's bounding rect is used. Otherwise the device rectangle is mapped back
// through the inverted transform into the painter's own coordinates, staying in device pixels if
// the transform cannot be inverted. With no device the area is empty before the margin grows each
// side.
QRectF VisibleArea(QPainter &p, int margin)
{
    QRectF area;
    if (p.hasClipping()) {
        area = p.clipBoundingRect();
    } else if (const QPaintDevice *device = p.device()) {
        bool invertible = false;
        const QTransform back = p.combinedTransform().inverted(&invertible);
        area = QRectF(0, 0, device->width(), device->height());
        if (invertible)
            area = back.mapRect(area);
    }
    return area.adjusted(-margin, -margin, margin, margin);
}

// The box is cut only when it cannot be painted as it is. If the cut leaves it empty or still out
// of range, nothing is drawn.
void DrawRectangle(QPainter &p, const TPixelBox &box, int margin)
{
    TPixelBox b = Normalised(box);
    if (!PaintableAsIs(b))
        b = CutTo(b, VisibleArea(p, margin));
    if (b.Right <= b.Left || b.Bottom <= b.Top || !PaintableAsIs(b))
        return;
    gdi::Rectangle(p, int(b.Left), int(b.Top), int(b.Right), int(b.Bottom));
}

// Each corner radius is half the corner size, capped at half the box's side. abs accepts negative
// corner sizes.
void DrawRoundRect(QPainter &p, const TPixelBox &box, int64_t cornerWidth, int64_t cornerHeight, int margin)
{
    const TPixelBox b = Normalised(box);
    if (PaintableAsIs(b) && Paintable(cornerWidth) && Paintable(cornerHeight)) {
        gdi::RoundRect(p, int(b.Left), int(b.Top), int(b.Right), int(b.Bottom), int(cornerWidth), int(cornerHeight));
        return;
    }
    const double rx = std::min<double>(std::abs(double(cornerWidth)), double(b.Right - b.Left)) / 2.0;
    const double ry = std::min<double>(std::abs(double(cornerHeight)), double(b.Bottom - b.Top)) / 2.0;
    DrawRows(p, b, VisibleArea(p, margin), rx, ry, RoundRectInset);
}

// A box of zero width or height that is also out of range draws nothing, because the insets divide
// by ry.
void DrawEllipse(QPainter &p, const TPixelBox &box, int margin)
{
    const TPixelBox b = Normalised(box);
    if (PaintableAsIs(b)) {
        gdi::Ellipse(p, int(b.Left), int(b.Top), int(b.Right), int(b.Bottom));
        return;
    }
    const double rx = double(b.Right - b.Left) / 2.0, ry = double(b.Bottom - b.Top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    DrawRows(p, b, VisibleArea(p, margin), rx, ry, EllipseInset);
}

// The box is not normalised, so a reversed box draws nothing. In the cut branch, sx and sy are
// picture pixels per box pixel. For example, a picture 1000 wide in a box 10^7 wide gives sx =
// 1e-4, and a cut starting 5e6 into the box reads the picture from x = 500. save and restore
// confine the smoothing hint to this call.
void DrawPictureInBox(QPainter &p, const QImage &picture, const TPixelBox &b)
{
    if (picture.isNull() || b.Right <= b.Left || b.Bottom <= b.Top)
        return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (PaintableAsIs(b)) {
        p.drawImage(QRect(int(b.Left), int(b.Top), int(b.Right - b.Left), int(b.Bottom - b.Top)), picture);
    } else {
        // The visible part of the box and the part of the picture that lands there.
        const TPixelBox cut = CutTo(b, VisibleArea(p, 2));
        if (cut.Right > cut.Left && cut.Bottom > cut.Top && PaintableAsIs(cut)) {
            const double sx = picture.width() / double(b.Right - b.Left);
            const double sy = picture.height() / double(b.Bottom - b.Top);
            const QRectF source(double(cut.Left - b.Left) * sx, double(cut.Top - b.Top) * sy,
                                double(cut.Right - cut.Left) * sx, double(cut.Bottom - cut.Top) * sy);
            p.drawImage(QRectF(double(cut.Left), double(cut.Top), double(cut.Right - cut.Left),
                               double(cut.Bottom - cut.Top)),
                        picture, source);
        }
    }
    p.restore();
}
