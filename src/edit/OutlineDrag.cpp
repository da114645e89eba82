/*
 * Shared outline handling for drags. A tool calls StartOutlineDrag once, then
 * TDraggedOutlines::Follow for each pointer move, then either EraseOutlines or CommitOutlines.
 * Every step walks the selection and follower lists together, and each outline's Next geometry is
 * the only state passed from placing to committing. CommitOutlines calls CommitOne on each outline
 * to write Next back into its element by kind.
 */
#include "edit/OutlineDrag.h"

#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/Outline.h"
#include "edit/EditHost.h"

#include <vector>

namespace {

void DrawAll(TChartEditor &editor, bool erase, bool draw)
{
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list)
            if (o->Element)
                o->Element->DrawOutline(o, erase, draw, false);
}

bool BoxSelected(const TChartElement *box)
{
    // A box counts as selected only when its own outline is not a follower.
    return box && box->Outline && !box->Outline->Follower;
}

void CommitOne(TOutline *o)
{
    TChartElement *e = o->Element;
    const TOutlineGeometry &g = o->Next;
    // Invalidated before and after the change so both the old and the new area are repainted.
    e->Invalidate();
    switch (e->Kind) {
    case ekLine: {
        auto *line = static_cast<TChart1D *>(e);
        const int32_t dx = g.Left - line->X1, dy = g.Top - line->Y1;
        if (!o->Follower) {
            line->X1 += dx, line->Y1 += dy, line->X2 += dx, line->Y2 += dy;
            break;
        }
        // For a follower line: with only the start box selected, only the start moves, and with
        // only the end box selected, only the end moves. When both boxes or neither are selected,
        // the whole line shifts.
        const bool startSel = BoxSelected(line->StartBox), endSel = BoxSelected(line->EndBox);
        if (startSel || !endSel)
            line->X1 += dx, line->Y1 += dy;
        if (endSel || !startSel)
            line->X2 += dx, line->Y2 += dy;
        break;
    }
    case ekArc: {
        auto *arc = static_cast<TChartArc *>(e);
        // For a curved line the outline corner is its end point (X2, Y2); the start is moved by
        // the same delta.
        const int32_t dx = g.Left - arc->X2, dy = g.Top - arc->Y2;
        arc->X2 = g.Left, arc->Y2 = g.Top;
        arc->X1 += dx, arc->Y1 += dy;
        arc->ArcLeft = g.ArcRect[0], arc->ArcTop = g.ArcRect[1];
        arc->ArcRight = g.ArcRect[2], arc->ArcBottom = g.ArcRect[3];
        arc->Straight = g.Straight;
        break;
    }
    default:
        e->Left = g.Left;
        e->Top = g.Top;
        break;
    }
    if (e->Kind != ekGroup)
        e->UpdateBounds();
    e->Invalidate();
    e->Shown = true;
}

} // namespace

void ShiftOutline(TOutline &outline, int32_t dx, int32_t dy)
{
    PlaceOutline(outline, outline.Next, dx, dy);
}

void PlaceOutline(TOutline &outline, const TOutlineGeometry &base, int32_t dx, int32_t dy)
{
    // Copying the base first keeps the call correct when base is outline.Next itself, as
    // ShiftOutline passes.
    const TOutlineGeometry from = base;
    TOutlineGeometry &g = outline.Next;
    g = from;
    g.Left = ClampInt32(int64_t(from.Left) + dx);
    g.Top = ClampInt32(int64_t(from.Top) + dy);
    if (outline.Element && outline.Element->Kind == ekArc) {
        for (int i = 0; i < 4; i += 2) {
            g.ArcRect[i] = ClampInt32(int64_t(from.ArcRect[i]) + dx);
            g.ArcRect[i + 1] = ClampInt32(int64_t(from.ArcRect[i + 1]) + dy);
        }
    }
}

bool TDraggedOutlines::Follow(TEditHost &host, TPointI offset)
{
    TPointI d = offset;
    const TGridSnap grid = host.Grid();
    if (grid.On) {
        // Snapping the corner moved by the offset, not the pointer, puts that corner on the grid.
        // Because the comparison is made after snapping, pointer moves within one grid step cause
        // no redraw.
        const TPointI snapped = grid.Snap({ClampInt32(int64_t(Corner.x) + d.x), ClampInt32(int64_t(Corner.y) + d.y)});
        d = {ClampInt32(int64_t(snapped.x) - Corner.x), ClampInt32(int64_t(snapped.y) - Corner.y)};
    }
    if (d == Offset)
        return false;
    Offset = d;
    for (const TBase &b : Bases)
        PlaceOutline(*b.Outline, b.Geometry, d.x, d.y);
    RedrawOutlines(host.ChartEditor());
    host.OverlayChanged();
    return true;
}

void StartOutlineDrag(TEditHost &host)
{
    TChartEditor &editor = host.ChartEditor();
    editor.HideHandles();
    DrawAll(editor, false, true);
    host.OverlayChanged();
}

void RedrawOutlines(TChartEditor &editor)
{
    DrawAll(editor, true, true);
}

void EraseOutlines(TChartEditor &editor)
{
    DrawAll(editor, true, false);
}

void CommitOutlines(TEditHost &host, bool moved)
{
    TChartEditor &editor = host.ChartEditor();
    EraseOutlines(editor);
    // With moved false nothing is applied: the outlines are only erased, the handles are placed
    // again and the chart is not marked modified.
    if (moved) {
        for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
            for (TOutline *o : *list)
                if (o->Element)
                    CommitOne(o);
    }
    if (editor.SelectionList.size() == 1 && editor.SelectionList.front()->Element)
        editor.SelectionList.front()->Element->PlaceHandles();
    if (moved)
        editor.MarkModified();
    host.OverlayChanged();
}
