/*
 * Builds pens and brushes from chart style codes and draws figures on a QPainter. Each figure is
 * drawn on whole-pixel boxes, with borders placed through pixel centres and antialiasing switched
 * off only for the drawing itself. Figures first sort their corners, then skip empty boxes. The
 * fill and the border are drawn separately, so a figure with no pen or no brush draws only the
 * other part. Every function uses the painter's current pen and brush and leaves them unchanged.
 */
#include "platform/GdiCanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace gdi {

PenStyle PenStyleOfCode(int code)
{
    switch (code) {
    case 0:
    case 6:
        return PenStyle::Solid;
    case 1:
        return PenStyle::Dash;
    case 3:
        return PenStyle::DashDot;
    case 4:
        return PenStyle::DashDotDot;
    case 5:
        return PenStyle::Clear;
    default:
        return PenStyle::Dot;
    }
}

QPen MakePen(PenStyle style, int width, const QColor &colour)
{
    // A clear pen is returned as NoPen at any width, so every figure skips its border.
    if (style == PenStyle::Clear)
        return QPen(Qt::NoPen);
    if (width > 1) {
        // Wide pens are geometric: solid, with round ends and joins.
        QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        return pen;
    }
    // One pixel: cosmetic, flat ends so the last pixel of a line is left out.
    QPen pen(colour, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    switch (style) {
    case PenStyle::Dash:
        // Dash lengths count in pen widths, and this cosmetic pen counts as one pixel wide. So
        // {18, 6} means 18 pixels drawn, then 6 skipped.
        pen.setDashPattern({18, 6});
        break;
    case PenStyle::Dot:
        pen.setDashPattern({3, 3});
        break;
    case PenStyle::DashDot:
        pen.setDashPattern({9, 6, 3, 6});
        break;
    case PenStyle::DashDotDot:
        pen.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
    default:
        break;
    }
    return pen;
}

QBrush MakeBrush(int styleCode, const QColor &colour)
{
    switch (styleCode) {
    case 0:
        return QBrush(colour, Qt::SolidPattern);
    case 2:
        return QBrush(colour, Qt::HorPattern);
    case 3:
        return QBrush(colour, Qt::VerPattern);
    case 4:
        return QBrush(colour, Qt::FDiagPattern);
    case 5:
        return QBrush(colour, Qt::BDiagPattern);
    case 6:
        return QBrush(colour, Qt::CrossPattern);
    case 7:
        return QBrush(colour, Qt::DiagCrossPattern);
    // Code 1, and any code outside 0 and 2..7, gives no brush, so the figure is not filled.
    default:
        return QBrush(Qt::NoBrush);
    }
}

namespace {

// The path that a figure's border follows: through the centres of its outermost pixels.
QRectF StrokeRect(int left, int top, int right, int bottom)
{
    // For left 0 and right 10, the rectangle runs from 0.5 to 9.5, the centres of pixels 0 and 9.
    // A one-pixel border therefore stays inside the filled area [0, 10).
    return QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
}

// The fill goes down before the stroke, so the border lies on top of it. Only the antialiasing
// hint is changed, and it is restored afterwards.
void FillAndStroke(QPainter &p, const QPainterPath &fill, const QPainterPath &stroke)
{
    const QBrush brush = p.brush();
    const QPen pen = p.pen();
    const bool aa = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (brush.style() != Qt::NoBrush)
        p.fillPath(fill, brush);
    if (pen.style() != Qt::NoPen)
        p.strokePath(stroke, pen);
    p.setRenderHint(QPainter::Antialiasing, aa);
}

void Normalise(int &left, int &top, int &right, int &bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

} // namespace

void Rectangle(QPainter &p, int left, int top, int right, int bottom)
{
    Normalise(left, top, right, bottom);
    // A box of zero width or height, such as (5, 5, 5, 9), draws nothing.
    if (right - left < 1 || bottom - top < 1)
        return;
    const QBrush brush = p.brush();
    if (brush.style() != Qt::NoBrush)
        p.fillRect(QRect(left, top, right - left, bottom - top), brush);
    if (p.pen().style() != Qt::NoPen) {
        QPainterPath stroke;
        stroke.addRect(StrokeRect(left, top, right, bottom));
        FillAndStroke(p, QPainterPath(), stroke);
    }
}

void RoundRect(QPainter &p, int left, int top, int right, int bottom, int ellipseWidth,
               int ellipseHeight)
{
    Normalise(left, top, right, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    // The corner radius is at most half the box. With a box 10 wide and an ellipseWidth of 40 or
    // -40, rx is 5.
    const double rx = std::min(std::abs(ellipseWidth), right - left) / 2.0;
    const double ry = std::min(std::abs(ellipseHeight), bottom - top) / 2.0;
    QPainterPath fill, stroke;
    fill.addRoundedRect(QRectF(left, top, right - left, bottom - top), rx, ry);
    stroke.addRoundedRect(StrokeRect(left, top, right, bottom), rx, ry);
    FillAndStroke(p, fill, stroke);
}

void Ellipse(QPainter &p, int left, int top, int right, int bottom)
{
    Normalise(left, top, right, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    QPainterPath fill, stroke;
    fill.addEllipse(QRectF(left, top, right - left, bottom - top));
    stroke.addEllipse(StrokeRect(left, top, right, bottom));
    FillAndStroke(p, fill, stroke);
}

void Line(QPainter &p, int x1, int y1, int x2, int y2)
{
    if (p.pen().style() == Qt::NoPen)
        return;
    const bool aa = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (x1 == x2 && y1 == y2) {
        // A wide pen still paints its round end; a one-pixel pen paints nothing.
        if (p.pen().widthF() > 1)
            p.drawPoint(QPointF(x1 + 0.5, y1 + 0.5));
    } else if (p.pen().widthF() > 1) {
        // Both ends sit on pixel centres and the pen's round caps cover them, so a wide line keeps
        // its end pixel.
        p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    } else {
        // A one-pixel flat-capped line covers [low, high) of its longer axis whichever way it
        // is drawn, and (low, high] when shifted by half a pixel; pick the form that keeps the
        // first pixel and leaves out the last.
        const bool alongX = std::abs(x2 - x1) >= std::abs(y2 - y1);
        const bool backwards = alongX ? x1 > x2 : y1 > y2;
        // Going forward from x 0 to 5 covers pixels 0..4. Going backwards from 5 to 0, the
        // half-pixel shift gives 5.5 to 0.5, which covers pixels 1..5. In both cases the first
        // pixel is kept and the last is left out.
        const double o = backwards ? 0.5 : 0.0;
        p.drawLine(QPointF(x1 + o, y1 + o), QPointF(x2 + o, y2 + o));
    }
    p.setRenderHint(QPainter::Antialiasing, aa);
}

void Polygon(QPainter &p, const QPoint *points, int count)
{
    // With two points, the result is a closed path that folds back on itself.
    if (count < 2)
        return;
    QPolygonF poly;
    // The half-pixel shift puts each vertex on a pixel centre. The fill and the border then follow
    // the same path.
    for (int i = 0; i < count; ++i)
        poly << QPointF(points[i].x() + 0.5, points[i].y() + 0.5);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    FillAndStroke(p, path, path);
}

void Arc(QPainter &p, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    if (p.pen().style() == Qt::NoPen)
        return;
    Normalise(left, top, right, bottom);
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    // Angles counter-clockwise from three o'clock, with y growing downwards on screen.
    double a1 = std::atan2(-(ys - cy), xs - cx) * 180.0 / M_PI;
    double a2 = std::atan2(-(ye - cy), xe - cx) * 180.0 / M_PI;
    double span = a2 - a1;
    // With a1 at 90 and a2 at 0, the span of -90 becomes 270, going counter-clockwise the long way
    // round. Equal angles give 0, which becomes 360, the whole ellipse.
    while (span <= 0)
        span += 360.0;
    // A start point at the centre has no direction, so the whole ellipse is drawn.
    if (xs - cx == 0 && ys - cy == 0)
        span = 360.0;
    QPainterPath path;
    const QRectF box = StrokeRect(left, top, right, bottom);
    // Moving to the arc's start first keeps arcTo from adding a line from the path's origin.
    path.arcMoveTo(box, a1);
    path.arcTo(box, a1, span);
    const bool aa = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.strokePath(path, p.pen());
    p.setRenderHint(QPainter::Antialiasing, aa);
}

} // namespace gdi
