/*
 * Draws, scales, measures and copies a straight line element. Draw maps both end points to canvas
 * pixels in 64 bits and clips the segment against the context's clip rectangle, widened by half
 * the pen. Only then are the coordinates narrowed to int for the patterned-line painter. End marks
 * follow whether or not any part of the line showed, and the extent methods give the axis-aligned
 * box of the two points.
 */
#include "chart/ChartLine.h"

#include "chart/ChartEditor.h"
#include "chart/LineClipping.h"
#include "chart/PatternedLine.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TChartLine::TChartLine(int32_t id) : TChart1D(id)
{
    Kind = ekLine;
    Pen.Style = psSolidCode;
}

namespace {

// Chart to canvas pixels in 64 bits: at high zoom a far point lies beyond the 32-bit range.
int64_t MapToPixel(int32_t v, int32_t source, double scale, int32_t offset)
{
    const double d = (double(v) - double(source)) / scale;
    // Rounds half away from zero. For example, v 150, source 100, scale 2 and offset 10 give d 25
    // and pixel 35; a d of -2.5 becomes -3.
    return offset + static_cast<int64_t>(d >= 0 ? d + 0.5 : d - 0.5);
}

} // namespace

void TChartLine::Draw()
{
    if (!Shown)
        return;
    const TDrawContext &d = Editor().Draw;
    const TDrawTarget t = d.Target();
    if (t.Canvas && t.KX > 0 && t.KY > 0) {
        int64_t x1 = MapToPixel(X1, t.SX, t.KX, t.DX), y1 = MapToPixel(Y1, t.SY, t.KY, t.DY);
        int64_t x2 = MapToPixel(X2, t.SX, t.KX, t.DX), y2 = MapToPixel(Y2, t.SY, t.KY, t.DY);
        // A wide pen reaches half its width beyond the line, so a line just outside the clip
        // rectangle may still show; widen the rectangle by that much.
        const double w = std::abs(Pen.Width / t.KX);
        // Pen width in chart units divided by KX gives pixels: width 40 at KX 4 is 10 pixels, so
        // the margin is 10 / 2 + 1 = 6. The cap of 2^20 bounds the margin for a very wide pen.
        const int64_t margin = w > 1 ? std::min<int64_t>(int64_t(w / 2) + 1, 1 << 20) : 0;
        // The points are narrowed to int only after clipping has brought them within the widened
        // clip rectangle.
        if (ClipLine(x1, y1, x2, y2, int64_t(d.ClipLeft) - margin, int64_t(d.ClipTop) - margin,
                     int64_t(d.ClipRight) + margin, int64_t(d.ClipBottom) + margin))
            DrawPatternedLine(*t.Canvas, int(x1), int(y1), int(x2), int(y2), Pen, t.KX,
                              PatternedLinesWanted(d));
    }
    // End marks are drawn even when there is no canvas or the whole line was clipped away.
    DrawEndMarks();
}

void TChartLine::MergeStyle(TFormatState &state)
{
    MergeStyleRecord(state, Pen, nullptr);
}

void TChartLine::Scale(int32_t originX, int32_t originY, float factorX, float factorY)
{
    const double fx = factorX, fy = factorY;
    // Each point moves about the origin: with origin 100 and factor 2, X1 150 becomes 200. The pen
    // width scales by the horizontal factor alone.
    X1 = R((double(X1) - originX) * fx + originX);
    Y1 = R((double(Y1) - originY) * fy + originY);
    X2 = R((double(X2) - originX) * fx + originX);
    Y2 = R((double(Y2) - originY) * fy + originY);
    Pen.Width = R(fx * Pen.Width);
    // The extents change with the points, so the bounds are computed again.
    UpdateBounds();
}

int32_t TChartLine::ExtentLeft() const { return std::min(X1, X2); }
int32_t TChartLine::ExtentTop() const { return std::min(Y1, Y2); }
int32_t TChartLine::ExtentRight() const { return std::max(X1, X2); }
int32_t TChartLine::ExtentBottom() const { return std::max(Y1, Y2); }

TChartElement *TChartLine::Clone()
{
    auto *copy = new TChartLine(Id);
    CloneBaseInto(copy);
    copy->X1 = X1;
    copy->Y1 = Y1;
    copy->X2 = X2;
    copy->Y2 = Y2;
    return copy;
}
