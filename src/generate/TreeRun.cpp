/*
 * Implements the run's one-time reports to the host, the progress step that latches an abort, and
 * snapping on a single axis.
 */
#include "generate/TreeRun.h"

#include "chart/ChartGroup.h"
#include "platform/Progress.h"

void TTreeRun::ReportTooBig()
{
    if (TooBigShown)
        return;
    TooBigShown = true;
    Host.ChartTooBig();
}

void TTreeRun::ReportCycle(int64_t code)
{
    // Every cycle is counted, but only the first one is reported to the host, and FirstCycleCode
    // keeps that first person's code.
    if (CyclesFound++ == 0) {
        FirstCycleCode = code;
        Host.PersonIsOwnRelative(code);
    }
}

bool TTreeRun::Step()
{
    if (Aborted)
        return false;
    if (Progress && !Progress->Step())
        Aborted = true;
    return !Aborted;
}

int32_t TTreeRun::SnapX(int32_t x) const
{
    int32_t y = 0;
    // SnapPoint snaps a pair of coordinates, so the other axis gets a throwaway 0 and only x is
    // answered.
    SnapPoint(Style.Grid, x, y);
    return x;
}

int32_t TTreeRun::SnapY(int32_t y) const
{
    int32_t x = 0;
    SnapPoint(Style.Grid, x, y);
    return y;
}

int32_t TTreeRun::SnapForward(int32_t v, bool onX) const
{
    const int32_t s = onX ? SnapX(v) : SnapY(v);
    // This applies only with the grid on: a value that snapping pulled back below v moves one grid
    // step on, so the result never lies before v.
    if (s < v && Style.Grid.On)
        return EdgeSum(s, onX ? Style.Grid.X : Style.Grid.Y);
    return s;
}
