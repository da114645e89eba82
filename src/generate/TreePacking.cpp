/*
 * Packs a laid-out tree along the cross axis. CompactBranch works bottom-up: each child is packed
 * first and leaves a contour, which holds per-row low and high cross coordinates plus a Shift.
 * Every sibling after FirstBranch is then moved until its low contour clears the high contour of
 * those before it, and the own group is moved over its children. TakeContour merges the result
 * into the branch's contour and drops the children's contours. Rows are generation-axis steps of
 * run.U. ShiftToOrigin runs once on the whole tree afterwards.
 */
#include "generate/TreePacking.h"

#include "generate/BranchGroup.h"
#include "generate/TreeRun.h"

#include <algorithm>
#include <cmath>

namespace {

// Sentinels for unoccupied rows: Largest as a Low and Smallest as a High, skipped when contours
// are merged.
constexpr int64_t Largest = 2147470000;
constexpr int64_t Smallest = -2147483647;

// Rounds a positive a/b up and answers 0 for a ≤ 0; e.g. extent 250 with U 100 needs 3 rows.
int64_t CeilDiv(int64_t a, int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

int64_t GenerationExtent(const TChartElement *e, bool vertical) { return vertical ? e->Height : e->Width; }
int64_t CrossLow(const TChartElement *e, bool vertical) { return vertical ? e->ExtentLeft() : e->ExtentTop(); }
int64_t CrossHigh(const TChartElement *e, bool vertical) { return vertical ? e->ExtentRight() : e->ExtentBottom(); }

// The contour of a packed subtree: its own group's rows first, then each sub-branch's contour
// below them. Rows are counted from the extents of the own groups (a running sum down the
// subtree), not from their positions. The sub-branches' contours are taken over (and freed):
// a parent's contour covers them from now on.
void TakeContour(TTreeRun &run, TBranchGroup *branch)
{
    const bool vertical = run.Vertical;
    // The own group's high side is widened by pad (three W on vertical trees, two otherwise), so
    // the next sibling keeps that gap.
    const int64_t pad = vertical ? 3 * int64_t(run.W) : 2 * int64_t(run.W);
    auto &c = branch->Contour;
    c.Low.clear();
    c.High.clear();
    c.Shift = 0;
    int64_t rows = 0;
    if (branch->OwnGroup) {
        rows = CeilDiv(GenerationExtent(branch->OwnGroup, vertical), run.U);
        c.Low.assign(size_t(rows), Largest);
        c.High.assign(size_t(rows), Smallest);
        const int64_t lo = CrossLow(branch->OwnGroup, vertical);
        const int64_t hi = CrossHigh(branch->OwnGroup, vertical) + pad;
        for (int64_t i = 0; i < rows; ++i) {
            c.Low[size_t(i)] = lo;
            c.High[size_t(i)] = hi;
        }
    }
    for (TChartElement *e : branch->Children) {
        if (e == branch->OwnGroup || e->Kind != ekGroup)
            continue;
        auto *sub = dynamic_cast<TBranchGroup *>(e);
        if (!sub || !sub->Contour.Valid)
            continue;
        const auto &s = sub->Contour;
        // Each sub-contour starts just below the own group's rows, so sibling contours overlap on
        // the same rows and are merged by min and max, with their Shift folded in as they are
        // copied.
        const size_t need = size_t(rows) + s.Low.size();
        if (c.Low.size() < need) {
            c.Low.resize(need, Largest);
            c.High.resize(need, Smallest);
        }
        for (size_t j = 0; j < s.Low.size(); ++j) {
            if (s.Low[j] != Largest)
                c.Low[size_t(rows) + j] = std::min(c.Low[size_t(rows) + j], s.Low[j] + s.Shift);
            if (s.High[j] != Smallest)
                c.High[size_t(rows) + j] = std::max(c.High[size_t(rows) + j], s.High[j] + s.Shift);
        }
        sub->Contour = {};
    }
    c.Valid = true;
}

// Moves the own group on the cross axis by about `delta`, snapped; the connection follows.
void MoveOwnGroup(TTreeRun &run, TBranchGroup *branch, int64_t delta)
{
    TChartGroup *own = branch->OwnGroup;
    if (!own || delta == 0)
        return;
    // The target is clamped and snapped, and only the distance actually moved is added to
    // Connection, so Connection stays matched to the group.
    const int32_t from = run.Vertical ? own->Left : own->Top;
    int32_t to = int32_t(std::clamp<int64_t>(int64_t(from) + delta, Smallest, Largest));
    to = run.Vertical ? run.SnapX(to) : run.SnapY(to);
    const int32_t actual = to - from;
    if (actual == 0)
        return;
    if (run.Vertical)
        own->MoveBy(actual, 0);
    else
        own->MoveBy(0, actual);
    branch->Connection += actual;
}

} // namespace

void CompactBranch(TTreeRun &run, TBranchGroup *branch)
{
    branch->Settle();
    const bool vertical = run.Vertical;
    // U is at least 1, so the divisions below never divide by zero.
    const int32_t U = std::max(1, run.U);
    std::vector<int64_t> R; // right (bottom) contour of the siblings packed so far
    std::vector<int64_t> C;
    for (TChartElement *e : branch->Children) {
        if (e == branch->OwnGroup || e->Kind != ekGroup)
            continue;
        auto *child = dynamic_cast<TBranchGroup *>(e);
        if (!child)
            continue;
        CompactBranch(run, child);
        const auto &cc = child->Contour;
        const int64_t extent = GenerationExtent(child, vertical);
        // The first branch stays where it is and only feeds R.
        if (child != branch->FirstBranch) {
            // C covers the child's rows plus one; e.g. extent 250 with U 100 gives 4 entries, and
            // entries beyond the child's contour stay Largest so they never push.
            const size_t n = size_t(CeilDiv(extent, U) + 1);
            C.assign(n, Largest);
            for (size_t j = 0; j < n && j < cc.Low.size(); ++j)
                C[j] = cc.Low[j] == Largest ? Largest : cc.Low[j] + cc.Shift;
            // Copying the row above into the last entry lets the extra row below each extent take
            // part in the overlap test.
            if (C.size() >= 2)
                C.back() = C[C.size() - 2];
            if (R.size() >= 2)
                R.back() = R[R.size() - 2];
            // d is the largest overlap R[j] − C[j] over shared rows; e.g. R 500 against C 300
            // gives 200. A negative d pulls the child back toward its siblings.
            int64_t d = 0;
            if (!R.empty() && !C.empty()) {
                d = Smallest;
                for (size_t j = 0; j < R.size() && j < C.size(); ++j)
                    d = std::max(d, R[j] - C[j]);
            }
            const int64_t from = vertical ? child->Left : child->Top;
            int64_t target = std::clamp<int64_t>(from + d, Smallest, Largest);
            int32_t snapped = int32_t(target);
            // The child moves by the snapped distance, not by d itself.
            snapped = run.SnapForward(snapped, vertical);
            const int32_t move = int32_t(int64_t(snapped) - from);
            if (move != 0) {
                if (vertical)
                    child->MoveBy(move, 0);
                else
                    child->MoveBy(0, move);
            }
        }
        // R grows to cover the child's rows plus one, filling new entries with 0, then takes each
        // row's highest shifted high value.
        const size_t rows = size_t(std::max<int64_t>(0, extent) / U);
        if (R.size() < rows)
            R.resize(rows + 1, 0);
        for (size_t j = 0; j < R.size() && j < cc.High.size(); ++j)
            if (cc.High[j] != Smallest)
                R[j] = std::max(R[j], cc.High[j] + cc.Shift);
    }

    // With a bar, it spans the first to the last sub-branch connection, and the own group goes to
    // its middle, or to the first branch when Centre is off; e.g. connections 100 and 500 give
    // target 300.
    if (branch->HasBar && branch->FirstBranch && branch->LastBranch) {
        branch->BarStart = branch->FirstBranch->Connection;
        branch->BarEnd = branch->LastBranch->Connection;
        const int64_t target = run.Root.Centre
                                   ? int64_t(branch->BarStart) + (int64_t(branch->BarEnd) - branch->BarStart) / 2
                                   : int64_t(branch->FirstBranch->Connection);
        MoveOwnGroup(run, branch, target - branch->Connection);
        // Packing may have brought the ends together: a bar of no length is not drawn.
        branch->HasBar = branch->BarEnd != branch->BarStart;
    } else if (!branch->HasBar && branch->FirstBranch) {
        MoveOwnGroup(run, branch, int64_t(branch->FirstBranch->Connection) - branch->Connection);
    }
    // Rebounding after all moves lets TakeContour read the final extents.
    branch->Rebound();
    TakeContour(run, branch);
}

void ShiftToOrigin(TTreeRun &run, TBranchGroup *tree, int32_t x0, int32_t y0)
{
    tree->Rebound();
    int64_t x = x0;
    const TSnapGrid &grid = run.Grid();
    // With alignment other than left and the grid on, x gains the tree's offset from the grid, so
    // any shift is a whole number of grid steps; e.g. Left 130, grid 50: steps 2.6, x = x0 + 30.
    if (run.Options.ImpAlign != 0 && grid.On && grid.X > 0) {
        const double steps = double(tree->Left) / grid.X;
        x += std::lround((steps - std::trunc(steps)) * grid.X);
    }
    const int32_t dx = tree->Left < x ? int32_t(x - tree->Left) : 0;
    const int32_t dy = tree->Top < y0 ? y0 - tree->Top : 0;
    if (dx != 0 || dy != 0)
        tree->MoveBy(dx, dy);
}
