// Boxes near the ends of the coordinate range: edges are computed without wrapping around.
#include "support/ChartCanvas.h"
#include "chart/ChartGroup.h"
#include "chart/ChartShape.h"

#include <gtest/gtest.h>

TEST(ElementEdges, BoxesReachingPastTheCoordinateRangeKeepTheirRightAndBottomEdges)
{
    TChartCanvas c;
    auto *box = new TChartShape(0);
    box->Left = box->Top = 2147483000;
    // The far edges would sum to 2147484000, which is 353 past INT32_MAX; a wrapped sum would turn
    // negative, so every check below shows whether the edge arithmetic saturates.
    box->Width = box->Height = 1000; // its far edges lie past the 32-bit range
    c.Ed.AddElement(box);
    TChartText *text = nullptr;
    EXPECT_TRUE(box->HitTest({2147483600, 2147483600}, text));
    // One unit left of Left, so the point lies outside even though its y is inside.
    EXPECT_FALSE(box->HitTest({2147482999, 2147483600}, text));
    EXPECT_TRUE(box->IntersectsRect({2147483500, 2147483500, 2147483600, 2147483600}, false));
    // A wrapped right or bottom edge could make the box seem to reach back over the origin; this
    // rectangle must still miss.
    EXPECT_FALSE(box->IntersectsRect({0, 0, 100, 100}, false));
    // The edges are expected to stop at INT32_MAX rather than reach the true 2147484000.
    EXPECT_EQ(box->ExtentRight(), 2147483647);
    EXPECT_EQ(box->ExtentBottom(), 2147483647);
}

TEST(ElementEdges, AGroupSpreadOverTheWholeRangeKeepsAPositiveBox)
{
    TChartCanvas c;
    auto *group = new TChartGroup(0);
    c.Ed.AddElement(group);
    for (int32_t left : {-2000000000, 2000000000}) {
        auto *box = new TChartShape(0);
        box->Left = left;
        box->Width = box->Height = 10;
        c.Ed.AddElement(box);
        group->AddChild(box);
    }
    group->RecalcBounds();
    EXPECT_EQ(group->Left, -2000000000);
    // The true span is -2000000000 to 2000000010, which is 4000000010 units; the width is expected
    // to stop at INT32_MAX and stay positive.
    EXPECT_EQ(group->Width, 2147483647);
    EXPECT_EQ(group->Height, 10);
    TChartText *text = nullptr;
    // The clamped box reaches -2000000000 + 2147483647 = 147483647, so x = 0 is inside it.
    EXPECT_TRUE(group->HitTest({0, 5}, text));
}
