// Dragging the selection handles with the mouse, through the tool the drawing area feeds:
// every kind of handle drag changes the chart as one undo step that undoes to the same file
// bytes and redoes to the edited ones.
#include "EditFixture.h"

#include "chart/ChartArc.h"
#include "chart/ChartImage.h"
#include "chart/Outline.h"
#include "edit/HandleDragTool.h"
#include "edit/HandleGeometry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <QPainter>
#include <cmath>

namespace {

using B = TPointerButton;

struct THandleBench : TEditBench
{
    THandleBench()
    {
        Host.SnapHandles = true; // the pointer is the handle's point: no grab offset
        Ed.WindowImage = QImage(800, 600, QImage::Format_RGB32); // where outlines are drawn
    }

    void SelectOnly(TChartElement *e)
    {
        Ed.DeselectAll();
        e->Select(false, true);
        e->PlaceHandles();
    }

    // Presses handle `tag` at `from`, moves through `path` and releases at its last point.
    void Drag(int tag, TPointI from, std::initializer_list<TPointI> path, B button = B::Left, bool ctrl = false)
    {
        THandleDragTool tool(Host, tag);
        tool.Press(At(from.x, from.y, button, false, ctrl));
        ASSERT_TRUE(tool.Running());
        TPointI last = from;
        for (const TPointI &p : path) {
            tool.Move(At(p.x, p.y, B::None, false, ctrl));
            last = p;
        }
        tool.Release(At(last.x, last.y, button, false, ctrl));
        EXPECT_FALSE(tool.Running());
    }

    TChartImage *AddPicture(int32_t left, int32_t top, int32_t width, int32_t height, QSize picture)
    {
        auto *image = new TChartImage(-1);
        image->Left = left;
        image->Top = top;
        image->Width = width;
        image->Height = height;
        image->Picture = QImage(picture, QImage::Format_RGB32);
        image->Picture.fill(Qt::darkCyan);
        Ed.AddElement(image);
        image->UpdateBounds();
        return image;
    }

    TChartText *AddWrappedText(int32_t left, int32_t top, int32_t textWidth, int16_t rotation = 0)
    {
        TChartText *t = AddText(left, top, QStringLiteral("Alphonse Dufresne born in Quebec about 1802"));
        t->WordWrap = 1;
        t->TextWidth = textWidth;
        t->Rotation = rotation;
        t->Measure();
        t->UpdateBounds();
        return t;
    }

    TChartArc *AddArc(TPointI start, TPointI end, std::array<int32_t, 4> rect)
    {
        auto *arc = new TChartArc(-1);
        arc->X1 = start.x, arc->Y1 = start.y, arc->X2 = end.x, arc->Y2 = end.y;
        arc->ArcLeft = rect[0], arc->ArcTop = rect[1], arc->ArcRight = rect[2], arc->ArcBottom = rect[3];
        Ed.AddElement(arc);
        arc->UpdateBounds();
        return arc;
    }
};

// A point turned about a pivot by `degrees`, clockwise on the screen.
TPointI Turned(TPointI point, TPointI pivot, double degrees)
{
    const double a = degrees * M_PI / 180;
    const double x = point.x - pivot.x, y = point.y - pivot.y;
    return TPointI{R(pivot.x + x * std::cos(a) - y * std::sin(a)), R(pivot.y + x * std::sin(a) + y * std::cos(a))};
}

} // namespace

TEST(HandleDrag, BoxCornersResizeAsOneUndoStep)
{
    struct Case { int tag; TPointI to; bool grid; std::array<int32_t, 4> box; };
    const Case cases[] = {
        {1, {80, 90}, false, {80, 90, 120, 60}},
        {2, {230, 90}, false, {100, 90, 130, 60}},
        {3, {80, 170}, false, {80, 100, 120, 70}},
        {4, {230, 170}, false, {100, 100, 130, 70}},
        {4, {50, 60}, false, {50, 60, 50, 40}},     // past the opposite corner: normalised
        {4, {233, 167}, true, {100, 100, 140, 60}}, // on a grid of 20
    };
    for (const Case &c : cases) {
        THandleBench b;
        b.Host.GridSnap = TGridSnap{c.grid, 20, 20};
        TChartShape *box = b.AddBox(100, 100, 100, 50);
        b.StartHistory();
        b.SelectOnly(box);
        const QByteArray before = b.ChartBytes();
        b.Drag(c.tag, {0, 0}, {{150, 150}, c.to});
        EXPECT_EQ((std::array<int32_t, 4>{box->Left, box->Top, box->Width, box->Height}), c.box) << c.tag;
        EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("size")});
        EXPECT_EQ(b.Ed.Modified, 1);
        EXPECT_TRUE(b.Ed.Handle(htBR).Visible); // handles back on the new box
        b.ExpectUndoRedo(before);
    }
}

TEST(HandleDrag, TheGrabbedPointKeepsItsPlaceInTheHandle)
{
    THandleBench b;
    b.Host.SnapHandles = false;
    b.Ed.DrawingAreaRect = QRect(12, 40, 800, 600); // the handles are placed in window pixels
    TChartShape *box = b.AddBox(100, 100, 100, 50);
    b.SelectOnly(box);
    const THandleControl h = b.Ed.Handle(htTL);
    // Grab the top-left handle 4 pixels right of and 3 below its corner; its hot spot (1, 1)
    // is the box's corner.
    const QPoint grab(h.Left - 12 + 4, h.Top - 40 + 3);
    THandleDragTool tool(b.Host, htTL);
    TPointerEvent press = b.At(b.Ed.Draw.cx(grab.x()), b.Ed.Draw.cy(grab.y()));
    press.Pixel = grab;
    tool.Press(press);
    TPointerEvent move = press;
    move.Pixel += QPoint(10, 20);
    move.Chart = TPointI{press.Chart.x + 10, press.Chart.y + 20};
    move.Button = B::None;
    tool.Move(move);
    move.Button = B::Right; // another button's release does not end the drag
    tool.Release(move);
    EXPECT_TRUE(tool.Running());
    move.Button = B::Left;
    tool.Release(move);
    EXPECT_EQ((std::array<int32_t, 4>{box->Left, box->Top, box->Width, box->Height}),
              (std::array<int32_t, 4>{110, 120, 90, 30}));
}

TEST(HandleDrag, RightButtonKeepsAPicturesShapeAndSquaresAShape)
{
    struct Case { bool picture; int tag; TPointI to; std::array<int32_t, 4> box; };
    const Case cases[] = {
        {true, 4, {250, 200}, {100, 100, 200, 100}},  // 40 x 20 picture: width = 2 x height
        {true, 1, {60, 90}, {80, 90, 120, 60}},       // right edge (200) stays
        {true, 3, {60, 180}, {40, 100, 160, 80}},     // right edge stays
        {false, 4, {260, 180}, {100, 100, 80, 80}},
        {false, 1, {90, 20}, {70, 20, 130, 130}},     // square on the height, right edge stays
        {false, 2, {300, 70}, {100, 70, 80, 80}},
    };
    for (const Case &c : cases) {
        THandleBench b;
        TChartElement *e = c.picture ? static_cast<TChartElement *>(b.AddPicture(100, 100, 100, 50, QSize(40, 20)))
                                     : b.AddBox(100, 100, 100, 50);
        b.StartHistory();
        b.SelectOnly(e);
        const QByteArray before = b.ChartBytes();
        b.Drag(c.tag, {0, 0}, {c.to}, B::Right);
        EXPECT_EQ((std::array<int32_t, 4>{e->Left, e->Top, e->Width, e->Height}), c.box)
            << (c.picture ? "picture " : "shape ") << c.tag;
        b.ExpectUndoRedo(before);
    }

    // A picture with no height keeps the plain corner drag.
    THandleBench b;
    TChartImage *empty = b.AddPicture(100, 100, 100, 50, QSize(0, 0));
    b.SelectOnly(empty);
    b.Drag(4, {0, 0}, {{250, 200}}, B::Right);
    EXPECT_EQ(empty->Width, 150);
    EXPECT_EQ(empty->Height, 100);
}

TEST(HandleDrag, TextCornerResizeWrapsAtTheTopEdge)
{
    struct Case { int16_t rotation; int32_t newWidth; };
    // Unrotated, and stood on end (the top edge runs up the screen): the wrap width comes from
    // the top edge, not from the diagonal to the opposite corner.
    const Case cases[] = {{0, 120}, {0, 260}, {900, 120}};
    for (const Case &c : cases) {
        THandleBench b;
        TChartText *text = b.AddWrappedText(100, 100, 200, c.rotation);
        b.StartHistory();
        b.SelectOnly(text);
        const QByteArray before = b.ChartBytes();
        const int32_t height = c.rotation == 0 ? text->Height : text->Width;
        // The text's own corners, by the labels of its rotation.
        const TChartText::TCornerLabels l = TChartText::LabelsFor(c.rotation);
        const TPointI topLeft{text->Left + text->Corners[l.TopLeft].x, text->Top + text->Corners[l.TopLeft].y};
        // The bottom-right corner pulled to the new width along the text's own axes.
        const TPointI to = c.rotation == 0 ? TPointI{topLeft.x + c.newWidth, topLeft.y + height}
                                           : TPointI{topLeft.x + height, topLeft.y - c.newWidth};
        const TPointI oldTopLeft = topLeft;
        const int32_t oldLeft = text->Left, oldTop = text->Top;
        b.Drag(l.BottomRight + 1, {0, 0}, {to});

        TChartText reference(-1);
        reference.Text = text->Text;
        reference.Font = text->Font;
        reference.WordWrap = 1;
        reference.TextWidth = c.newWidth;
        reference.Rotation = c.rotation;
        reference.Measure();
        EXPECT_EQ(text->Lines, reference.Lines) << c.rotation << " " << c.newWidth;
        EXPECT_EQ(text->TextWidth, reference.TextWidth);
        EXPECT_EQ(text->Rotation, c.rotation);
        if (c.rotation == 0) { // pulled by its bottom-right corner, it stays where it was
            EXPECT_EQ(text->Left, oldLeft);
            EXPECT_EQ(text->Top, oldTop);
        } else { // its box now starts where the dragged top edge ends
            EXPECT_EQ(text->Left, oldTopLeft.x);
            EXPECT_EQ(text->Top, oldTopLeft.y - c.newWidth);
        }
        EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("size")});
        b.ExpectUndoRedo(before);
    }
}

TEST(HandleDrag, RightDragTurnsATextAndShowsTheAngle)
{
    struct Case { int16_t rotation; double degrees; int16_t out; const char *status; };
    // Degrees clockwise on the screen; the rotation counts counter-clockwise in tenths.
    const Case cases[] = {
        {0, 30, 3300, " Rotation:30°"},
        {0, -45, 450, " Rotation:315°"},
        {9, 1, 3599, " Rotation:0°"}, // past 0°: 359.9°, never negative
        {3595, -2, 15, " Rotation:358°"},
    };
    for (const Case &c : cases) {
        THandleBench b;
        TChartText *text = b.AddWrappedText(300, 300, 200, c.rotation);
        b.StartHistory();
        b.SelectOnly(text);
        const QByteArray before = b.ChartBytes();
        // Handle 4 sits on corner 3 and turns about corner 0.
        const TPointI pivot{text->Left + text->Corners[0].x, text->Top + text->Corners[0].y};
        const TPointI pressed{text->Left + text->Corners[3].x, text->Top + text->Corners[3].y};

        THandleDragTool tool(b.Host, htBR);
        tool.Press(b.At(pressed.x, pressed.y, B::Right));
        EXPECT_EQ(tool.Cursor(), TCursorShape::Rotate);
        const TPointI to = Turned(pressed, pivot, c.degrees);
        tool.Move(b.At(to.x, to.y, B::None));
        EXPECT_EQ(b.Host.Status, QString::fromUtf8(c.status)) << c.rotation << " " << c.degrees;
        EXPECT_EQ(text->Outline->Next.Rotation, c.out);
        tool.Release(b.At(to.x, to.y, B::Right));

        EXPECT_EQ(text->Rotation, c.out);
        EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("rotate")});
        EXPECT_TRUE(b.Host.Status.startsWith(QStringLiteral(" X:")));
        b.ExpectUndoRedo(before);
    }
}

TEST(HandleDrag, LineEndCarriesTheLinesJoinedThere)
{
    for (const B button : {B::Left, B::Right}) {
        for (const bool followersSelected : {true, false}) {
            THandleBench b;
            TChartLine *bar = b.AddLine(100, 100, 300, 100);
            TChartLine *down = b.AddLine(300, 100, 300, 200);  // its start on the bar's end
            TChartLine *other = b.AddLine(200, 100, 200, 200); // joined to the bar elsewhere
            bar->AttachLine(down, true);
            bar->AttachLine(other, true);
            b.StartHistory();
            b.Ed.DeselectAll();
            bar->Select(false, followersSelected);
            bar->PlaceHandles();
            const QByteArray before = b.ChartBytes();

            b.Drag(htLnE, {300, 100}, {{310, 120}, {340, 130}}, button);
            // The right button keeps the line level: its horizontal extent is the larger.
            const TPointI end = button == B::Right ? TPointI{340, 100} : TPointI{340, 130};
            EXPECT_EQ(bar->X1, 100);
            EXPECT_EQ(bar->Y1, 100);
            EXPECT_EQ(bar->X2, end.x);
            EXPECT_EQ(bar->Y2, end.y);
            EXPECT_EQ(down->X1, end.x); // carried to where the end went
            EXPECT_EQ(down->Y1, end.y);
            EXPECT_EQ(down->X2, 300);
            EXPECT_EQ(down->Y2, 200);
            EXPECT_EQ(other->X1, 200); // not on the dragged end: stays
            EXPECT_EQ(other->Y1, 100);
            EXPECT_EQ(down->Outline != nullptr, followersSelected); // given back as it was
            EXPECT_EQ(b.Ed.SelectionList.size(), 1u);
            EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("size")});
            b.ExpectUndoRedo(before);
        }
    }
}

TEST(HandleDrag, RightButtonKeepsALineHorizontalOrVertical)
{
    struct Case { int tag; TPointI to; TPointI start, end; };
    const Case cases[] = {
        {htLnE, {250, 130}, {100, 100}, {250, 100}}, // wider than high: horizontal
        {htLnE, {130, 250}, {100, 100}, {100, 250}}, // higher than wide: vertical
        {htLnE, {150, 150}, {100, 100}, {100, 150}}, // equal: vertical
        {htLnS, {20, 110}, {20, 100}, {200, 100}},   // the start, anchored on the end
    };
    for (const Case &c : cases) {
        THandleBench b;
        TChartLine *line = b.AddLine(100, 100, 200, 100);
        b.StartHistory();
        b.SelectOnly(line);
        const QByteArray before = b.ChartBytes();
        b.Drag(c.tag, {0, 0}, {c.to}, B::Right);
        EXPECT_EQ((std::array<int32_t, 4>{line->X1, line->Y1, line->X2, line->Y2}),
                  (std::array<int32_t, 4>{c.start.x, c.start.y, c.end.x, c.end.y}))
            << c.to.x << "," << c.to.y;
        b.ExpectUndoRedo(before);
    }
}

TEST(HandleDrag, BendingACurvedLineByItsMiddle)
{
    struct Case {
        const char *what;
        std::array<int32_t, 4> from;
        TPointI to;
        TPointI start, end;
        std::array<int32_t, 4> rect;
        uint8_t straight;
    };
    // The chord (100, 200) - (300, 200); the arc bulges below it (from start to end, counter-
    // clockwise), a half circle or flatter.
    const std::array<int32_t, 4> half{100, 100, 300, 300}, flat{75, 0, 325, 250};
    const Case cases[] = {
        {"flatter", half, {200, 250}, {100, 200}, {300, 200}, flat, 0},
        {"over to the other side", half, {200, 150}, {300, 200}, {100, 200}, {75, 150, 325, 400}, 0},
        {"straight on the midpoint", half, {200, 200}, {100, 200}, {300, 200}, half, 1},
        {"no further than a half circle", flat, {200, 900}, {100, 200}, {300, 200}, half, 0},
    };
    for (const Case &c : cases) {
        THandleBench b;
        TChartArc *arc = b.AddArc({100, 200}, {300, 200}, c.from);
        b.StartHistory();
        b.SelectOnly(arc);
        const QByteArray before = b.ChartBytes();
        const TPointI middle = arc->MiddlePoint();
        THandleDragTool tool(b.Host, htTL);
        tool.Press(b.At(middle.x, middle.y));
        EXPECT_EQ(tool.Cursor(), TCursorShape::Curve);
        tool.Move(b.At(c.to.x, c.to.y, B::None));
        tool.Release(b.At(c.to.x, c.to.y));
        EXPECT_EQ((std::array<int32_t, 4>{arc->X1, arc->Y1, arc->X2, arc->Y2}),
                  (std::array<int32_t, 4>{c.start.x, c.start.y, c.end.x, c.end.y}))
            << c.what;
        EXPECT_EQ((std::array<int32_t, 4>{arc->ArcLeft, arc->ArcTop, arc->ArcRight, arc->ArcBottom}), c.rect)
            << c.what;
        EXPECT_EQ(arc->Straight, c.straight) << c.what;
        b.ExpectUndoRedo(before);
    }
}

TEST(HandleDrag, MovingAnEndOfACurvedLineKeepsItsHeight)
{
    struct Case { int tag; TPointI to; TPointI start, end; };
    // The arc runs from (300, 200) to (100, 200) bulging 50 above the chord.
    const Case cases[] = {
        {htLnS, {40, 260}, {300, 200}, {40, 260}},   // handle 5 sits on the end: the start stays
        {htLnE, {360, 140}, {360, 140}, {100, 200}}, // handle 6 sits on the start: the end stays
        {htLnS, {280, 200}, {300, 200}, {200, 200}}, // too close: the half circle of height 50
    };
    for (const Case &c : cases) {
        THandleBench b;
        TChartArc *arc = b.AddArc({300, 200}, {100, 200}, {75, 150, 325, 400});
        b.StartHistory();
        b.SelectOnly(arc);
        const QByteArray before = b.ChartBytes();
        b.Drag(c.tag, {0, 0}, {{200, 100}, c.to});
        EXPECT_EQ((std::array<int32_t, 4>{arc->X1, arc->Y1, arc->X2, arc->Y2}),
                  (std::array<int32_t, 4>{c.start.x, c.start.y, c.end.x, c.end.y}))
            << c.to.x;
        const int32_t rect[4] = {arc->ArcLeft, arc->ArcTop, arc->ArcRight, arc->ArcBottom};
        EXPECT_NEAR(ArcHeight(rect, {arc->X1, arc->Y1}, {arc->X2, arc->Y2}), 50, 1.0) << c.to.x;
        EXPECT_EQ(arc->Straight, 0);
        b.ExpectUndoRedo(before);
    }
}

TEST(HandleDrag, CtrlDragJoinsMovesAndBreaksALineEnd)
{
    THandleBench b;
    TChartShape *a = b.AddBox(0, 0, 100, 50);
    TChartShape *other = b.AddBox(300, 0, 100, 50);
    TChartLine *line = b.AddLine(100, 25, 200, 200);
    // A curved line lying over the second box is no candidate: the box under it is.
    TChartArc *arc = b.AddArc({330, 25}, {370, 25}, {330, 5, 370, 45}); // passes (350, 45)
    a->AttachLine(line, true);
    b.StartHistory();

    auto joinDrag = [&](int tag, TPointI to, bool checkCandidate) {
        b.SelectOnly(line);
        THandleDragTool tool(b.Host, tag);
        tool.Press(b.At(0, 0, B::Left, false, true));
        EXPECT_TRUE(tool.JoinDrag());
        EXPECT_EQ(tool.Cursor(), TCursorShape::Join);
        tool.Move(b.At(to.x, to.y, B::None, false, true));
        if (checkCandidate) {
            EXPECT_EQ(tool.JoinCandidate(), other);
            ASSERT_NE(other->Outline, nullptr);      // outlined while it is the candidate,
            EXPECT_EQ(b.Ed.SelectionList.size(), 1u); // but not selected
            QImage overlay(400, 300, QImage::Format_RGB32);
            overlay.fill(Qt::black);
            QPainter painter(&overlay);
            tool.PaintOverlay(painter);
            painter.end();
            int drawn = 0; // its left edge is drawn
            for (int y = 0; y < 50; ++y)
                drawn += overlay.pixel(300, y) != QColor(Qt::black).rgb();
            EXPECT_GT(drawn, 10);
        }
        tool.Release(b.At(to.x, to.y, B::Left, false, true));
        EXPECT_EQ(other->Outline, nullptr);
    };
    auto joinsTo = [&](TChartElement *box) {
        return std::count_if(box->Joins.begin(), box->Joins.end(), [&](const TJoin *j) { return j->Line == line; });
    };

    // Released over the other box: the same join moves there.
    QByteArray before = b.ChartBytes();
    TJoin *join = a->Joins.front();
    joinDrag(htLnS, {350, 45}, true);
    EXPECT_EQ(line->StartBox, other);
    EXPECT_EQ(joinsTo(a), 0);
    ASSERT_EQ(joinsTo(other), 1);
    EXPECT_EQ(other->Joins.front(), join);
    EXPECT_EQ(join->AtStart, 1);
    EXPECT_TRUE(b.Ed.Handle(htLnS).Round);
    EXPECT_EQ((std::array<int32_t, 4>{line->X1, line->Y1, line->X2, line->Y2}),
              (std::array<int32_t, 4>{100, 25, 200, 200})); // the end itself never moves
    EXPECT_EQ(b.Ed.Snapshots.last(), QStringLiteral("join"));
    b.ExpectUndoRedo(before);

    // The free end joined to the same box: a new join, the start's join untouched.
    before = b.ChartBytes();
    joinDrag(htLnE, {320, 40}, false);
    EXPECT_EQ(line->EndBox, other);
    EXPECT_EQ(joinsTo(other), 2);
    EXPECT_EQ(line->StartBox, other);
    EXPECT_EQ(b.Ed.Snapshots.last(), QStringLiteral("join"));
    b.ExpectUndoRedo(before);

    // Released over empty chart: the end's join goes, the start's stays (both are on one box).
    before = b.ChartBytes();
    joinDrag(htLnE, {600, 500}, false);
    EXPECT_EQ(line->EndBox, nullptr);
    EXPECT_EQ(line->StartBox, other);
    ASSERT_EQ(joinsTo(other), 1);
    EXPECT_EQ(other->Joins.front()->AtStart, 1);
    EXPECT_FALSE(b.Ed.Handle(htLnE).Round);
    EXPECT_EQ((std::array<int32_t, 4>{line->X1, line->Y1, line->X2, line->Y2}),
              (std::array<int32_t, 4>{100, 25, 200, 200}));
    EXPECT_EQ(b.Ed.Snapshots.last(), QStringLiteral("unjoin"));
    b.ExpectUndoRedo(before);

    // Over empty chart with nothing joined there, or a Ctrl-click without a move: no step.
    const int steps = int(b.Ed.Snapshots.size());
    joinDrag(htLnE, {600, 500}, false);
    b.SelectOnly(line);
    {
        THandleDragTool click(b.Host, htLnS);
        click.Press(b.At(100, 25, B::Left, false, true));
        click.Release(b.At(100, 25, B::Left, false, true));
    }
    EXPECT_EQ(int(b.Ed.Snapshots.size()), steps);
    EXPECT_EQ(line->StartBox, other);
    (void)arc;
}

TEST(HandleDrag, AReleaseWithoutAMoveOrACancelChangesNothing)
{
    THandleBench b;
    TChartShape *box = b.AddBox(100, 100, 100, 50);
    b.SelectOnly(box);
    const QByteArray before = b.ChartBytes();
    {
        THandleDragTool tool(b.Host, htBR);
        tool.Press(b.At(200, 150));
        EXPECT_FALSE(b.Ed.Handle(htBR).Visible); // hidden while the outline is dragged
        EXPECT_TRUE(box->Outline->Shown);
        tool.Release(b.At(200, 150));
    }
    {
        THandleDragTool tool(b.Host, htBR);
        tool.Press(b.At(200, 150));
        tool.Move(b.At(260, 190, B::None));
        tool.Cancel();
        EXPECT_FALSE(tool.Running());
    }
    EXPECT_EQ(b.ChartBytes(), before);
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());
    EXPECT_EQ(b.Ed.Modified, 0);
    EXPECT_TRUE(b.Ed.Handle(htBR).Visible);
    EXPECT_FALSE(box->Outline->Shown);
    EXPECT_EQ(box->Outline->Next.Width, 100); // the outline is the box again

    // A handle the element does not have, or no single selection, starts nothing.
    THandleDragTool lineHandle(b.Host, htLnS);
    lineHandle.Press(b.At(200, 150));
    EXPECT_FALSE(lineHandle.Running());
    b.Ed.DeselectAll();
    THandleDragTool unselected(b.Host, htBR);
    unselected.Press(b.At(200, 150));
    EXPECT_FALSE(unselected.Running());
}

TEST(HandleDrag, CursorsFollowTheHandleAndTheButton)
{
    THandleBench b;
    TChartShape *box = b.AddBox(100, 100, 100, 50);
    TChartLine *line = b.AddLine(300, 300, 400, 300);
    TChartArc *arc = b.AddArc({100, 400}, {300, 400}, {100, 300, 300, 500});
    struct Case { TChartElement *e; int tag; B button; bool ctrl; TCursorShape shape; };
    const Case cases[] = {
        {box, htTL, B::Left, false, TCursorShape::SizeNWSE},  {box, htBR, B::Right, false, TCursorShape::SizeNWSE},
        {box, htTR, B::Left, false, TCursorShape::SizeNESW},  {box, htBL, B::Left, false, TCursorShape::SizeNESW},
        {line, htLnS, B::Left, false, TCursorShape::SizeAll}, {line, htLnE, B::Left, true, TCursorShape::Join},
        {arc, htTL, B::Left, false, TCursorShape::Curve},     {arc, htLnE, B::Left, true, TCursorShape::SizeAll},
    };
    for (const Case &c : cases) {
        b.SelectOnly(c.e);
        THandleDragTool tool(b.Host, c.tag);
        tool.Press(b.At(0, 0, c.button, false, c.ctrl));
        EXPECT_EQ(tool.Cursor(), c.shape) << int(c.e->Kind) << " " << c.tag;
        tool.Cancel();
        EXPECT_EQ(tool.Cursor(), TCursorShape::Default);
    }
}

TEST(HandleDrag, HandleAtFindsTheVisibleHandleUnderAPixel)
{
    THandleBench b;
    b.Ed.DrawingAreaRect = QRect(12, 40, 800, 600);
    TChartShape *box = b.AddBox(100, 100, 100, 50);
    b.SelectOnly(box);
    const THandleControl tl = b.Ed.Handle(htTL);
    const QPoint area = b.Ed.DrawingArea().topLeft();
    EXPECT_EQ(HandleAt(b.Ed, QPoint(tl.Left, tl.Top) - area), htTL);
    EXPECT_EQ(HandleAt(b.Ed, QPoint(tl.Left + tl.Width - 1, tl.Top + tl.Height - 1) - area), htTL);
    EXPECT_EQ(HandleAt(b.Ed, QPoint(tl.Left + tl.Width, tl.Top) - area), 0);
    const THandleControl br = b.Ed.Handle(htBR);
    EXPECT_EQ(HandleAt(b.Ed, QPoint(br.Left + 3, br.Top + 3) - area), htBR);
    EXPECT_EQ(HandleAt(b.Ed, QPoint(150, 80)), 0);
    b.Ed.HideHandles();
    EXPECT_EQ(HandleAt(b.Ed, QPoint(tl.Left, tl.Top) - area), 0);
}
