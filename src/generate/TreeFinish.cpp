/*
 * Turns the generated tree's branch structure into chart elements that the editor holds.
 * DissolveBranch walks the branches depth first. It draws each branch's bar into a temporary
 * group, optionally joins lines to that bar, and hands every element to the chart through
 * Register, which also records it in run.Released. Nested plain groups go through ReleaseGroup,
 * which either wraps their members in a new chart group or registers each member on its own.
 * AddStatistics builds its box in a stack group and releases it the same way, and SelectReleased
 * then reads run.Released, so it has to run after the other steps.
 */
#include "generate/TreeFinish.h"

#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "generate/BranchGroup.h"
#include "generate/ChartStatistics.h"
#include "generate/LinkExpander.h"
#include "generate/TreePlacement.h"
#include "generate/TreeRun.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

namespace {

// Clears the element's group pointer so it is no longer tied to the temporary or branch group it
// came from; Released collects it for SelectReleased.
void Register(TTreeRun &run, TChartElement *e)
{
    e->Group = nullptr;
    run.Editor.AddElement(e);
    run.Released.push_back(e);
}

// Writes one literal text at y through the data-text path with no record (Code -1), in the details
// font; y advances to the request's Y only when the text was added, so a failed line leaves the
// next one at the same height.
void AddLiteral(TTreeRun &run, TChartGroup *group, int64_t x, int64_t &y, const QString &text)
{
    TDataTextRequest r;
    r.Group = group;
    r.X = x;
    r.Y = y;
    r.Downward = true;
    r.RightExtent = x;
    r.Font = run.Options.DetailsFont;
    r.Code = -1;
    r.Format = text;
    r.DbIndex = run.DbIndex;
    if (AddDataText(run.Editor, run.Expander, run.Style, r))
        y = r.Y;
}

// Lines of the branch's own group, and of its sub-branches' own groups, that meet the bar:
// one end on the bar's line and within its length.
void JoinToBar(TTreeRun &run, TBranchGroup *branch, TChartLine *bar)
{
    // On a vertical tree the bar's fixed coordinate is Y1 and it spans X1..X2; otherwise the roles
    // swap. lo and hi order the span whichever way the bar was drawn.
    const bool vertical = run.Vertical;
    const int32_t at = vertical ? bar->Y1 : bar->X1;
    const int32_t s = vertical ? bar->X1 : bar->Y1, e = vertical ? bar->X2 : bar->Y2;
    const int32_t lo = std::min(s, e), hi = std::max(s, e);
    auto visit = [&](TChartGroup *group) {
        if (!group)
            return;
        for (TChartElement *m : group->Children) {
            if (m->Kind != ekLine || m == bar)
                continue;
            auto *line = static_cast<TChartLine *>(m);
            const int32_t a1 = vertical ? line->Y1 : line->X1, a2 = vertical ? line->Y2 : line->X2;
            const int32_t c1 = vertical ? line->X1 : line->Y1, c2 = vertical ? line->X2 : line->Y2;
            bool atStart;
            // The start end is tried first, so a line with both ends on the bar attaches by its
            // start.
            if (a1 == at && c1 >= lo && c1 <= hi)
                atStart = true;
            else if (a2 == at && c2 >= lo && c2 <= hi)
                atStart = false;
            else
                continue;
            if ((atStart ? line->StartBox : line->EndBox) != nullptr)
                continue; // already joined elsewhere
            bar->AttachLine(line, atStart);
            // The other end, pointing away from the bar (on into the next generation) from
            // one of the bar's ends: that end of the bar follows the line.
            const int32_t otherA = atStart ? a2 : a1, otherC = atStart ? c2 : c1;
            // On vertical trees, away means a larger coordinate when Descendant is set and a
            // smaller one otherwise; horizontal trees always take the larger one.
            const bool away = vertical ? (run.Descendant ? otherA > at : otherA < at) : otherA > at;
            if (!away)
                continue;
            // The bar attaches back only when the far end sits exactly on one bar end that is
            // still free; the start is checked first.
            if (otherC == s && !bar->StartBox)
                line->AttachLine(bar, true);
            else if (otherC == e && !bar->EndBox)
                line->AttachLine(bar, false);
        }
    };
    // Only own groups are searched: the branch's own, then each direct sub-branch's own; deeper
    // levels get their turn when DissolveBranch recurses.
    visit(branch->OwnGroup);
    for (TChartElement *m : branch->Children)
        if (auto *sub = dynamic_cast<TBranchGroup *>(m); sub && m != branch->OwnGroup)
            visit(sub->OwnGroup);
}

} // namespace

void ReleaseGroup(TTreeRun &run, TChartGroup *group)
{
    if (group->Children.empty())
        return;
    std::vector<TChartElement *> members;
    // Swapping leaves the group with an empty child list before its members move elsewhere, so the
    // group no longer lists them.
    members.swap(group->Children);
    for (TChartElement *m : members)
        m->Group = nullptr;
    // With grouping on, a single member is registered as is rather than wrapped in a group of one.
    if (run.Root.Group && members.size() == 1) {
        Register(run, members.front());
    } else if (run.Root.Group) {
        auto *chartGroup = new TChartGroup(0);
        for (TChartElement *m : members) {
            if (run.Root.JoinLines && m->Kind == ekLine)
                Register(run, m); // stays free so that it can stretch with what it joins
            else
                chartGroup->AddNewChild(m);
        }
        // When JoinLines took every member out as a free line, the empty wrapper is deleted
        // instead of registered.
        if (chartGroup->Children.empty()) {
            delete chartGroup;
        } else {
            chartGroup->BoundChildren();
            Register(run, chartGroup);
        }
    } else {
        for (TChartElement *m : members)
            Register(run, m);
    }
}

void AddStatistics(TTreeRun &run, int32_t x, int32_t y)
{
    // The stack group only gathers and bounds the texts; ReleaseGroup empties it at the end, so
    // nothing handed to the chart keeps pointing at it.
    TChartGroup box(-1);
    int64_t ty = y;
    if (!run.Options.Stamp.isEmpty()) {
        AddLiteral(run, &box, x, ty, run.Options.Stamp.join(QStringLiteral("\r\n")));
        // One extra run.H separates the stamp from the statistics lines.
        ty += run.H;
    }
    for (const QString &line : StatisticsLines(run.SourceText, {run.People, run.Families, run.Deepest}))
        AddLiteral(run, &box, x, ty, line);
    if (box.Children.empty())
        return;
    box.BoundChildren();
    // The frame is sized to the bounded texts, put first so it is drawn behind them, and the box
    // is bounded again to include it.
    TChartShape *frame = MakeStatisticsFrame(run.Grid(), run.Options, box.Left, box.Top, box.ExtentRight(),
                                             box.ExtentBottom());
    box.Children.insert(box.Children.begin(), frame);
    frame->Group = &box;
    box.BoundChildren();
    ReleaseGroup(run, &box);
}

void DissolveBranch(TTreeRun &run, TBranchGroup *branch)
{
    // The members, and the own groups of the sub-branches that meet the bar, where they are.
    branch->Settle();
    for (TChartElement *m : branch->Children)
        if (auto *sub = dynamic_cast<TBranchGroup *>(m); sub && m != branch->OwnGroup)
            sub->Settle();
    TChartGroup bar(-1);
    TChartLine *barLine = nullptr;
    // The bar runs along the cross axis at BarPos from BarStart to BarEnd; AddLine answers null
    // for coordinates beyond the maximum, and then nothing is joined.
    if (branch->HasBar) {
        if (run.Vertical)
            barLine = AddLine(run, &bar, branch->BarStart, branch->BarPos, false, branch->MarriageBar, branch->BarPos,
                              branch->BarEnd);
        else
            barLine = AddLine(run, &bar, branch->BarPos, branch->BarStart, false, branch->MarriageBar,
                              branch->BarEnd, branch->BarPos);
    }
    if (run.Root.JoinLines && barLine)
        JoinToBar(run, branch, barLine);
    std::vector<TChartElement *> members;
    members.swap(branch->Children);
    for (TChartElement *m : members) {
        m->Group = nullptr;
        // Sub-branches are dissolved recursively, plain groups are released and then deleted once
        // emptied, and anything else goes to the chart directly.
        if (auto *sub = dynamic_cast<TBranchGroup *>(m)) {
            DissolveBranch(run, sub);
        } else if (m->Kind == ekGroup) {
            ReleaseGroup(run, static_cast<TChartGroup *>(m));
            delete m;
        } else {
            Register(run, m);
        }
    }
    // The branch is freed only after its children have been moved out; the bar is released last,
    // so it follows the branch's contents in Released.
    delete branch;
    ReleaseGroup(run, &bar);
}

void SelectReleased(TTreeRun &run)
{
    for (TChartElement *e : run.Released)
        if (e->Kind == ekLine)
            e->Select(false, false);
    for (TChartElement *e : run.Released)
        if (e->Kind != ekLine)
            e->Select(false, true);
    // Handles are placed only for a lone element that is not a group.
    if (run.Released.size() == 1 && run.Released.front()->Kind != ekGroup)
        run.Released.front()->PlaceHandles();
}
