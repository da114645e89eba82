#include "chart/ChartLine.h"

#include "chart/ChartEditor.h"
#include "platform/GdiCanvas.h"

#include <QPainter>
#include <algorithm>

TChartLine::TChartLine(int32_t id) : TChart1D(id)
{
    Kind = ekLine;
    Pen.Style = psSolidCode;
}

void TChartLine::Draw()
{
    if (!Shown)
        return;
    const TDrawTarget t = Editor().Draw.Target();
    if (!t.Canvas)
        return;
    QPainter &p = *t.Canvas;
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(Qt::NoBrush);
    const int width = R(Pen.Width / t.KX);
    const gdi::PenStyle style = gdi::PenStyleOfCode(Pen.Style);
    p.setPen(gdi::MakePen(style, style == gdi::PenStyle::Solid ? width : 0, ToQColor(Pen.Colour)));
    gdi::Line(p, t.X(X1), t.Y(Y1), t.X(X2), t.Y(Y2));
    p.restore();
    DrawEndMarks();
}

void TChartLine::MergeStyle(TFormatState &state)
{
    if (!state.Seen) {
        state.Seen = true;
        state.PenColour = Pen.Colour;
        state.PenWidth = Pen.Width;
        state.PenStyle = Pen.Style;
        state.PenDiffers = false;
        state.FillStyleDiffers = false;
        return;
    }
    if (state.PenColour != Pen.Colour)
        state.PenColour = MixedColour;
    if (state.PenStyle != Pen.Style || state.PenWidth != Pen.Width)
        state.PenDiffers = true;
}

void TChartLine::Scale(int32_t originX, int32_t originY, float factorX, float factorY)
{
    const double fx = factorX, fy = factorY;
    X1 = R((double(X1) - originX) * fx + originX);
    Y1 = R((double(Y1) - originY) * fy + originY);
    X2 = R((double(X2) - originX) * fx + originX);
    Y2 = R((double(Y2) - originY) * fy + originY);
    Pen.Width = R(fx * Pen.Width);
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
