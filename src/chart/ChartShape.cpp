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
    MergeStyleRecord(state, Pen, &Brush);
}

TChartElement *TChartShape::Clone()
{
    auto *copy = new TChartShape(Id);
    CloneBaseInto(copy);
    copy->ShapeKind = ShapeKind;
    return copy;
}
