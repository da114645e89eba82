#include "chart/ChartShape.h"

#include "chart/ChartEditor.h"
#include "platform/GdiCanvas.h"

#include <QPainter>

TChartShape::TChartShape(int32_t id) : TChart2D(id)
{
    Kind = ekShape;
}

void TChartShape::Draw()
{
    if (!Shown)
        return;
    const TDrawTarget t = Editor().Draw.Target();
    if (!t.Canvas)
        return;
    QPainter &p = *t.Canvas;
    const int x = t.X(Left), y = t.Y(Top);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(gdi::MakeBrush(Brush.Style, ToQColor(Brush.Style != bsClearCode ? FillColour : Brush.Colour)));
    const int penWidth = R(Pen.Width / t.KX);
    p.setPen(gdi::MakePen(gdi::PenStyleOfCode(Pen.Style), penWidth, ToQColor(Pen.Colour)));
    const int h = penWidth / 2;
    const int w = R(Width / t.KX);
    const int v = R(Height / t.KY);
    switch (ShapeKind) {
    case skRectangle:
        gdi::Rectangle(p, x + h, y + h, x + w - h, y + v - h);
        break;
    case skRoundRect: {
        const int corner = Height < Width ? R(Width / t.KX / 8) : R(Height / t.KY / 8);
        gdi::RoundRect(p, x + h, y + h, x + w - h, y + v - h, corner, corner);
        break;
    }
    case skEllipse:
        gdi::Ellipse(p, x + h, y + h, x + w - h, y + v - h);
        break;
    default:
        break;
    }
    p.restore();
    DrawBoxMarks();
}

void TChartShape::MergeStyle(TFormatState &state)
{
    if (!state.Seen) {
        state.Seen = true;
        state.FillColour = Brush.Colour;
        state.FillStyle = Brush.Style;
        state.PenColour = Pen.Colour;
        state.PenWidth = Pen.Width;
        state.PenStyle = Pen.Style;
        state.PenDiffers = false;
        state.FillStyleDiffers = false;
        return;
    }
    if (state.PenColour != Pen.Colour)
        state.PenColour = MixedColour;
    if (state.FillColour != Brush.Colour)
        state.FillColour = MixedColour;
    if (state.PenStyle != Pen.Style || state.PenWidth != Pen.Width)
        state.PenDiffers = true;
    if (state.FillStyle != Brush.Style)
        state.FillStyleDiffers = true;
}

TChartElement *TChartShape::Clone()
{
    auto *copy = new TChartShape(Id);
    CloneBaseInto(copy);
    copy->ShapeKind = ShapeKind;
    return copy;
}
