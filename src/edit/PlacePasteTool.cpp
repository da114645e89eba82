/*
 * Keeps a pending paste's outlines under the pointer until it is placed or taken away. The
 * constructor records a base geometry for each outline in the selection and follower lists, keeps
 * the top-level elements that are not followers as the paste, and fixes the anchor at the first
 * one's centre. Press, Move and Release all go through Follow, which offsets the pointer by that
 * anchor. Place and Cancel both end in Finish, which clears the pending flag and refreshes the
 * handles; from then on Done makes every later call return at once.
 */
#include "edit/PlacePasteTool.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "edit/EditHost.h"
#include "edit/OutlineDrag.h"
#include "edit/Selection.h"

#include <algorithm>

TPlacePasteTool::TPlacePasteTool(TEditHost &host) : TEditTool(host)
{
    TChartEditor &editor = Host.ChartEditor();
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list) {
            // Each outline is synced before its base is recorded, so the drag starts from the
            // element's current geometry.
            o->Element->SyncOutline();
            Dragged.Bases.push_back({o, o->Next});
            // Follower lines and group members move with the paste, but only top-level elements
            // that are not followers are listed as pasted, and those are what Cancel removes.
            if (!o->Follower && !o->Element->Group)
                Pasted.push_back(o->Element);
        }
    if (!Pasted.empty()) {
        const TChartElement *first = Pasted.front();
        // Computed in 64 bits and then clamped, so Left plus half the width cannot overflow; Left
        // 100 and Width 41 give 120.
        Anchor = TPointI{ClampInt32(int64_t(first->Left) + first->Width / 2), ClampInt32(int64_t(first->Top) + first->Height / 2)};
        const TOutline *o = first->Outline;
        Dragged.Corner = o ? TPointI{o->Next.Left, o->Next.Top} : TPointI{first->Left, first->Top};
    }
}

void TPlacePasteTool::Press(const TPointerEvent &event)
{
    Follow(event);
}

void TPlacePasteTool::Follow(const TPointerEvent &event)
{
    if (Done)
        return;
    // Pointer at (500, 300) with anchor (120, 80) passes the offset (380, 220).
    Dragged.Follow(Host, {ClampInt32(int64_t(event.Chart.x) - Anchor.x), ClampInt32(int64_t(event.Chart.y) - Anchor.y)});
}

void TPlacePasteTool::Move(const TPointerEvent &event)
{
    Follow(event);
}

void TPlacePasteTool::Release(const TPointerEvent &event)
{
    // Follow runs first so the commit uses the release position rather than the last Move's.
    Follow(event);
    Place();
}

void TPlacePasteTool::Place()
{
    if (Done)
        return;
    // The elements were hidden: they show where their outlines are, moved or not.
    CommitOutlines(Host, true);
    Finish();
}

void TPlacePasteTool::Cancel()
{
    if (Done)
        return;
    TChartEditor &editor = Host.ChartEditor();
    EraseOutlines(editor);
    editor.DeselectAll();
    // The paste's undo step gives back the chart from before it; without one (undo is off)
    // the pasted elements are taken away here.
    if (!editor.DropLastUndoStep()) {
        const std::vector<TChartElement *> pasted = Pasted;
        // Elements leave the chart's list before they are forgotten and deleted, so the list never
        // holds a freed pointer.
        std::erase_if(editor.Elements(), [&](TChartElement *e) {
            return std::find(pasted.begin(), pasted.end(), e) != pasted.end();
        });
        for (TChartElement *e : pasted) {
            editor.ForgetElement(e);
            delete e;
        }
        editor.ViewIndex.Invalidate();
    }
    Finish();
}

void TPlacePasteTool::Finish()
{
    // Set first, so that a later Place, Cancel or pointer event does nothing.
    Done = true;
    Dragged.Bases.clear();
    Pasted.clear();
    TChartEditor &editor = Host.ChartEditor();
    editor.PastePending = false;
    RefreshHandles(editor);
    Host.SelectionChanged();
    Host.OverlayChanged();
}
