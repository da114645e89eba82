/*
 * Dragging the selection is driven by press, move and release. Press syncs every outline of the
 * selection and follower lists and records each one's Next geometry as a base. Moves past the
 * pixel threshold start the outline drag and place all outlines at their base plus the pointer's
 * chart offset from the press. Release either commits them under one undo snapshot or, with a zero
 * offset, only erases them. Done makes every later event a no-op.
 */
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
    // The sync runs before the bases are taken, so every base is the Next geometry as it stands
    // after SyncOutline.
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list)
            o->Element->SyncOutline();
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list)
            Dragged.Bases.push_back({o, o->Next});
    if (!editor.SelectionList.empty())
        Dragged.Corner = TPointI{editor.SelectionList.front()->Next.Left, editor.SelectionList.front()->Next.Top};
}

void TMoveSelectionTool::Follow(const TPointerEvent &event)
{
    Dragged.Follow(Host, {ClampInt32(int64_t(event.Chart.x) - Start.Chart.x),
                          ClampInt32(int64_t(event.Chart.y) - Start.Chart.y)});
}

void TMoveSelectionTool::Move(const TPointerEvent &event)
{
    if (Done || Dragged.Bases.empty())
        return;
    if (!Dragging) {
        // Distance is the Manhattan distance in pixels: moving 2 right and 1 down reaches 3 and
        // starts the drag.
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
    // The offset can come back to zero, for example when the pointer returns or the grid snaps
    // back. Then nothing is committed and no undo step is taken.
    if (Dragged.Offset.x == 0 && Dragged.Offset.y == 0) {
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
    // Re-syncing drops the dragged geometry the outlines still hold in Next.
    for (const TDraggedOutlines::TBase &b : Dragged.Bases)
        b.Outline->Element->SyncOutline();
    RefreshHandles(editor);
    Host.OverlayChanged();
}
