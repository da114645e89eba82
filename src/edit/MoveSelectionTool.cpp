#include "edit/MoveSelectionTool.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "edit/EditHost.h"
#include "edit/OutlineDrag.h"
#include "edit/Selection.h"

#include <QString>

void TMoveSelectionTool::Press(const TPointerEvent &event)
{
    Start = event;
    TChartEditor &editor = Host.ChartEditor();
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list)
            o->Element->SyncOutline();
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list)
            Bases.push_back({o, o->Next});
    if (!editor.SelectionList.empty())
        Anchor = TPointI{editor.SelectionList.front()->Next.Left, editor.SelectionList.front()->Next.Top};
}

void TMoveSelectionTool::Follow(const TPointerEvent &event)
{
    TPointI d{ClampInt32(int64_t(event.Chart.x) - Start.Chart.x), ClampInt32(int64_t(event.Chart.y) - Start.Chart.y)};
    const TGridSnap grid = Host.Grid();
    if (grid.On) {
        const TPointI snapped = grid.Snap({ClampInt32(int64_t(Anchor.x) + d.x), ClampInt32(int64_t(Anchor.y) + d.y)});
        d = {ClampInt32(int64_t(snapped.x) - Anchor.x), ClampInt32(int64_t(snapped.y) - Anchor.y)};
    }
    if (d == Delta)
        return;
    Delta = d;
    for (const TBase &b : Bases)
        PlaceOutline(*b.Outline, b.Geometry, d.x, d.y);
    RedrawOutlines(Host.ChartEditor());
    Host.OverlayChanged();
}

void TMoveSelectionTool::Move(const TPointerEvent &event)
{
    if (Done || Bases.empty())
        return;
    if (!Dragging) {
        if ((event.Pixel - Start.Pixel).manhattanLength() < Threshold)
            return;
        Dragging = true;
        StartOutlineDrag(Host);
    }
    Follow(event);
}

void TMoveSelectionTool::Release(const TPointerEvent &event)
{
    if (Done)
        return;
    Done = true;
    if (!Dragging)
        return;
    Follow(event);
    TChartEditor &editor = Host.ChartEditor();
    if (Delta.x == 0 && Delta.y == 0) {
        EraseOutlines(editor);
        RefreshHandles(editor);
        Host.OverlayChanged();
        return;
    }
    editor.TakeUndoSnapshot(QStringLiteral("move"));
    CommitOutlines(Host, true);
}

void TMoveSelectionTool::Cancel()
{
    if (Done)
        return;
    Done = true;
    if (!Dragging)
        return;
    TChartEditor &editor = Host.ChartEditor();
    EraseOutlines(editor);
    for (const TBase &b : Bases)
        b.Outline->Element->SyncOutline();
    RefreshHandles(editor);
    Host.OverlayChanged();
}
