/*
 * Turns a press, drag and release into a new chart element of the kind the tool tag names. Press
 * and Follow keep the grid-snapped From and To points and the last pixel; Move starts drawing only
 * once the pointer has gone Threshold pixels, and while drawing PaintOverlay draws the rubber
 * figure from those points. Release ends the tool once: the text tag hands a pixel rectangle to
 * the host's in-place editor, and the other tags build a line, curved line or shape, give it the
 * editor's default pen and fill, take one undo snapshot, then add and select it.
 */
#include "edit/CreateElementTool.h"

#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "edit/EditHost.h"
#include "edit/Selection.h"
#include "platform/GdiCanvas.h"

#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// The chord of a quarter circle is r·√2, so r = h·√2 and the centre lies h from the chord's
// midpoint. Example: start (0,0), end (10,0) gives u = (0,1), centre (5,-5), r ≈ 7.07 and box
// (-2,-12,12,2). A zero-length chord leaves the centre on the midpoint and r at 0, so all four
// edges fall on that point.
void QuarterArcBox(TPointI start, TPointI end, int32_t box[4])
{
    const double mx = (double(start.x) + end.x) / 2, my = (double(start.y) + end.y) / 2;
    const double len = std::hypot(double(end.x) - start.x, double(end.y) - start.y);
    const double h = len / 2;
    double cx = mx, cy = my;
    if (len > 0) {
        // The bulge points along u; the centre of a quarter circle lies h back from the chord.
        const double ux = (double(start.y) - end.y) / len, uy = (double(end.x) - start.x) / len;
        cx = mx - h * ux;
        cy = my - h * uy;
    }
    const double r = h * std::sqrt(2.0);
    box[0] = ClampInt32(std::llround(cx - r));
    box[1] = ClampInt32(std::llround(cy - r));
    box[2] = ClampInt32(std::llround(cx + r));
    box[3] = ClampInt32(std::llround(cy + r));
}

void TCreateElementTool::Press(const TPointerEvent &event)
{
    Start = event;
    EndPixel = event.Pixel;
    From = To = Host.Grid().Snap(event.Chart);
}

void TCreateElementTool::Follow(const TPointerEvent &event)
{
    EndPixel = event.Pixel;
    TPointI p = Host.Grid().Snap(event.Chart);
    const int64_t dx = int64_t(p.x) - From.x, dy = int64_t(p.y) - From.y;
    // Example: a drag of dx = 30, dy = 10 keeps From.y, giving a horizontal line.
    if (Tag == ttRightLine) {
        // A right-angled line runs along its larger extent; equal extents give a vertical line.
        if (std::llabs(dy) < std::llabs(dx))
            p.y = From.y;
        else
            p.x = From.x;
    } else if (event.Shift && (Tag == ttEllipse || Tag == ttRoundRect || Tag == ttRectangle)) {
        // The shorter extent sets the side and each sign is kept, so dx = 40, dy = -25 ends at
        // From + (25,-25). The sums are made in 64 bits and passed through ClampInt32.
        const int64_t side = std::min(std::llabs(dx), std::llabs(dy));
        p.x = ClampInt32(From.x + (dx < 0 ? -side : side));
        p.y = ClampInt32(From.y + (dy < 0 ? -side : side));
    }
    To = p;
}

void TCreateElementTool::Move(const TPointerEvent &event)
{
    if (Done)
        return;
    // Until the pointer has gone Threshold pixels from the press, by Manhattan distance, nothing
    // is drawn. Once Drawing is set it stays set, so moving back near the press keeps the figure.
    if (!Drawing && (event.Pixel - Start.Pixel).manhattanLength() < Threshold)
        return;
    Drawing = true;
    Follow(event);
    Host.OverlayChanged();
}

void TCreateElementTool::Release(const TPointerEvent &event)
{
    if (Done)
        return;
    // Setting Done first makes Running false and turns any later Move, Release or overlay paint
    // into nothing. A release past the threshold counts as a drag even when no Move came before
    // it.
    Done = true;
    if (Drawing || (event.Pixel - Start.Pixel).manhattanLength() >= Threshold) {
        Drawing = true;
        Follow(event);
    }
    Host.OverlayChanged();
    if (Tag == ttText) {
        // The in-place editor makes the text when it closes with something typed.
        const int width = Drawing ? std::abs(EndPixel.x() - Start.Pixel.x()) : 0;
        Host.BeginNewText(QPoint(std::min(Start.Pixel.x(), EndPixel.x()), std::min(Start.Pixel.y(), EndPixel.y())),
                          width);
        return;
    }
    // A drag whose ends snap to the same grid point adds nothing.
    if (!Drawing || (From == To))
        return;
    TChartEditor &editor = Host.ChartEditor();
    TChartElement *element = nullptr;
    switch (Tag) {
    case ttLine:
    case ttRightLine: {
        auto *line = new TChartLine(-1);
        line->X1 = From.x, line->Y1 = From.y, line->X2 = To.x, line->Y2 = To.y;
        element = line;
        break;
    }
    case ttArc: {
        auto *arc = new TChartArc(-1);
        arc->X1 = From.x, arc->Y1 = From.y, arc->X2 = To.x, arc->Y2 = To.y;
        int32_t box[4];
        QuarterArcBox(From, To, box);
        arc->ArcLeft = box[0], arc->ArcTop = box[1], arc->ArcRight = box[2], arc->ArcBottom = box[3];
        element = arc;
        break;
    }
    case ttEllipse:
    case ttRoundRect:
    case ttRectangle: {
        if (From.x == To.x || From.y == To.y)
            return; // a shape without width or height is nothing to see
        auto *shape = new TChartShape(-1);
        shape->ShapeKind = Tag == ttEllipse ? skEllipse : Tag == ttRoundRect ? skRoundRect : skRectangle;
        shape->Left = std::min(From.x, To.x);
        shape->Top = std::min(From.y, To.y);
        shape->Width = ClampInt32(std::llabs(int64_t(To.x) - From.x));
        shape->Height = ClampInt32(std::llabs(int64_t(To.y) - From.y));
        element = shape;
        break;
    }
    // The pointer, page-selection and any other tag add nothing; no element has been made at this
    // point.
    default:
        return;
    }
    // A new line or shape takes the default line style, and a shape the default fill.
    element->Pen = editor.DefaultLine;
    if (element->Kind == ekShape) {
        element->Brush.Style = editor.DefaultFillStyle;
        element->FillColour = editor.DefaultFillColour;
        // FillColour is always stored, but the brush takes the colour only when the default fill
        // style is not clear.
        if (editor.DefaultFillStyle != bsClearCode)
            element->Brush.Colour = editor.DefaultFillColour;
    }
    // The snapshot is taken before the element is added, so this one undo step covers the
    // addition. Bounds are updated only after the editor holds the element.
    editor.TakeUndoSnapshot(QStringLiteral("add"));
    editor.AddElement(element);
    element->UpdateBounds();
    element->Invalidate();
    Created = element;
    SelectOnly(Host, element);
    editor.MarkModified();
}

void TCreateElementTool::Cancel()
{
    // Ends the tool without adding anything; the repaint drops the figure.
    Done = true;
    Host.OverlayChanged();
}

void TCreateElementTool::PaintOverlay(QPainter &painter) const
{
    if (!Drawing || Done)
        return;
    const TDrawContext &d = Host.ChartEditor().Draw;
    const int x1 = d.sx(From.x), y1 = d.sy(From.y), x2 = d.sx(To.x), y2 = d.sy(To.y);
    painter.save();
    // The figure is drawn in white dots with XOR over the view image. Its ends are chart points
    // turned into drawing-area pixels by sx and sy.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(gdi::MakePen(gdi::PenStyle::Dot, 1, Qt::white));
    const int l = std::min(x1, x2), t = std::min(y1, y2), r = std::max(x1, x2), b = std::max(y1, y2);
    switch (Tag) {
    case ttLine:
    case ttRightLine:
        gdi::Line(painter, x1, y1, x2, y2);
        break;
    case ttArc: {
        int32_t box[4];
        QuarterArcBox(From, To, box);
        gdi::Arc(painter, d.sx(box[0]), d.sy(box[1]), d.sx(box[2]), d.sy(box[3]), x1, y1, x2, y2);
        break;
    }
    case ttEllipse:
        gdi::Ellipse(painter, l, t, r, b);
        break;
    case ttRoundRect: {
        // The corner is an eighth of the larger side, rounded: an 80 by 40 pixel box gets 10.
        const int corner = int(std::lround(std::max(r - l, b - t) / 8.0));
        gdi::RoundRect(painter, l, t, r, b, corner, corner);
        break;
    }
    case ttRectangle:
        gdi::Rectangle(painter, l, t, r, b);
        break;
    case ttText:
        // The text frame is as wide as the drag and 16 pixels tall from its top.
        painter.drawRect(QRect(QPoint(l, t), QPoint(r, t + 16)));
        break;
    default:
        break;
    }
    painter.restore();
}
