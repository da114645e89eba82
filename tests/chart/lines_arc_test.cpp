// Curved lines: bounds by the extreme points passed, hits, area selection, middle point,
// handles, drawing and copying.
#include "chart/ChartArc.h"
#include "chart/ElementPoints.h"
#include "chart/Outline.h"
#include "lines_support.h"

#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

// A point of the circle about (100, 100) with radius 50 at a bearing (0 = up, clockwise).
TPointI AtBearing(double degrees)
{
    const double a = degrees * M_PI / 180;
    return {R(100 + 50 * std::sin(a)), R(100 - 50 * std::cos(a))};
}

std::unique_ptr<TChartArc> MakeArc(TPointI start, TPointI end, int32_t left, int32_t top,
                                   int32_t right, int32_t bottom)
{
    auto arc = std::make_unique<TChartArc>(0);
    arc->X1 = start.x;
    arc->Y1 = start.y;
    arc->X2 = end.x;
    arc->Y2 = end.y;
    arc->ArcLeft = left;
    arc->ArcTop = top;
    arc->ArcRight = right;
    arc->ArcBottom = bottom;
    arc->Pen.Width = 0;
    arc->UpdateBounds();
    return arc;
}

std::unique_ptr<TChartArc> BearingArc(double from, double to)
{
    return MakeArc(AtBearing(from), AtBearing(to), 50, 50, 150, 150);
}

} // namespace

TEST(ArcBounds, ReachTheExtremePointsTheArcPasses)
{
    TLineCanvas canvas(10, 10);
    struct Case
    {
        double from, to;
        int32_t left, top, right, bottom; // before the handle margin
    };
    const TPointI p30 = AtBearing(30), p200 = AtBearing(200);
    const TPointI p80 = AtBearing(80), p100 = AtBearing(100), p10 = AtBearing(10);
    const Case cases[] = {
        // Quadrants 1 and 4, running over the top and the left side.
        {30, 200, 50, 50, p30.x, p200.y},
        // The other way round: over the right side and the bottom.
        {200, 30, p200.x, p30.y, 150, 150},
        // Adjacent quadrants, the short way: the right extreme only.
        {100, 80, std::min(p80.x, p100.x), p80.y, 150, p100.y},
        // Adjacent quadrants, the long way: top, left and bottom.
        {80, 100, 50, 50, std::max(p80.x, p100.x), 150},
        // One quadrant, the short way: nothing beyond the ends.
        {80, 10, p10.x, p10.y, p80.x, p80.y},
        // One quadrant, almost the whole circle.
        {10, 80, 50, 50, 150, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto arc = BearingArc(c.from, c.to);
        EXPECT_EQ(arc->Left, c.left - 3);
        EXPECT_EQ(arc->Top, c.top - 3);
        EXPECT_EQ(arc->Width, c.right - c.left + 6);
        EXPECT_EQ(arc->Height, c.bottom - c.top + 6);
    }
}

TEST(ArcBounds, PenAndZoomWidenTheBoxOnBothSides)
{
    TLineCanvas canvas(10, 10, 4.0f);
    auto arc = BearingArc(30, 200);
    arc->Pen.Width = 10;
    arc->UpdateBounds();
    EXPECT_EQ(arc->Left, 50 - 5 - 12);
    EXPECT_EQ(arc->Top, 50 - 5 - 12);
    EXPECT_EQ(arc->Left + arc->Width, AtBearing(30).x + 5 + 12);
    EXPECT_EQ(arc->Top + arc->Height, AtBearing(200).y + 5 + 12);
}

TEST(ArcHitTest, WithinFourPixelsOfTheCircle)
{
    for (float scale : {1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        TLineCanvas canvas(10, 10, scale);
        // Top to bottom counter-clockwise: the left half of the circle about (200, 200).
        auto arc = MakeArc({200, 100}, {200, 300}, 100, 100, 300, 300);
        TChartText *text = nullptr;
        const int px = R(scale);
        EXPECT_TRUE(arc->HitTest({100 + 3 * px, 200}, text));  // 3 pixels inside
        EXPECT_TRUE(arc->HitTest({100 - 3 * px, 200}, text));  // 3 pixels outside
        EXPECT_FALSE(arc->HitTest({100 + 5 * px, 200}, text)); // 5 pixels inside
        EXPECT_FALSE(arc->HitTest({100 - 5 * px, 200}, text)); // outside the box too
        EXPECT_EQ(text, nullptr);
    }
}

TEST(ArcHitTest, StraightArcIsHitAlongItsChord)
{
    TLineCanvas canvas(10, 10);
    auto arc = MakeArc({200, 100}, {200, 300}, 100, 100, 300, 300);
    arc->Straight = 1;
    arc->UpdateBounds();
    TChartText *text = nullptr;
    EXPECT_TRUE(arc->HitTest({202, 200}, text));
    EXPECT_FALSE(arc->HitTest({101, 200}, text));
}

TEST(ArcIntersectsRect, ExactTestLooksAtTheCircleAndTheEnds)
{
    TLineCanvas canvas(10, 10);
    auto arc = MakeArc({200, 100}, {200, 300}, 100, 100, 300, 300);
    // Within the box, but wholly inside the circle: no crossing.
    EXPECT_TRUE(arc->IntersectsRect({180, 180, 220, 220}, false));
    EXPECT_FALSE(arc->IntersectsRect({180, 180, 220, 220}, true));
    // Across the circle's left edge.
    EXPECT_TRUE(arc->IntersectsRect({90, 190, 110, 210}, true));
    // Around the start point, which lies on the circle: edges count.
    EXPECT_TRUE(arc->IntersectsRect({200, 100, 210, 110}, true));
    // Outside the box.
    EXPECT_FALSE(arc->IntersectsRect({400, 400, 410, 410}, true));
}

TEST(ArcMiddlePoint, LiesOnTheArcHalfwayAlong)
{
    TLineCanvas canvas(10, 10);
    // A quarter circle from bearing 90 (right) to 0 (top): middle at bearing 45.
    auto quarter = BearingArc(90, 0);
    const TPointI mid = quarter->MiddlePoint();
    EXPECT_NEAR(mid.x, 100 + 50 * std::sqrt(0.5), 1);
    EXPECT_NEAR(mid.y, 100 - 50 * std::sqrt(0.5), 1);
    // Three quarters from bearing 0 to 90: middle at bearing 225, beyond the centre.
    auto large = BearingArc(0, 90);
    const TPointI far = large->MiddlePoint();
    EXPECT_NEAR(far.x, 100 - 50 * std::sqrt(0.5), 1);
    EXPECT_NEAR(far.y, 100 + 50 * std::sqrt(0.5), 1);
    // A vertical chord: the handle sits on the circle's side the arc bulges to.
    auto right = MakeArc({100, 150}, {100, 50}, 50, 50, 150, 150);
    EXPECT_EQ(right->MiddlePoint(), (TPointI{150, 100}));
    auto left = MakeArc({100, 50}, {100, 150}, 50, 50, 150, 150);
    EXPECT_EQ(left->MiddlePoint(), (TPointI{50, 100}));
    EXPECT_EQ(left->MiddlePoint(true), (TPointI{50, 100}));
    // A straight arc: the chord's middle.
    left->Straight = 1;
    EXPECT_EQ(left->MiddlePoint(), (TPointI{100, 100}));
}

TEST(ArcSelection, OutlineHandlesAndHotSpots)
{
    TLineCanvas canvas(10, 10);
    canvas.Ed.DrawingAreaRect = QRect(0, 0, 400, 400);
    canvas.Ed.ClientBottom = 400;
    auto arc = BearingArc(90, 0);
    arc->Select(true, true);
    ASSERT_NE(arc->Outline, nullptr);
    EXPECT_EQ(arc->Outline->Follower, 0);
    EXPECT_EQ(canvas.Ed.SelectionList.size(), 1u);
    EXPECT_EQ(canvas.Ed.SelectedElements, 1);
    // The outline runs from the end point, with the circle box and the flag.
    EXPECT_EQ(arc->Outline->Next.Left, arc->X2);
    EXPECT_EQ(arc->Outline->Next.Top, arc->Y2);
    EXPECT_EQ(arc->Outline->Next.Width, arc->X1 - arc->X2);
    EXPECT_EQ(arc->Outline->Next.Height, arc->Y1 - arc->Y2);
    EXPECT_EQ(arc->Outline->Next.ArcRect[2], 150);

    arc->PlaceHandles();
    const int half = canvas.Ed.HandleWidth() / 2;
    const THandleControl &start = canvas.Ed.Handle(htLnE);
    const THandleControl &end = canvas.Ed.Handle(htLnS);
    const THandleControl &middle = canvas.Ed.Handle(htTL);
    EXPECT_EQ(QPoint(start.Left + half, start.Top + half), QPoint(arc->X1, arc->Y1));
    EXPECT_EQ(QPoint(end.Left + half, end.Top + half), QPoint(arc->X2, arc->Y2));
    const TPointI m = arc->MiddlePoint();
    EXPECT_EQ(QPoint(middle.Left + half, middle.Top + half), QPoint(m.x, m.y));
    EXPECT_TRUE(start.Visible && end.Visible && middle.Visible);
    EXPECT_FALSE(start.Round || end.Round);
    EXPECT_FALSE(canvas.Ed.Handle(htBR).Visible);
    EXPECT_EQ(arc->HandleHotSpot(htTL), QPoint(half, half));
    EXPECT_EQ(arc->HandleHotSpot(htLnS), QPoint(half, half));
    EXPECT_EQ(arc->HandleHotSpot(htBR), QPoint(0, 0));
    arc->Deselect(false);
    EXPECT_EQ(canvas.Ed.SelectedElements, 0);
}

TEST(ArcDraw, DrawsTheCounterClockwiseArcOnly)
{
    TLineCanvas canvas(300, 300);
    auto arc = MakeArc({200, 100}, {200, 300}, 100, 100, 300, 300); // the left half
    arc->Pen.Width = 1;
    canvas.Draw(*arc);
    auto inkNear = [](const TLineCanvas &c, int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < 300 && y + dy < 300 && c.Ink(x + dx, y + dy))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkNear(canvas, 100, 200));
    EXPECT_TRUE(inkNear(canvas, 129, 129));
    EXPECT_TRUE(inkNear(canvas, 129, 271));
    EXPECT_FALSE(inkNear(canvas, 298, 200));
    EXPECT_FALSE(inkNear(canvas, 271, 271));

    TLineCanvas straight(300, 300);
    arc->Straight = 1;
    straight.Draw(*arc);
    EXPECT_TRUE(straight.Ink(200, 200));
    EXPECT_FALSE(inkNear(straight, 100, 200));

    TLineCanvas none(300, 300);
    arc->Straight = 0;
    arc->Pen.Style = psNoneCode;
    none.Draw(*arc);
    EXPECT_TRUE(none.Blank());
}

TEST(ArcCopy, CloneScaleAndMove)
{
    TLineCanvas canvas(10, 10);
    auto arc = BearingArc(30, 200);
    arc->Pen = TPenSpec{psDashCode, {1, 2, 3}, 4, clBlue};
    arc->Straight = 1;
    std::unique_ptr<TChartElement> copy(arc->Clone());
    auto *c = static_cast<TChartArc *>(copy.get());
    EXPECT_EQ(c->Kind, ekArc);
    EXPECT_EQ(c->Id, arc->Id);
    EXPECT_EQ(c->Pen, arc->Pen);
    EXPECT_EQ((TPointI{c->X1, c->Y1}), (TPointI{arc->X1, arc->Y1}));
    EXPECT_EQ(c->ArcRight, 150);
    EXPECT_EQ(c->Straight, 1);
    EXPECT_EQ(c->Left, arc->Left);
    ASSERT_EQ(canvas.Ed.CopyRefs.size(), 1u);
    EXPECT_EQ(canvas.Ed.CopyRefs[0].Copy, copy.get());

    // A straight arc keeps its circle when scaled; a curved one scales it.
    arc->Scale(0, 0, 2.0f, 2.0f);
    EXPECT_EQ(arc->ArcRight, 150);
    EXPECT_EQ(arc->X1, 2 * c->X1);
    EXPECT_EQ(arc->Pen.Width, 8);
    c->Straight = 0;
    c->Scale(0, 0, 2.0f, 2.0f);
    EXPECT_EQ(c->ArcRight, 300);

    MoveElementPoints(c, 10, -5);
    EXPECT_EQ(c->ArcLeft, 110);
    EXPECT_EQ(c->ArcTop, 95);
    EXPECT_EQ(c->ArcRight, 310);
    EXPECT_EQ(c->ArcBottom, 295);
    EXPECT_EQ(c->X1, 2 * AtBearing(30).x + 10);
}
