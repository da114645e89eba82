/*
 * Hit-testing, selecting and nudging chart elements, all working through the editor's selection
 * and follower outline lists. Each function that changes the selection ends with RefreshHandles
 * and then the host's SelectionChanged, in that order. TopElementAt and SelectInFrame ask the view
 * index for nearby elements instead of walking the whole chart. NudgeSelection takes an undo
 * snapshot, syncs every outline, shifts each one and then commits them all.
 */
#include "edit/Selection.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/Outline.h"
#include "edit/EditHost.h"
#include "edit/OutlineDrag.h"

#include <QString>

TChartElement *TopElementAt(TChartEditor &editor, TPointI point, TChartText **textHit)
{
    // The index answers only the elements near the point; the room covers line handles.
    const int32_t room = int32_t(std::min<double>(1 << 28, editor.HandleWidth() * double(editor.Draw.S))) + 2;
    const auto &near = editor.ViewIndex.Query(editor.Elements(), TRectI{point.x, point.y, point.x, point.y}, room);
    // Walked from the back, so the last entry in the answer that hits is the one returned.
    for (auto it = near.rbegin(); it != near.rend(); ++it) {
        TChartText *t = nullptr;
        // Hidden elements, such as those of a paste not yet placed, never answer a hit.
        if ((*it)->Shown && (*it)->HitTest(point, t)) {
            if (textHit)
                *textHit = t;
            return *it;
        }
    }
    // Cleared on a miss, so the caller never keeps a text from an earlier call.
    if (textHit)
        *textHit = nullptr;
    return nullptr;
}

std::vector<TChartElement *> SelectedTopLevel(const TChartEditor &editor)
{
    std::vector<TChartElement *> out;
    for (const TOutline *o : editor.SelectionList)
        if (o->Element && !o->Element->Group)
            out.push_back(o->Element);
    return out;
}

void RefreshHandles(TChartEditor &editor)
{
    // One outline with an element: that element gets the handles directly.
    if (editor.SelectionList.size() == 1 && editor.SelectionList.front()->Element)
        editor.SelectionList.front()->Element->PlaceHandles();
    else if (editor.SelectedElements + editor.SelectedGroups == 1) {
        // A selected group lists its members too: its own outline comes first.
        for (TOutline *o : editor.SelectionList)
            if (o->Element && !o->Element->Group) {
                o->Element->PlaceHandles();
                return;
            }
    } else
        editor.HideHandles();
}

void SelectOnly(TEditHost &host, TChartElement *element)
{
    TChartEditor &editor = host.ChartEditor();
    editor.DeselectAll();
    if (element)
        element->Select(false, true);
    RefreshHandles(editor);
    host.SelectionChanged();
}

void SelectByClick(TEditHost &host, TChartElement *element, bool shift)
{
    TChartEditor &editor = host.ChartEditor();
    if (!element) {
        // Without Shift, a click on empty space only notifies when there was something to clear.
        if (!shift && !editor.SelectionList.empty())
            SelectOnly(host, nullptr);
        return;
    }
    if (!shift) {
        // A click on an element that is already selected leaves a multiple selection as it is.
        if (!element->IsSelected())
            SelectOnly(host, element);
        return;
    }
    if (element->IsSelected())
        element->Deselect(true);
    else
        element->Select(false, true);
    RefreshHandles(editor);
    host.SelectionChanged();
}

void SelectInFrame(TEditHost &host, const TRectI &frame, bool add)
{
    TChartEditor &editor = host.ChartEditor();
    if (!add)
        editor.DeselectAll();
    // No extra room is asked for, since an element must lie wholly inside the frame.
    const auto &near = editor.ViewIndex.Query(editor.Elements(), frame, 0);
    for (TChartElement *e : near) {
        // Already selected elements are left alone, so with add they are not selected again.
        if (!e->Shown || e->IsSelected())
            continue;
        // Edges count as inside: the frame (0, 0, 100, 100) holds an element whose extent runs
        // from 0 to 100.
        if (e->ExtentLeft() >= frame.left && e->ExtentTop() >= frame.top && e->ExtentRight() <= frame.right &&
            e->ExtentBottom() <= frame.bottom)
            e->Select(false, true);
    }
    RefreshHandles(editor);
    host.SelectionChanged();
}

bool NudgeSelection(TEditHost &host, int32_t dx, int32_t dy)
{
    TChartEditor &editor = host.ChartEditor();
    // Nothing selected or a zero step answers false before any snapshot, so no empty undo step is
    // made.
    if (editor.SelectionList.empty() || (dx == 0 && dy == 0))
        return false;
    // Taken before anything moves, so undoing restores the earlier positions.
    editor.TakeUndoSnapshot(QStringLiteral("move"));
    // A group syncs its members' outlines too: sync everything first, then move each once.
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list)
            o->Element->SyncOutline();
    for (std::vector<TOutline *> *list : {&editor.SelectionList, &editor.FollowerList})
        for (TOutline *o : *list)
            ShiftOutline(*o, dx, dy);
    // Writes the shifted outlines back to their elements.
    CommitOutlines(host, true);
    return true;
}
