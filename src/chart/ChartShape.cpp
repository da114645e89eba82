/*
 * Paints a shape element into its pixel box with the element's brush and pen, and merges and
 * copies its style. The box is shrunk by half the pen width on every side, so the stroke lies
 * inside the element's box.
 */
#include "chart/ChartShape.h"

#include "chart/ChartEditor.h"
#include "chart/PixelBox.h"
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
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A clear brush takes the brush's own colour; any other style fills with FillColour.
    p.setBrush(gdi::MakeBrush(Brush.Style, ToQColor(Brush.Style != bsClearCode ? FillColour : Brush.Colour)));
    const int penWidth = R(Pen.Width / t.KX);
    p.setPen(gdi::MakePen(gdi::PenStyleOfCode(Pen.Style), penWidth, ToQColor(Pen.Colour)));
    // In 64 bits: at a far zoom a large box passes the 32-bit pixel range.
    const int64_t h = penWidth / 2;
    const TPixelBox box = PixelBox(t, Left, Top, Width, Height);
    const TPixelBox inside{box.Left + h, box.Top + h, box.Right - h, box.Bottom - h};
    const int margin = penWidth + 2;
    switch (ShapeKind) {
    case skRectangle:
        DrawRectangle(p, inside, margin);
        break;
    case skRoundRect: {
        // The corner is an eighth of the longer side in pixels: a box 800 wide and 400 high at KX
        // 2 gives 800 / 2 / 8 = 50.
        const int64_t corner = Height < Width ? PixelRound(Width / t.KX / 8) : PixelRound(Height / t.KY / 8);
        DrawRoundRect(p, inside, corner, corner, margin);
        break;
    }
    case skEllipse:
        DrawEllipse(p, inside, margin);
        break;
    // An unknown ShapeKind paints nothing, but the box marks are still drawn.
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
