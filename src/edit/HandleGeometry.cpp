/*
 * Pure geometry for handle drags on boxes, rotated text rectangles and circular arcs. Sums and
 * products are taken in 64-bit integers or doubles and brought back to int32 chart units through
 * ClampInt32 or R. Results go out through reference parameters or return values, and no element is
 * touched. A bent or end-dragged arc is stored only as the square around its circle, which
 * SetArcRect fills. ArcHeight reads that square back, giving the height that DragArcEnd keeps.
 */
#include "edit/HandleGeometry.h"

#include "chart/ChartText.h"
#include "messages/MessageCatalogue.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A circle further out than this no longer fits chart coordinates: the arc counts as straight.
constexpr double MaxArcRadius = 1e9;

// Fills ArcRect as left, top, right and bottom of the circle's square, each passed through R.
void SetArcRect(TArcShape &shape, double cx, double cy, double radius)
{
    shape.ArcRect[0] = R(cx - radius);
    shape.ArcRect[1] = R(cy - radius);
    shape.ArcRect[2] = R(cx + radius);
    shape.ArcRect[3] = R(cy + radius);
}

// The direction of a text's own x axis at a rotation (its top edge, left to right).
void TextAxis(int rotation, double &ux, double &uy)
{
    const double a = rotation == 0 ? 0.0 : RotationAngle(rotation);
    ux = std::cos(a);
    uy = std::sin(a);
}

} // namespace

// ---------------------------------------------------------------- boxes

void DragBoxCorner(THandleBox &box, int tag, TPointI point)
{
    // Right and bottom are fixed in 64 bits before Left or Top change, so the opposite edge stays
    // put. Example: Left 10, Width 20 (right 30), tag 1 dragged to x 40 gives Width -10 and Left
    // 40.
    const int64_t right = int64_t(box.Left) + box.Width, bottom = int64_t(box.Top) + box.Height;
    if (tag == 1 || tag == 3) {
        box.Width = ClampInt32(right - point.x);
        box.Left = point.x;
    } else {
        box.Width = ClampInt32(int64_t(point.x) - box.Left);
    }
    if (tag == 1 || tag == 2) {
        box.Height = ClampInt32(bottom - point.y);
        box.Top = point.y;
    } else {
        box.Height = ClampInt32(int64_t(point.y) - box.Top);
    }
}

void ConstrainBoxWidth(THandleBox &box, int tag, double aspect)
{
    if (!(aspect > 0) || !std::isfinite(aspect))
        return;
    // The size comes from the height's absolute value and the sign from the current width, so a
    // box already pulled inside out stays so.
    const int32_t magnitude = R(std::abs(double(box.Height)) * aspect);
    const int32_t width = box.Width < 0 ? -magnitude : magnitude;
    if (tag == 1 || tag == 3) {
        const int64_t right = int64_t(box.Left) + box.Width;
        box.Left = ClampInt32(right - width);
    }
    box.Width = width;
}

THandleBox NormalisedBox(const THandleBox &box)
{
    THandleBox out = box;
    // The negation is done in 64 bits because negating INT32_MIN overflows int32. Example: Left
    // 40, Width -10 becomes Left 30, Width 10.
    if (box.Width < 0) {
        out.Left = ClampInt32(int64_t(box.Left) + box.Width);
        out.Width = ClampInt32(-int64_t(box.Width));
    }
    if (box.Height < 0) {
        out.Top = ClampInt32(int64_t(box.Top) + box.Height);
        out.Height = ClampInt32(-int64_t(box.Height));
    }
    return out;
}

// ---------------------------------------------------------------- texts

double WayAngle(double fromX, double fromY, double toX, double toY)
{
    // A point straight above (smaller screen y) gives -pi / 2 from atan2, which becomes 3 pi / 2
    // here.
    double a = std::atan2(toY - fromY, toX - fromX);
    if (a < 0)
        a += 2 * M_PI;
    return a;
}

void ResizeTextCorners(TPointI corners[4], int pressed, TPointI point, int rotation)
{
    if (pressed < 0 || pressed > 3)
        return;
    // The code takes 3 - i as the corner opposite corner i.
    const int fixed = 3 - pressed;
    const TPointI f = corners[fixed];
    double ux, uy;
    TextAxis(rotation, ux, uy);
    const double vx = -uy, vy = ux; // the text's own y axis (downwards in its frame)
    const double px = double(point.x) - f.x, py = double(point.y) - f.y;
    const double alongU = px * ux + py * uy, alongV = px * vx + py * vy;
    const TChartText::TCornerLabels l = TChartText::LabelsFor(rotation);
    auto sameRow = [&](int a, int b) {
        return (a == l.TopLeft && b == l.TopRight) || (a == l.TopRight && b == l.TopLeft) ||
               (a == l.BottomLeft && b == l.BottomRight) || (a == l.BottomRight && b == l.BottomLeft);
    };
    // At rotation 0 the axes are u = (1, 0) and v = (0, 1). With the fixed corner at (0, 0) and
    // the pointer at (100, 50), the corner sharing the fixed corner's row goes to (100, 0) before
    // R and the remaining one to (0, 50).
    for (int c = 0; c < 4; ++c) {
        if (c == fixed)
            continue;
        if (c == pressed) {
            corners[c] = point;
        } else if (sameRow(c, fixed)) {
            corners[c] = TPointI{R(f.x + alongU * ux), R(f.y + alongU * uy)};
        } else {
            corners[c] = TPointI{R(f.x + alongV * vx), R(f.y + alongV * vy)};
        }
    }
}

double TopEdgeLength(const TPointI corners[4], int rotation)
{
    const TChartText::TCornerLabels l = TChartText::LabelsFor(rotation);
    const TPointI a = corners[l.TopLeft], b = corners[l.TopRight];
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

void TurnCorners(const TPointI from[4], TPointI to[4], int pivot, double angle)
{
    // The pivot is copied before the loop and each corner is read before its own slot is written,
    // so from and to may be the same array.
    const TPointI p = from[std::clamp(pivot, 0, 3)];
    for (int i = 0; i < 4; ++i) {
        int32_t x = ClampInt32(int64_t(from[i].x) - p.x), y = ClampInt32(int64_t(from[i].y) - p.y);
        RotatePoint(x, y, angle);
        to[i] = TPointI{ClampInt32(int64_t(x) + p.x), ClampInt32(int64_t(y) + p.y)};
    }
}

int TurnedRotation(double startAngle, double angle, int rotation)
{
    // 57.296 is about 180 / pi, so the difference is taken in degrees before the factor of 10. The
    // loops wrap by whole turns: a sum of 3610 becomes 10 and -50 becomes 3550.
    int r = R((startAngle - angle) * 57.296) * 10 + rotation;
    while (r < 0)
        r += 3600;
    while (r >= 3600)
        r -= 3600;
    return r;
}

QString RotationStatusText(int rotation)
{
    const int degrees = (360 - R(rotation / 10.0)) % 360;
    return MiscText[23] + QString::number(degrees) + QStringLiteral("°");
}

// ---------------------------------------------------------------- curved lines

TArcDrag BendArc(TPointI start, TPointI end, TPointI pointer, TArcShape &shape)
{
    const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
    const double chord = std::hypot(dx, dy);
    if (!(chord > 0))
        return TArcDrag::Unchanged;
    const double mx = (double(start.x) + end.x) / 2, my = (double(start.y) + end.y) / 2;
    // The normal to the right of the way from start to end (screen y downwards): the side the
    // counter-clockwise arc from start to end bulges to.
    const double nx = -dy / chord, ny = dx / chord;
    // s is the pointer's signed distance from the chord's midpoint along the normal. Sliding the
    // pointer parallel to the chord changes nothing.
    const double s = (pointer.x - mx) * nx + (pointer.y - my) * ny;
    shape.Start = start;
    shape.End = end;
    if (std::abs(s) < 0.5) {
        shape.Straight = true;
        return TArcDrag::Straight;
    }
    const double h = chord / 2, depth = std::abs(s);
    // Circle through both ends and the bulge point: radius = (h² + d²) / (2d). Example: ends (0,
    // 0) and (100, 0), pointer (50, 20): h 50, d 20, radius 72.5, centre (50, -52.5), so the arc
    // passes through (50, 20).
    double radius = std::min((h * h + depth * depth) / (2 * depth), MaxBendRadius);
    double cx = mx, cy = my;
    // Depth exceeds radius when the pointer goes further than h from the chord, or when the
    // MaxBendRadius clamp bites. The circle then becomes the half circle about the midpoint;
    // pointer (50, 80) above gives radius 50 centred at (50, 0).
    if (depth > radius) {
        radius = h; // no more than a half circle
    } else {
        const double side = s > 0 ? 1.0 : -1.0;
        cx = mx - side * nx * (radius - depth);
        cy = my - side * ny * (radius - depth);
    }
    // Swapping the ends when the pointer lies on the negative side keeps the counter-clockwise arc
    // from Start to End on the pointer's side.
    if (s < 0)
        std::swap(shape.Start, shape.End);
    shape.Straight = false;
    SetArcRect(shape, cx, cy, radius);
    return TArcDrag::Curved;
}

double ArcHeight(const int32_t arcRect[4], TPointI start, TPointI end)
{
    const double r = (double(arcRect[2]) - arcRect[0]) / 2;
    const double cx = arcRect[0] + r, cy = arcRect[1] + r;
    const double mx = double((int64_t(start.x) + end.x) / 2), my = double((int64_t(start.y) + end.y) / 2);
    // With the unrounded circle of the bend example (centre (50, -52.5), radius 72.5) and ends (0,
    // 0) and (100, 0), this gives 72.5 - 52.5 = 20, the depth of the bend.
    return r - std::hypot(cx - mx, cy - my);
}

TArcDrag DragArcEnd(TPointI anchor, TPointI pointer, double height, bool anchorIsStart, TArcShape &shape)
{
    auto place = [&](TPointI moving) {
        shape.Start = anchorIsStart ? anchor : moving;
        shape.End = anchorIsStart ? moving : anchor;
    };
    if (!(height > 0) || !std::isfinite(height)) {
        place(pointer);
        shape.Straight = true;
        return TArcDrag::Straight;
    }
    const double px = double(pointer.x) - anchor.x, py = double(pointer.y) - anchor.y;
    const double distance = std::hypot(px, py);
    if (!(distance > 0))
        return TArcDrag::Unchanged;
    const double g = distance / 2;
    // Example: anchor (0, 0), height 20, pointer (30, 0): half chord 15 ≤ 20, so the moving end
    // goes to (40, 0) on a circle centred at (20, 0) with radius 20.
    if (g <= height) {
        // Pulled closer than the arc allows: the half circle of this height towards the pointer.
        const double ux = px / distance, uy = py / distance;
        place(TPointI{R(anchor.x + 2 * height * ux), R(anchor.y + 2 * height * uy)});
        shape.Straight = false;
        SetArcRect(shape, anchor.x + height * ux, anchor.y + height * uy, height);
        return TArcDrag::Curved;
    }
    const double radius = (g * g + height * height) / (2 * height);
    place(pointer);
    if (!(radius < MaxArcRadius)) {
        shape.Straight = true;
        return TArcDrag::Straight;
    }
    // The arc bulges to the right of the way from start to end; the centre lies on the other
    // side of the chord.
    const double dx = double(shape.End.x) - shape.Start.x, dy = double(shape.End.y) - shape.Start.y;
    // The direction runs from Start to End, not anchor to pointer, so which end is the anchor
    // decides the bulge side. Dividing by distance works because the chord has that length either
    // way.
    const double nx = -dy / distance, ny = dx / distance;
    const double mx = (double(anchor.x) + pointer.x) / 2, my = (double(anchor.y) + pointer.y) / 2;
    shape.Straight = false;
    SetArcRect(shape, mx - nx * (radius - height), my - ny * (radius - height), radius);
    return TArcDrag::Curved;
}
