#include "chart/ChartArc.h"

#include "chart/ChartEditor.h"
#include "chart/Outline.h"
#include "platform/GdiCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Chart to canvas pixels, held inside the range the painter copes with.
int MapToPixel(int32_t v, int32_t source, double scale, int32_t offset)
{
    const double d = offset + (double(v) - double(source)) / scale;
    const double limit = 1 << 28;
    return R(std::clamp(d, -limit, limit));
}

// Quadrant of a point by its bearing from a centre (0 = straight up, growing clockwise on
// screen): 0 below 90 degrees, 1 below 180, 2 below 270, 3 otherwise. The extreme point of the
// circle at the start of quadrant q lies at bearing 90 * q: top, right, bottom, left.
int QuadrantOf(int64_t dx, int64_t dy)
{
    if (dx >= 0 && dy < 0)
        return 0;
    if (dx > 0 && dy >= 0)
        return 1;
    if (dx <= 0 && dy > 0)
        return 2;
    if (dx < 0 && dy <= 0)
        return 3;
    return 0; // the centre itself
}


} // namespace

TChartArc::TChartArc(int32_t id) : TChartElement(id)
{
    Kind = ekArc;
    Pen.Style = psSolidCode;
}

double TChartArc::Radius() const
{
    return std::abs(double(ArcRight) - double(ArcLeft)) / 2;
}

TPointI TChartArc::MiddlePoint(bool forMark) const
{
    const TPointI c{int32_t(X1 + (int64_t(X2) - X1) / 2), int32_t(Y1 + (int64_t(Y2) - Y1) / 2)};
    if (Straight)
        return c;
    const double r = Radius();
    const double cx = R(r + ArcLeft), cy = R(r + ArcTop);
    if (!forMark && X1 == X2)
        return {Y2 < Y1 ? R(r + cx) : R(cx - r), c.y};
    // The arc's middle lies on the chord's bisector, on the side the arc bulges to: to the
    // right of the way from start to end, as the arc runs counter-clockwise.
    double theta = std::atan2(double(Y1) - Y2, double(X1) - X2);
    if (theta < 0)
        theta += 2 * M_PI;
    const double ux = std::cos(theta - M_PI / 2), uy = std::sin(theta - M_PI / 2);
    const double ex = cx - c.x, ey = cy - c.y;
    const double d = std::hypot(ex, ey);
    // When the centre lies on the bulging side the arc is more than half the circle and its
    // middle is beyond the centre.
    const double reach = (ex * ux + ey * uy) > 0 ? r + d : r - d;
    return {R(c.x + reach * ux), R(c.y + reach * uy)};
}

void TChartArc::Draw()
{
    if (!Shown)
        return;
    TChartEditor &ed = Editor();
    const TDrawContext &d = ed.Draw;
    const TDrawTarget t = d.Target();
    if (t.Canvas && t.KX > 0 && t.KY > 0) {
        QPainter &p = *t.Canvas;
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setBrush(Qt::NoBrush);
        const double wide = Pen.Width / t.KX;
        const int width = std::abs(wide) < 1e6 ? R(wide) : 1000000;
        // A pen wider than a pixel draws solid whatever its style; style 5 draws nothing.
        p.setPen(gdi::MakePen(gdi::PenStyleOfCode(Pen.Style), width, ToQColor(Pen.Colour)));
        auto x = [&](int32_t v) { return MapToPixel(v, t.SX, t.KX, t.DX); };
        auto y = [&](int32_t v) { return MapToPixel(v, t.SY, t.KY, t.DY); };
        if (Straight)
            gdi::Line(p, x(X1), y(Y1), x(X2), y(Y2));
        else
            gdi::Arc(p, x(ArcLeft), y(ArcTop), x(ArcRight), y(ArcBottom), x(X1), y(Y1), x(X2), y(Y2));
        p.restore();
    }
    if (!Outline || Outline->Follower || t.Output || !d.ViewCanvas || ed.SelectionList.size() <= 1)
        return;
    QPainter &p = *d.ViewCanvas;
    const int half = ed.HandleWidth() / 2;
    const QColor colour = ToQColor(MarkColour());
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(gdi::MakePen(gdi::PenStyle::Solid, 1, colour));
    p.setBrush(Group ? QBrush(Qt::NoBrush) : QBrush(colour));
    const TPointI m = MiddlePoint(true);
    for (const TPointI &pt : {TPointI{X1, Y1}, TPointI{X2, Y2}, m}) {
        const int px = d.sx(pt.x), py = d.sy(pt.y);
        gdi::Rectangle(p, px - half, py - half, px + half, py + half);
    }
    p.restore();
}

void TChartArc::Select(bool asFollower, bool withLines)
{
    // A curved line is never a follower.
    TChartElement::Select(false, withLines);
    SyncOutline();
}

void TChartArc::SyncOutline()
{
    TChartElement::SyncOutline();
    if (!Outline)
        return;
    Outline->Next.Left = X2;
    Outline->Next.Top = Y2;
    Outline->Next.Width = X1 - X2;
    Outline->Next.Height = Y1 - Y2;
    Outline->Next.ArcRect[0] = ArcLeft;
    Outline->Next.ArcRect[1] = ArcTop;
    Outline->Next.ArcRect[2] = ArcRight;
    Outline->Next.ArcRect[3] = ArcBottom;
    Outline->Next.Straight = Straight;
}

void TChartArc::UpdateBounds()
{
    const float S = Editor().Draw.S;
    int32_t left = std::min(X1, X2), top = std::min(Y1, Y2);
    int32_t right = std::max(X1, X2), bottom = std::max(Y1, Y2);
    if (!Straight) {
        // Extend the box to each extreme point of the circle that the arc passes on its
        // counter-clockwise way from start to end (decreasing bearing).
        const int64_t cx = ArcLeft + (int64_t(ArcRight) - ArcLeft) / 2;
        const int64_t cy = ArcTop + (int64_t(ArcBottom) - ArcTop) / 2;
        const int64_t sx = X1 - cx, sy = Y1 - cy, ex = X2 - cx, ey = Y2 - cy;
        const int qs = QuadrantOf(sx, sy), qe = QuadrantOf(ex, ey);
        bool passes[4] = {false, false, false, false};
        if (qs != qe) {
            for (int q = qs; q != qe; q = (q + 3) % 4)
                passes[q] = true;
        } else if (__int128(sx) * ey - __int128(sy) * ex >= 0) {
            // The end lies at or clockwise of the start within one quadrant: the arc runs
            // almost the whole way round (equal directions draw the whole circle).
            passes[0] = passes[1] = passes[2] = passes[3] = true;
        }
        if (passes[0])
            top = std::min(top, ArcTop);
        if (passes[1])
            right = std::max(right, ArcRight);
        if (passes[2])
            bottom = std::max(bottom, ArcBottom);
        if (passes[3])
            left = std::min(left, ArcLeft);
    }
    // 64-bit while the box grows, as for straight lines.
    const int64_t p = Pen.Width / 2;
    const int64_t margin = R(3 * S);
    int64_t width = int64_t(right) - left + R(6 * S) + 2 * p;
    int64_t height = int64_t(bottom) - top + R(6 * S) + 2 * p;
    if (width / S < 6)
        width = R(6 * S);
    if (height / S < 6)
        height = R(6 * S);
    Left = ClampInt32(left - p - margin);
    Top = ClampInt32(top - p - margin);
    Width = ClampInt32(width);
    Height = ClampInt32(height);
    SyncOutline();
}

void TChartArc::SetPen(uint8_t style, int32_t width)
{
    TChartElement::SetPen(style, width);
    UpdateBounds();
}

void TChartArc::MergeStyle(TFormatState &state)
{
    MergeStyleRecord(state, Pen, nullptr);
}

bool TChartArc::IntersectsRect(const TRectI &rect, bool exact)
{
    if (!TChartElement::IntersectsRect(rect, exact))
        return false;
    if (!exact)
        return true;
    if (Straight) {
        // The circle is ignored: test as a straight line.
        return LineCrossesRect(X1, Y1, X2, Y2, rect);
    }
    const double r = Radius();
    const double cx = ArcLeft + r, cy = ArcTop + r;
    auto inside = [&](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    if (inside(rect.left, rect.top) != inside(rect.right, rect.bottom))
        return true;
    if (inside(rect.left, rect.bottom) != inside(rect.right, rect.top))
        return true;
    auto inRect = [&](int32_t x, int32_t y) {
        return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
    };
    return inRect(X1, Y1) || inRect(X2, Y2);
}

bool TChartArc::HitTest(TPointI point, TChartText *&textHit)
{
    if (!TChartElement::HitTest(point, textHit))
        return false;
    const double S = Editor().Draw.S;
    if (Straight)
        return DistanceToLine(point.x, point.y, X1, Y1, X2, Y2) < 4 * S;
    const double r = Radius();
    const double distance = std::hypot(point.x - (ArcLeft + r), point.y - (ArcTop + r));
    return std::abs(distance - r) < 4 * S;
}

void TChartArc::Scale(int32_t originX, int32_t originY, float factorX, float factorY)
{
    const double fx = factorX, fy = factorY;
    auto sx = [&](int32_t v) { return R((double(v) - originX) * fx + originX); };
    auto sy = [&](int32_t v) { return R((double(v) - originY) * fy + originY); };
    X1 = sx(X1);
    Y1 = sy(Y1);
    X2 = sx(X2);
    Y2 = sy(Y2);
    if (!Straight) {
        ArcLeft = sx(ArcLeft);
        ArcTop = sy(ArcTop);
        ArcRight = sx(ArcRight);
        ArcBottom = sy(ArcBottom);
    }
    Pen.Width = R(fx * Pen.Width);
    UpdateBounds();
}

TChartElement *TChartArc::Clone()
{
    auto *copy = new TChartArc(Id);
    CloneBaseInto(copy);
    copy->X1 = X1;
    copy->Y1 = Y1;
    copy->X2 = X2;
    copy->Y2 = Y2;
    copy->ArcLeft = ArcLeft;
    copy->ArcTop = ArcTop;
    copy->ArcRight = ArcRight;
    copy->ArcBottom = ArcBottom;
    copy->Straight = Straight;
    return copy;
}

void TChartArc::PlaceHandles()
{
    TChartEditor &ed = Editor();
    if (Group) {
        TChartElement::PlaceHandles();
        return;
    }
    // The start takes the end handle and the end the start handle: the arc runs from its end
    // point in the outline's terms.
    ed.PlaceHandleOn(htLnE, X1, Y1, false);
    ed.PlaceHandleOn(htLnS, X2, Y2, false);
    const TPointI middle = MiddlePoint(false);
    ed.PlaceHandleOn(htTL, middle.x, middle.y, false);
    ed.Handle(htTR).Visible = false;
    ed.Handle(htBL).Visible = false;
    ed.Handle(htBR).Visible = false;
    Invalidate();
}

QPoint TChartArc::HandleHotSpot(int handleTag) const
{
    if (handleTag == htTL || handleTag == htLnS || handleTag == htLnE) {
        const THandleControl &h = Editor().Handle(handleTag);
        return QPoint(h.Width / 2, h.Height / 2);
    }
    return QPoint(0, 0);
}
