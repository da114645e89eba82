// Rubber-band outlines: drawn on the drawing area's own canvas with an inverting pen, so that
// drawing a figure a second time erases it and a drag needs no repaint of the chart.
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartShape.h"
#include "chart/Outline.h"
#include "chart/OutlineDrawing.h"
#include "platform/GdiCanvas.h"

#include <QPainter>

namespace {

// True only for a box that has an outline of its own that is not a follower's, meaning the box
// itself is selected.
bool BoxSelected(const TChartElement *box)
{
    return box && box->Outline && !box->Outline->Follower;
}

// Draws from outline.Drawn, not Next. Positions are mapped with sx and sy, and sizes are divided
// by the scale S, so everything ends up in window pixels.
void DrawGeometry(QPainter &p, const TChartElement *element, const TOutline &outline)
{
    const TDrawContext &d = Editor().Draw;
    const TOutlineGeometry &g = outline.Drawn;
    const double S = d.S;
    const int x0 = d.sx(g.Left), y0 = d.sy(g.Top);
    const int w = R(g.Width / S), h = R(g.Height / S);

    // A follower line drawn from the Drawn box only when both of its boxes are selected. With one
    // end selected, the stored point at the other end (LineX2/LineY2 when the start is selected)
    // is joined to the box corner of the moving end. With neither selected, nothing is drawn.
    if (outline.Follower && element->Kind == ekLine) {
        const auto *line = static_cast<const TChart1D *>(element);
        const bool startSel = BoxSelected(line->StartBox);
        const bool endSel = BoxSelected(line->EndBox);
        if (startSel && endSel)
            gdi::Line(p, x0, y0, x0 + w, y0 + h);
        else if (startSel)
            gdi::Line(p, d.sx(outline.LineX2), d.sy(outline.LineY2), x0, y0);
        else if (endSel)
            gdi::Line(p, d.sx(outline.LineX1), d.sy(outline.LineY1), x0 + w, y0 + h);
        return;
    }

    switch (element->Kind) {
    case ekText: {
        // The corners, taken in the order 0, 1, 3, 2, are offsets from the box origin, scaled like
        // the sizes.
        const int order[4] = {0, 1, 3, 2};
        QPoint pts[4];
        for (int i = 0; i < 4; ++i) {
            const TPointI &c = g.Corners[order[i]];
            pts[i] = QPoint(x0 + R(c.x / S), y0 + R(c.y / S));
        }
        gdi::Polygon(p, pts, 4);
        break;
    }
    case ekShape:
        switch (static_cast<const TChartShape *>(element)->ShapeKind) {
        case skRectangle:
            gdi::Rectangle(p, x0, y0, x0 + w, y0 + h);
            break;
        case skRoundRect: {
            // The corner is an eighth of the longer side: w = 80 and h = 40 give 10.
            const int corner = R(std::max(w, h) / 8.0);
            gdi::RoundRect(p, x0, y0, x0 + w, y0 + h, corner, corner);
            break;
        }
        case skEllipse:
            gdi::Ellipse(p, x0, y0, x0 + w, y0 + h);
            break;
        default:
            break;
        }
        break;
    case ekLine:
        gdi::Line(p, x0, y0, x0 + w, y0 + h);
        break;
    case ekArc:
        if (g.Straight) {
            gdi::Line(p, x0, y0, x0 + w, y0 + h);
        } else {
            // The outline holds the end point and the start point relative to it.
            gdi::Arc(p, d.sx(g.ArcRect[0]), d.sy(g.ArcRect[1]), d.sx(g.ArcRect[2]),
                     d.sy(g.ArcRect[3]), x0 + w, y0 + h, x0, y0);
        }
        break;
    case ekImage:
        gdi::Rectangle(p, x0, y0, x0 + w, y0 + h);
        break;
    default:
        break; // a group has no figure of its own
    }
}

} // namespace

// Does nothing for a null outline. When the surface is missing or cannot be begun, Drawn and Shown
// are still updated, so the recorded state follows the calls even though nothing was painted.
void TChartElement::DrawOutline(TOutline *outline, bool eraseOld, bool drawNew, bool dotted)
{
    if (!outline)
        return;
    TChartEditor &ed = Editor();
    QPaintDevice *surface = ed.WindowSurface();
    QPainter p;
    const bool painting = surface && p.begin(surface);
    if (painting) {
        // XOR with white inverts each pixel, so drawing the same figure again restores the screen;
        // that is how the old geometry is erased.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setBrush(Qt::NoBrush);
        const gdi::PenStyle style = (dotted || outline->Follower)
                                        ? gdi::PenStyle::DashDotDot
                                        : gdi::PenStyleOfCode(ed.OutlineStyle);
        p.setPen(gdi::MakePen(style, 1, Qt::white));
    }
    // The constructor sets Drawn.Left to NotDrawn, so the first call skips the erase.
    if (painting && eraseOld && outline->Drawn.Left != NotDrawn)
        DrawGeometry(p, this, *outline);
    // Next becomes Drawn even when drawNew is false, so the next erase targets this geometry.
    // Shown tells PaintShownOutlines whether the figure is now on screen.
    outline->Drawn = outline->Next;
    outline->Shown = drawNew;
    if (painting && drawNew)
        DrawGeometry(p, this, *outline);
}

// Antialiasing is turned off so that the XOR touches exactly the pixels DrawOutline inverted.
// Groups are skipped because they have no figure. save and restore leave the caller's painter as
// it was.
void PaintShownOutlines(QPainter &painter, TChartEditor &editor)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setBrush(Qt::NoBrush);
    for (const std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList}) {
        for (const TOutline *o : *list) {
            if (!o->Shown || !o->Element || o->Element->Kind == ekGroup)
                continue;
            const gdi::PenStyle style = o->Follower ? gdi::PenStyle::DashDotDot
                                                    : gdi::PenStyleOfCode(editor.OutlineStyle);
            painter.setPen(gdi::MakePen(style, 1, Qt::white));
            DrawGeometry(painter, o->Element, *o);
        }
    }
    painter.restore();
}

namespace {
// Descends through nested groups to their leaves and draws each shown outline.
void PaintDeep(QPainter &painter, const TChartElement *element)
{
    if (element->Kind == ekGroup) {
        for (const TChartElement *child : static_cast<const TChartGroup *>(element)->Children)
            PaintDeep(painter, child);
        return;
    }
    if (element->Outline && element->Outline->Shown)
        DrawGeometry(painter, element, *element->Outline);
}
} // namespace

// Every figure uses the dotted pen, matching DrawOutlineDeep, which always draws dotted.
void PaintOutlineDeep(QPainter &painter, const TChartElement *element)
{
    if (!element)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(gdi::MakePen(gdi::PenStyle::DashDotDot, 1, Qt::white));
    PaintDeep(painter, element);
    painter.restore();
}

// For a group, the outline argument is ignored: each child with an outline is passed its own, and
// children without one are skipped.
void TChartElement::DrawOutlineDeep(TOutline *outline, bool eraseOld, bool drawNew)
{
    if (Kind == ekGroup) {
        for (TChartElement *child : static_cast<TChartGroup *>(this)->Children) {
            if (child->Outline)
                child->DrawOutlineDeep(child->Outline, eraseOld, drawNew);
        }
        return;
    }
    DrawOutline(outline, eraseOld, drawNew, true);
}
