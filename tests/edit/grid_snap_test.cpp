// Snapping a chart point to the grid: halves go away from zero, on both sides of the origin.
#include "edit/EditHost.h"

#include <gtest/gtest.h>

TEST(GridSnap, RoundsEachAxisToTheNearestLineHalvesAwayFromZero)
{
    struct Case { TPointI in; TPointI out; };
    const TGridSnap grid{true, 20, 10};
    const Case cases[] = {
        {{0, 0}, {0, 0}},   {{9, 4}, {0, 0}},     {{10, 5}, {20, 10}},
        {{-10, -5}, {-20, -10}}, {{-9, -4}, {0, 0}}, {{31, 26}, {40, 30}},
    };
    for (const Case &c : cases) {
        const TPointI p = grid.Snap(c.in);
        EXPECT_EQ(p.x, c.out.x) << c.in.x;
        EXPECT_EQ(p.y, c.out.y) << c.in.y;
    }
    EXPECT_EQ(TGridSnap{}.Snap({13, 17}).x, 13); // off: unchanged
    const TGridSnap zero{true, 0, 0};             // a spacing of 0 counts as 1
    EXPECT_EQ(zero.Snap({13, 17}).y, 17);
}
