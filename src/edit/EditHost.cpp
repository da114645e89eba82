/*
 * Snaps a chart point to a multiple of the grid spacing when the grid is on; a spacing below 1
 * counts as 1.
 */
#include "edit/EditHost.h"

#include <algorithm>

TPointI TGridSnap::Snap(TPointI point) const
{
    if (!On)
        return point;
    const int32_t gx = std::max<int32_t>(1, X), gy = std::max<int32_t>(1, Y);
    return TPointI{ClampInt32(int64_t(R(double(point.x) / gx)) * gx),
                   ClampInt32(int64_t(R(double(point.y) / gy)) * gy)};
}
