// Delete, select all, group, ungroup, unjoin, the stacking order, alignment, even spacing and
// centring curved lines.
#include "edit/commands/EditCommands.h"

#include "chart/ChartArc.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/Outline.h"
#include "edit/EditHost.h"
#include "edit/OutlineDrag.h"
#include "edit/Selection.h"

#include <algorithm>
#include <unordered_set>

namespace {

} // namespace

bool DeleteSelection(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    // Gathered before DeselectAll, which empties the selection list.
    const std::vector<TChartElement *> doomed = SelectedTopLevel(ed);
    ed.DeselectAll();
    // With nothing selected, the selection is still cleared but false is answered.
    if (doomed.empty())
        return false;
    const std::unordered_set<TChartElement *> set(doomed.begin(), doomed.end());
    // Elements are removed from the chart's list first, then invalidated, forgotten and deleted
    // one by one.
    std::erase_if(ed.Elements(), [&](TChartElement *e) { return set.count(e) != 0; });
    for (TChartElement *e : doomed) {
        e->Invalidate();
        ed.ForgetElement(e);
        delete e;
    }
    // The view index is marked stale because the element list changed.
    ed.ViewIndex.Invalidate();
    context.Host.SelectionChanged();
    return true;
}

bool SelectAllElements(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    context.Host.ChoosePointer();
    ed.DeselectAll();
    for (TChartElement *e : ed.Elements())
        e->Select(false, true);
    EraseOutlines(ed);
    RefreshHandles(ed);
    context.Host.SelectionChanged();
    // Answers false because the chart itself is unchanged, as with copy.
    return false;
}

bool GroupSelection(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    const std::vector<TChartElement *> members = SelectedTopLevel(ed);
    // The group takes the place of the lowest of its members.
    const std::unordered_set<TChartElement *> set(members.begin(), members.end());
    auto &top = ed.Elements();
    // The first member met in the element list is the lowest in the stacking order.
    const auto lowest = std::find_if(top.begin(), top.end(), [&](TChartElement *e) { return set.count(e) != 0; });
    // -1 when nothing is selected; the rotate below is then skipped.
    const ptrdiff_t index = lowest == top.end() ? -1 : lowest - top.begin();
    ed.DeselectAll();
    auto *group = new TChartGroup(-1);
    // Members leave the top-level list before they become children of the group.
    std::erase_if(top, [&](TChartElement *e) { return set.count(e) != 0; });
    for (TChartElement *e : members)
        group->AddNewChild(e);
    group->RecalcBounds();
    ed.AddElement(group);
    // The group was added last and is rotated down into the lowest member's place. With [A, B, C,
    // D] and members B and D, index is 1, the list becomes [A, C, G] and the rotate gives [A, G,
    // C]; when the group is already last nothing moves.
    if (index >= 0 && size_t(index) < top.size() - 1)
        std::rotate(top.begin() + index, top.end() - 1, top.end());
    group->Select(false, true);
    RefreshHandles(ed);
    group->Invalidate();
    context.Host.SelectionChanged();
    return true;
}

bool UngroupSelection(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    std::vector<TChartElement *> groups;
    // Only selected groups are ungrouped; other selected elements are left as they are.
    for (TChartElement *e : SelectedTopLevel(ed))
        if (e->Kind == ekGroup)
            groups.push_back(e);
    for (TChartElement *e : groups) {
        auto *group = static_cast<TChartGroup *>(e);
        group->Invalidate();
        group->ReleaseChildren(true);
        // The group leaves the element list and the editor before it is deleted.
        std::erase(ed.Elements(), e);
        ed.ForgetElement(e);
        delete group;
    }
    ed.ViewIndex.Invalidate();
    RefreshHandles(ed);
    context.Host.SelectionChanged();
    // True only when at least one group was taken apart.
    return !groups.empty();
}

bool UnjoinSelection(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    bool changed = false;
    // Deselecting a follower line changes the lists: walk a copy.
    const std::vector<TOutline *> selection = ed.SelectionList;
    std::vector<TChartElement *> elements;
    // Only outlines with an element are worked on.
    for (const TOutline *o : selection)
        if (o->Element)
            elements.push_back(o->Element);
    for (TChartElement *e : elements) {
        // First pass: for each join on this element, the line's end that points back to it is
        // cleared.
        for (TJoin *join : e->Joins) {
            if (TChart1D *line = join->Line) {
                if (join->AtStart && line->StartBox == e)
                    line->StartBox = nullptr, line->StartBoxId = 0;
                else if (!join->AtStart && line->EndBox == e)
                    line->EndBox = nullptr, line->EndBoxId = 0;
                // A line that was selected only as a follower is deselected, since it no longer
                // follows this element.
                if (line->Outline && line->Outline->Follower) {
                    line->Deselect(false);
                    line->Invalidate();
                }
            }
            // Each join is deleted here and the element's join list is cleared afterwards.
            delete join;
            changed = true;
        }
        e->Joins.clear();
        if (e->Kind != ekLine)
            continue;
        auto *line = static_cast<TChart1D *>(e);
        // Second pass, for lines only: the box at each end loses the join record that names this
        // line and this end.
        for (bool atStart : {true, false}) {
            // A reference, so assigning to box below clears the line's own start or end pointer.
            TChartElement *&box = atStart ? line->StartBox : line->EndBox;
            if (!box)
                continue;
            auto it = std::find_if(box->Joins.begin(), box->Joins.end(),
                                   [&](const TJoin *j) { return j->Line == line && bool(j->AtStart) == atStart; });
            if (it != box->Joins.end()) {
                delete *it;
                box->Joins.erase(it);
            }
            box = nullptr;
            (atStart ? line->StartBoxId : line->EndBoxId) = 0;
            // Counts as a change even when the box had no matching join record.
            changed = true;
        }
        line->Invalidate();
    }
    RefreshHandles(ed);
    context.Host.SelectionChanged();
    return changed;
}

// ---- the stacking order ----

namespace {

// Puts the selected top-level elements first (toBack) or last, in `order`, keeping the others'
// order.
bool Restack(TChartEditor &ed, const std::vector<TChartElement *> &order, bool toBack)
{
    if (order.empty())
        return false;
    const std::unordered_set<TChartElement *> set(order.begin(), order.end());
    auto &top = ed.Elements();
    std::vector<TChartElement *> rest;
    rest.reserve(top.size());
    for (TChartElement *e : top)
        if (!set.count(e))
            rest.push_back(e);
    std::vector<TChartElement *> result;
    result.reserve(top.size());
    if (toBack) {
        // Moving [C, A] to the back of [A, B, C, D] gives [C, A, B, D].
        result = order;
        result.insert(result.end(), rest.begin(), rest.end());
    } else {
        result = std::move(rest);
        result.insert(result.end(), order.begin(), order.end());
    }
    // Compared before the move, so an order that was already in place answers false.
    const bool changed = result != top;
    top = std::move(result);
    // Only the moved elements are invalidated for repainting.
    for (TChartElement *e : order)
        e->Invalidate();
    ed.ViewIndex.Invalidate();
    return changed;
}

// Moves each selected top-level element one place down (or up), past an element that is not
// selected; two selected elements never change places with each other.
bool StepStack(TChartEditor &ed, bool down)
{
    const std::vector<TChartElement *> selected = SelectedTopLevel(ed);
    const std::unordered_set<TChartElement *> set(selected.begin(), selected.end());
    auto &top = ed.Elements();
    const ptrdiff_t n = ptrdiff_t(top.size());
    bool changed = false;
    auto step = [&](ptrdiff_t i, ptrdiff_t j) {
        if (set.count(top[size_t(i)]) && !set.count(top[size_t(j)])) {
            std::swap(top[size_t(i)], top[size_t(j)]);
            top[size_t(i)]->Invalidate();
            top[size_t(j)]->Invalidate();
            changed = true;
        }
    };
    // Walking upward while swapping each selected element with the one below means a moved element
    // is not met again. [A, S, T, B] with S and T selected becomes [S, A, T, B] and then [S, T, A,
    // B]; a selected element already at the bottom stays there.
    if (down)
        for (ptrdiff_t i = 1; i < n; ++i)
            step(i, i - 1);
    else
        for (ptrdiff_t i = n - 2; i >= 0; --i)
            step(i, i + 1);
    if (changed)
        ed.ViewIndex.Invalidate();
    return changed;
}

} // namespace

bool SendToBack(TCommandContext &context)
{
    return Restack(context.Editor(), SelectedTopLevel(context.Editor()), true);
}

bool BringToFront(TCommandContext &context)
{
    // The first selected ends on top.
    std::vector<TChartElement *> order = SelectedTopLevel(context.Editor());
    // The reversed selection is appended, so the first selected ends last in the list: a selection
    // [X, Y] becomes [Y, X].
    std::reverse(order.begin(), order.end());
    return Restack(context.Editor(), order, false);
}

bool SendBackward(TCommandContext &context)
{
    return StepStack(context.Editor(), true);
}

bool BringForward(TCommandContext &context)
{
    return StepStack(context.Editor(), false);
}

// ---- alignment and spacing, through the outlines ----

namespace {

enum class TEdge { Low, Centre, High };

// Syncs every listed outline with its element before the outlines are moved.
void SyncAll(TChartEditor &ed)
{
    for (std::vector<TOutline *> *list : {&ed.SelectionList, &ed.FollowerList})
        for (TOutline *o : *list)
            if (o->Element)
                o->Element->SyncOutline();
}

// Moves a top-level element's outline, a group's members' and its follower lines' with it.
void Displace(TChartElement *e, int32_t dx, int32_t dy)
{
    // An element without an outline, or a zero step, is left as it is.
    if (!e->Outline || (dx == 0 && dy == 0))
        return;
    ShiftOutline(*e->Outline, dx, dy);
    if (e->Kind == ekGroup)
        static_cast<TChartGroup *>(e)->ShiftOutlines(dx, dy);
    e->ShiftFollowers(dx, dy);
}

// The element's low and high edge along one axis as its outline has them (a line drawn
// backwards has its low edge at its end). A curved line's outline holds its end point, so
// its extent stands for it.
void OutlineEdges(TChartElement *e, bool vertical, int64_t &low, int64_t &high)
{
    if (e->Kind == ekArc || !e->Outline) {
        low = vertical ? e->ExtentTop() : e->ExtentLeft();
        high = vertical ? e->ExtentBottom() : e->ExtentRight();
        return;
    }
    const TOutlineGeometry &g = e->Outline->Next;
    const int64_t origin = vertical ? g.Top : g.Left;
    const int64_t size = vertical ? g.Height : g.Width;
    // A negative size puts the low edge at origin plus size: Left 200 with Width -50 gives 150 to
    // 200.
    low = size < 0 ? origin + size : origin;
    high = size < 0 ? origin : origin + size;
}

int64_t ExtentLow(const TChartElement *e, bool vertical) { return vertical ? e->ExtentTop() : e->ExtentLeft(); }
int64_t ExtentHigh(const TChartElement *e, bool vertical) { return vertical ? e->ExtentBottom() : e->ExtentRight(); }

bool Align(TCommandContext &context, TEdge edge, bool vertical)
{
    TChartEditor &ed = context.Editor();
    const std::vector<TChartElement *> elements = SelectedTopLevel(ed);
    // Fewer than two elements leave nothing to align against.
    if (elements.size() < 2)
        return false;
    SyncAll(ed);
    const TChartElement *first = elements.front();
    // The reference comes from the first element's extent, not from its outline.
    const int64_t firstLow = ExtentLow(first, vertical), firstHigh = ExtentHigh(first, vertical);
    // The centre uses integer division: extent 10 to 25 gives 10 + 7 = 17.
    const int64_t reference = edge == TEdge::Low ? firstLow
                              : edge == TEdge::High ? firstHigh
                                                    : firstLow + (firstHigh - firstLow) / 2;
    bool moved = false;
    for (TChartElement *e : elements) {
        int64_t low = 0, high = 0;
        OutlineEdges(e, vertical, low, high);
        // For the centre, the outline's low edge is added to half the extent's size: outline low
        // 40 with extent 30 to 90 gives 70.
        const int64_t at = edge == TEdge::Low ? low
                           : edge == TEdge::High ? high
                                                 : low + (ExtentHigh(e, vertical) - ExtentLow(e, vertical)) / 2;
        // The difference is clamped to int32 before it is used as a step.
        const int32_t d = ClampInt32(reference - at);
        if (d == 0)
            continue;
        moved = true;
        Displace(e, vertical ? 0 : d, vertical ? d : 0);
    }
    // The outlines are committed even when nothing moved, with moved passed on.
    CommitOutlines(context.Host, moved);
    return moved;
}

bool Space(TCommandContext &context, bool vertical)
{
    TChartEditor &ed = context.Editor();
    std::vector<TChartElement *> elements = SelectedTopLevel(ed);
    // The two outermost elements stay put, so at least three are needed for spacing to mean
    // anything.
    if (elements.size() < 3)
        return false;
    SyncAll(ed);
    int64_t low = INT64_MAX, high = INT64_MIN, sum = 0;
    for (const TChartElement *e : elements) {
        low = std::min(low, ExtentLow(e, vertical));
        high = std::max(high, ExtentHigh(e, vertical));
        sum += ExtentHigh(e, vertical) - ExtentLow(e, vertical);
    }
    // The free space is shared among the gaps: extents from 0 to 300 holding three elements of
    // size 50 give (300 - 150) / 2, which is 75.
    const int64_t gap = R(double(high - low - sum) / double(elements.size() - 1));
    // A stable sort keeps the selection order for elements whose low edges are equal.
    std::stable_sort(elements.begin(), elements.end(), [&](const TChartElement *a, const TChartElement *b) {
        return ExtentLow(a, vertical) < ExtentLow(b, vertical);
    });
    bool moved = false;
    int64_t previousHigh = ExtentHigh(elements.front(), vertical);
    // The first and last elements after sorting are not moved.
    for (size_t i = 1; i + 1 < elements.size(); ++i) {
        TChartElement *e = elements[i];
        const int64_t from = ExtentLow(e, vertical);
        const int64_t to = previousHigh + gap;
        // The next gap is measured from where this element is going, not from where it is now.
        previousHigh = to + (ExtentHigh(e, vertical) - from);
        // With A from 0 to 50, B from 60 to 110 and a gap of 75, B's target is 125 and it moves by
        // 65.
        const int32_t d = ClampInt32(to - from);
        if (d == 0)
            continue;
        moved = true;
        Displace(e, vertical ? 0 : d, vertical ? d : 0);
    }
    CommitOutlines(context.Host, moved);
    return moved;
}

} // namespace

bool AlignLeft(TCommandContext &context) { return Align(context, TEdge::Low, false); }
bool AlignCentre(TCommandContext &context) { return Align(context, TEdge::Centre, false); }
bool AlignRight(TCommandContext &context) { return Align(context, TEdge::High, false); }
bool AlignTop(TCommandContext &context) { return Align(context, TEdge::Low, true); }
bool AlignMiddle(TCommandContext &context) { return Align(context, TEdge::Centre, true); }
bool AlignBottom(TCommandContext &context) { return Align(context, TEdge::High, true); }
bool SpaceHorizontally(TCommandContext &context) { return Space(context, false); }
bool SpaceVertically(TCommandContext &context) { return Space(context, true); }

bool CentreArcs(TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    std::vector<TChartElement *> arcs;
    for (TChartElement *e : SelectedTopLevel(ed))
        if (e->Kind == ekArc)
            arcs.push_back(e);
    // Fewer than two curved lines leave nothing to centre on.
    if (arcs.size() < 2)
        return false;
    SyncAll(ed);
    auto centre = [](const TChartElement *e) {
        const int32_t *r = e->Outline->Next.ArcRect;
        // The centre of the outline's circle rectangle: {10, 20, 110, 80} gives (60, 50).
        return TPointI{ClampInt32(r[0] + (int64_t(r[2]) - r[0]) / 2), ClampInt32(r[1] + (int64_t(r[3]) - r[1]) / 2)};
    };
    const TPointI c = centre(arcs.front());
    bool moved = false;
    // Starts at 1: the first curved line is the reference and stays put.
    for (size_t i = 1; i < arcs.size(); ++i) {
        const TPointI own = centre(arcs[i]);
        const int32_t dx = ClampInt32(int64_t(c.x) - own.x), dy = ClampInt32(int64_t(c.y) - own.y);
        if (dx == 0 && dy == 0)
            continue;
        moved = true;
        Displace(arcs[i], dx, dy);
    }
    CommitOutlines(context.Host, moved);
    return moved;
}
