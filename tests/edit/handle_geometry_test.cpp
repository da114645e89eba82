// The geometry of handle drags on its own: box corners and their constraints, a text's rotated
// rectangle and its turn, bending a curved line and moving one of its ends.
#include "edit/HandleGeometry.h"

#include "chart/ChartText.h"
#include "messages/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double Distance(TPointI a, TPointI b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// The circle's centre and radius of an arc box.
void Circle(const int32_t rect[4], double &cx, double &cy, double &r)
{
    r = (double(rect[2]) - rect[0]) / 2;
    cx = rect[0] + r;
    cy = rect[1] + r;
}

} // namespace

TEST(HandleGeometry, BoxCornersMoveAndTheOppositeCornerStays)
{
    struct Case { int tag; TPointI to; THandleBox out; };
    const Case cases[] = {
        {1, {80, 90}, {80, 90, 120, 60}},
        {2, {230, 90}, {100, 90, 130, 60}},
        {3, {80, 170}, {80, 100, 120, 70}},
        {4, {230, 170}, {100, 100, 130, 70}},
        {4, {50, 60}, {100, 100, -50, -40}}, // past the top-left corner
    };
    for (const Case &c : cases) {
        THandleBox box{100, 100, 100, 50};
        DragBoxCorner(box, c.tag, c.to);
        EXPECT_EQ(box.Left, c.out.Left) << c.tag;
        EXPECT_EQ(box.Top, c.out.Top) << c.tag;
        EXPECT_EQ(box.Width, c.out.Width) << c.tag;
        EXPECT_EQ(box.Height, c.out.Height) << c.tag;
    }
    const THandleBox n = NormalisedBox({100, 100, -50, -40});
    EXPECT_EQ(n.Left, 50);
    EXPECT_EQ(n.Top, 60);
    EXPECT_EQ(n.Width, 50);
    EXPECT_EQ(n.Height, 40);
}

TEST(HandleGeometry, WidthFollowsTheHeightKeepingTheFixedEdge)
{
    struct Case { int tag; double aspect; THandleBox in; THandleBox out; };
    const Case cases[] = {
        {4, 1.0, {100, 100, 130, 70}, {100, 100, 70, 70}},  // square, left edge stays
        {1, 1.0, {80, 90, 120, 60}, {140, 90, 60, 60}},     // square, right edge (200) stays
        {2, 2.0, {100, 90, 30, 60}, {100, 90, 120, 60}},    // picture twice as wide as high
        {3, 0.5, {80, 100, 120, 70}, {165, 100, 35, 70}},   // R(35), right edge stays
        {4, 1.0, {100, 100, 40, -70}, {100, 100, 70, -70}}, // pulled up: the width keeps its side
        {4, 0.0, {100, 100, 130, 70}, {100, 100, 130, 70}}, // no picture height: unchanged
        {1, NAN, {80, 90, 120, 60}, {80, 90, 120, 60}},
    };
    for (const Case &c : cases) {
        THandleBox box = c.in;
        ConstrainBoxWidth(box, c.tag, c.aspect);
        EXPECT_EQ(box.Left, c.out.Left) << c.tag << " " << c.aspect;
        EXPECT_EQ(box.Width, c.out.Width) << c.tag << " " << c.aspect;
        EXPECT_EQ(box.Top, c.out.Top);
        EXPECT_EQ(box.Height, c.out.Height);
    }
}

TEST(HandleGeometry, TextCornersStayARectangleAtTheTextsRotation)
{
    for (const int rotation : {0, 450, 900, 1350, 3000}) {
        // A text 200 x 40 laid out as the element lays it out.
        TChartText text(-1);
        text.Rotation = int16_t(rotation);
        const double a = rotation == 0 ? 0.0 : RotationAngle(rotation);
        TPointI tl{0, 0}, tr{200, 0}, bl{0, 40}, br{200, 40};
        for (TPointI *p : {&tr, &bl, &br})
            RotatePoint(p->x, p->y, a);
        const TChartText::TCornerLabels l = TChartText::LabelsFor(rotation);
        TPointI corners[4];
        corners[l.TopLeft] = tl;
        corners[l.TopRight] = tr;
        corners[l.BottomLeft] = bl;
        corners[l.BottomRight] = br;

        // Pull the bottom-right corner out along the text's own axes: 300 along, 60 down.
        TPointI target{0, 0}, along{300, 0}, down{0, 60};
        RotatePoint(along.x, along.y, a);
        RotatePoint(down.x, down.y, a);
        target = TPointI{along.x + down.x, along.y + down.y};
        const int pressed = l.BottomRight;
        ResizeTextCorners(corners, pressed, target, rotation);

        EXPECT_EQ(corners[l.TopLeft].x, 0) << rotation;
        EXPECT_EQ(corners[l.TopLeft].y, 0) << rotation;
        EXPECT_EQ(corners[pressed].x, target.x);
        EXPECT_EQ(corners[pressed].y, target.y);
        EXPECT_NEAR(Distance(corners[l.TopLeft], corners[l.TopRight]), 300, 1.5) << rotation;
        EXPECT_NEAR(Distance(corners[l.TopLeft], corners[l.BottomLeft]), 60, 1.5) << rotation;
        // The wrap width is the top edge, never the diagonal.
        EXPECT_NEAR(TopEdgeLength(corners, rotation), 300, 1.5) << rotation;
    }
}

TEST(HandleGeometry, TurningATextWrapsIntoOneTurn)
{
    struct Case { int rotation; double degrees; int out; };
    // A turn by +d degrees (the pointer going clockwise on screen) lowers the rotation.
    const Case cases[] = {
        {0, 30, 3300}, {0, -30, 300}, {9, 1, 3599}, {3595, -2, 15}, {1800, 0, 1800}, {0, 0.4, 0},
    };
    for (const Case &c : cases) {
        const double start = 1.0;
        EXPECT_EQ(TurnedRotation(start, start + c.degrees * M_PI / 180, c.rotation), c.out) << c.rotation;
    }
    LoadLanguageTable(LangEnglish);
    EXPECT_EQ(RotationStatusText(0), QStringLiteral(" Rotation:0°"));
    EXPECT_EQ(RotationStatusText(900), QStringLiteral(" Rotation:270°"));
    EXPECT_EQ(RotationStatusText(3300), QStringLiteral(" Rotation:30°"));
    EXPECT_EQ(RotationStatusText(3599), QStringLiteral(" Rotation:0°"));

    // Corners turn about the pivot.
    const TPointI from[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    TPointI to[4];
    TurnCorners(from, to, 0, M_PI / 2);
    EXPECT_EQ(to[0].x, 0);
    EXPECT_EQ(to[1].x, 0);
    EXPECT_EQ(to[1].y, 100);
    EXPECT_EQ(to[3].x, -50);
    EXPECT_EQ(to[3].y, 100);
    EXPECT_NEAR(WayAngle(0, 0, 0, 10), M_PI / 2, 1e-12);
    EXPECT_NEAR(WayAngle(0, 0, 0, -10), 3 * M_PI / 2, 1e-12);
}

TEST(HandleGeometry, BendingACurvedLine)
{
    const TPointI start{100, 200}, end{300, 200};
    struct Case {
        const char *what;
        TPointI pointer;
        TArcDrag result;
        TPointI outStart, outEnd;
        int32_t rect[4];
    };
    const Case cases[] = {
        // Below the chord: the counter-clockwise arc from start to end bulges there already.
        {"below", {200, 250}, TArcDrag::Curved, start, end, {75, 0, 325, 250}},
        // Above: start and end change places so that the arc bulges to the pointer.
        {"above", {200, 150}, TArcDrag::Curved, end, start, {75, 150, 325, 400}},
        // The projection counts, not the pointer: off the bisector, same depth.
        {"aside", {260, 250}, TArcDrag::Curved, start, end, {75, 0, 325, 250}},
        {"half", {200, 300}, TArcDrag::Curved, start, end, {100, 100, 300, 300}},
        {"beyond half", {200, 500}, TArcDrag::Curved, start, end, {100, 100, 300, 300}},
        {"midpoint", {200, 200}, TArcDrag::Straight, start, end, {0, 0, 0, 0}},
        {"on the chord", {130, 200}, TArcDrag::Straight, start, end, {0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        TArcShape shape;
        ASSERT_EQ(BendArc(start, end, c.pointer, shape), c.result) << c.what;
        EXPECT_EQ(shape.Straight, c.result == TArcDrag::Straight) << c.what;
        EXPECT_EQ(shape.Start.x, c.outStart.x) << c.what;
        EXPECT_EQ(shape.End.x, c.outEnd.x) << c.what;
        if (c.result != TArcDrag::Curved)
            continue;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(shape.ArcRect[i], c.rect[i]) << c.what << " " << i;
        // Both ends lie on the circle.
        double cx, cy, r;
        Circle(shape.ArcRect, cx, cy, r);
        EXPECT_NEAR(std::hypot(start.x - cx, start.y - cy), r, 1.0) << c.what;
        EXPECT_NEAR(std::hypot(end.x - cx, end.y - cy), r, 1.0) << c.what;
    }

    // A long chord pulled a little keeps the largest radius.
    TArcShape flat;
    ASSERT_EQ(BendArc({0, 0}, {20000, 0}, {10000, 10}, flat), TArcDrag::Curved);
    EXPECT_EQ(flat.ArcRect[2] - flat.ArcRect[0], 2 * int32_t(MaxBendRadius));
    // No chord: nothing to bend around.
    TArcShape none;
    EXPECT_EQ(BendArc({50, 50}, {50, 50}, {80, 90}, none), TArcDrag::Unchanged);
}

TEST(HandleGeometry, AnEndOfACurvedLineMovesKeepingTheArcHeight)
{
    // Chord (300, 200) - (100, 200) with its arc 50 above, on a circle of radius 125.
    const int32_t rect[4] = {75, 150, 325, 400};
    const TPointI start{300, 200}, end{100, 200};
    const double height = ArcHeight(rect, start, end);
    ASSERT_NEAR(height, 50, 1e-9);

    // The end goes out to (40, 260): the start stays, the arc keeps its height and its side.
    TArcShape shape;
    ASSERT_EQ(DragArcEnd(start, {40, 260}, height, true, shape), TArcDrag::Curved);
    EXPECT_EQ(shape.Start.x, 300);
    EXPECT_EQ(shape.Start.y, 200);
    EXPECT_EQ(shape.End.x, 40);
    EXPECT_EQ(shape.End.y, 260);
    EXPECT_NEAR(ArcHeight(shape.ArcRect, shape.Start, shape.End), 50, 1.0);
    double cx, cy, r;
    Circle(shape.ArcRect, cx, cy, r);
    EXPECT_NEAR(std::hypot(40 - cx, 260 - cy), r, 1.0);
    // The centre stays on the far side from the bulge: below the chord, like before.
    EXPECT_GT(cy, 230);

    // The start moves with the end anchored: the same arc, ends the other way round.
    TArcShape mirrored;
    ASSERT_EQ(DragArcEnd(end, {360, 140}, height, false, mirrored), TArcDrag::Curved);
    EXPECT_EQ(mirrored.End.x, 100);
    EXPECT_EQ(mirrored.Start.x, 360);
    EXPECT_NEAR(ArcHeight(mirrored.ArcRect, mirrored.Start, mirrored.End), 50, 1.0);

    // Closer than twice the height: the half circle of radius 50 towards the pointer.
    TArcShape half;
    ASSERT_EQ(DragArcEnd(start, {280, 200}, height, true, half), TArcDrag::Curved);
    EXPECT_EQ(half.End.x, 200);
    EXPECT_EQ(half.End.y, 200);
    const int32_t halfRect[4] = {200, 150, 300, 250};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(half.ArcRect[i], halfRect[i]) << i;

    // The pointer on the anchor gives no direction; a height of nothing gives a straight line.
    TArcShape same;
    EXPECT_EQ(DragArcEnd(start, start, height, true, same), TArcDrag::Unchanged);
    for (const double bad : {0.0, -3.0, double(NAN)}) {
        TArcShape flat;
        ASSERT_EQ(DragArcEnd(start, {40, 260}, bad, true, flat), TArcDrag::Straight) << bad;
        EXPECT_TRUE(flat.Straight);
        EXPECT_EQ(flat.End.x, 40);
    }
}
