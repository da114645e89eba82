#include "chart/PatternedLine.h"

#include "chart/DrawContext.h"
#include "platform/GdiCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Indexed by pen style code.
const TDashPattern Patterns[9] = {
    {{0, 0, 0}, 0},  // 0 solid: drawn as one line
    {{1, 1, 1}, 10}, // 1 dash
    {{0, 0, 0}, 6},  // 2 dot
    {{2, 0, 2}, 9},  // 3 dash-dot
    {{2, 0, 0}, 7},  // 4 dash-dot-dot
    {{0, 0, 0}, 0},  // 5 none
    {{0, 0, 0}, 0},  // 6 double: two parallel lines
    {{3, 3, 3}, 2},  // 7 round dots
    {{4, 4, 4}, 2},  // 8 square dots
};
const TDashPattern NoPattern = {{0, 0, 0}, 0};

int64_t R64(double v)
{
    return static_cast<int64_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

// One figure of the pattern between two pixel points.
class TDashPainter
{
public:
    TDashPainter(QPainter &p, int dotSize, const QColor &colour)
        : P(p), Size(dotSize), Colour(colour), StrokePen(gdi::MakePen(gdi::PenStyle::Solid, dotSize, colour))
    {
    }

    void Draw(uint8_t code, int64_t xa, int64_t ya, int64_t xb, int64_t yb)
    {
        if (code <= 2) {
            P.setPen(StrokePen);
            gdi::Line(P, int(xa), int(ya), int(xb), int(yb));
            return;
        }
        if (code > 4)
            return;
        const int cx = int(xa + (xb - xa) / 2);
        const int cy = int(ya + (yb - ya) / 2);
        if (Size <= 1) {
            // Size 0 is one pixel, size 1 two pixels side by side.
            P.fillRect(QRect(cx, cy, Size + 1, 1), Colour);
            return;
        }
        const int l = cx - Size / 2, t = cy - Size / 2;
        if (code == 4) {
            P.fillRect(QRect(l, t, Size, Size), Colour);
        } else {
            P.setPen(Qt::NoPen);
            P.setBrush(Colour);
            gdi::Ellipse(P, l, t, l + Size, t + Size);
            P.setBrush(Qt::NoBrush);
        }
    }

private:
    QPainter &P;
    int Size;
    QColor Colour;
    QPen StrokePen;
};

// Lays the style's dashes along the line, walking its longer axis from the end with the
// smaller coordinate on that axis.
void LayDashes(QPainter &p, int64_t x1, int64_t y1, int64_t x2, int64_t y2, const TPenSpec &pen,
               double k, int w)
{
    const TDashPattern &pattern = DashPatternOfStyle(pen.Style);
    const double unit = pen.Width / 1.3; // chart units
    int64_t dash[3], step[3];
    for (int i = 0; i < 3; ++i) {
        dash[i] = std::max<int64_t>(2, R64(DashCodeLength(pattern.Codes[i]) * unit / k));
        step[i] = std::max<int64_t>(2, R64(pattern.Gap * unit / k + double(dash[i])));
    }
    TDashPainter painter(p, w, ToQColor(pen.Colour));

    const int64_t dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) {
        // Nothing to walk along: the first figure marks the point.
        painter.Draw(pattern.Codes[0], x1, y1, x1, y1);
        return;
    }
    const bool alongX = std::llabs(dx) > std::llabs(dy);
    if (alongX ? x1 > x2 : y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The share of a length that falls on the walked axis (cos a along x, sin a along y); at
    // least 1/sqrt(2), so every step advances by a pixel or more.
    const double len = std::hypot(double(dx), double(dy));
    const double share = double(alongX ? std::llabs(dx) : std::llabs(dy)) / len;
    int64_t advance[3], cover[3];
    for (int i = 0; i < 3; ++i) {
        advance[i] = std::max<int64_t>(1, std::llabs(R64(share * double(step[i]))));
        cover[i] = std::llabs(R64(share * double(dash[i])));
    }

    const int64_t from = alongX ? x1 : y1, to = alongX ? x2 : y2;
    const int64_t span = to - from; // > 0
    const double slope = alongX ? double(y2 - y1) / double(span) : double(x2 - x1) / double(span);
    const int64_t base = alongX ? y1 : x1;
    auto other = [&](int64_t pos) { return base + R64(double(pos - from) * slope); };

    int i = 0;
    for (int64_t pos = from; pos < to; pos += advance[i], i = (i + 1) % 3) {
        const int64_t end = std::min(pos + cover[i], to);
        if (alongX)
            painter.Draw(pattern.Codes[i], pos, other(pos), end, other(end));
        else
            painter.Draw(pattern.Codes[i], other(pos), pos, other(end), end);
    }
}

void DrawDoubleLine(QPainter &p, int x1, int y1, int x2, int y2, const TPenSpec &pen, int w)
{
    const int t = w / 3;
    p.setPen(gdi::MakePen(gdi::PenStyle::Solid, t, ToQColor(pen.Colour)));
    if (y1 == y2) {
        gdi::Line(p, x1, y1 - t, x2, y2 - t);
        gdi::Line(p, x1, y1 + t, x2, y2 + t);
    } else if (x1 == x2) {
        gdi::Line(p, x1 - t, y1, x2 - t, y2);
        gdi::Line(p, x1 + t, y1, x2 + t, y2);
    } else {
        const double a = std::atan(double(y2 - y1) / double(x2 - x1));
        const int ox = R(t * std::sin(a)), oy = R(t * std::cos(a));
        gdi::Line(p, x1 - ox, y1 + oy, x2 - ox, y2 + oy);
        gdi::Line(p, x1 + ox, y1 - oy, x2 + ox, y2 - oy);
    }
}

} // namespace

const TDashPattern &DashPatternOfStyle(uint8_t style)
{
    return style < 9 ? Patterns[style] : NoPattern;
}

int DashCodeLength(uint8_t code)
{
    switch (code) {
    case 0:
        return 7;
    case 1:
        return 25;
    case 2:
        return 15;
    case 3:
    case 4:
        return 1;
    default:
        return 0;
    }
}

bool PatternedLinesWanted(const TDrawContext &context)
{
    if (context.OutputCanvas && context.AlwaysPatterned)
        return true;
    return context.DisplayThickLines;
}

void DrawPatternedLine(QPainter &p, int x1, int y1, int x2, int y2, const TPenSpec &pen, double k,
                       bool patterned)
{
    // Style 5 is "none": pens from old files may carry it, and it never shows.
    if (pen.Style == psNoneCode || !(k > 0))
        return;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(Qt::NoBrush);
    const QColor colour = ToQColor(pen.Colour);
    const double wide = pen.Width / k;
    // A pen wider than any canvas is a broken value; keep it drawable.
    const int w = std::abs(wide) < 1e6 ? R(wide) : 1000000;
    const gdi::PenStyle style = gdi::PenStyleOfCode(pen.Style);
    if (!patterned) {
        p.setPen(gdi::MakePen(style, style == gdi::PenStyle::Solid ? w : 0, colour));
        gdi::Line(p, x1, y1, x2, y2);
    } else if (pen.Style > psDoubleCode || (w > 0 && pen.Style != psSolidCode && pen.Style != psDoubleCode)) {
        LayDashes(p, x1, y1, x2, y2, pen, k, std::max(0, w));
    } else if (pen.Style == psDoubleCode && w > 0) {
        DrawDoubleLine(p, x1, y1, x2, y2, pen, w);
    } else {
        p.setPen(gdi::MakePen(style, w, colour));
        gdi::Line(p, x1, y1, x2, y2);
    }
    p.restore();
}
