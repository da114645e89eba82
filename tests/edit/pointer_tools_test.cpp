// The pointer gestures on a chart without a window: panning, the page block, selecting by
// click and by frame, dragging the selection with its follower lines, nudging, and drawing new
// elements. Every edit is one undo step that gives back the chart's exact file bytes.
#include "EditFixture.h"

#include "chart/ChartArc.h"
#include "chart/Outline.h"
#include "edit/CreateElementTool.h"
#include "edit/FrameSelectTool.h"
#include "edit/MoveSelectionTool.h"
#include "edit/PageBlockTool.h"
#include "edit/PanTool.h"
#include "edit/Selection.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture, which gives it the bench's Host, Ed and the AddBox, AddLine,
// ChartBytes and ExpectUndoRedo helpers.
struct PointerTools : TEditBench, ::testing::Test
{
    // A drag from one chart point to another through a middle point, as the mouse gives it.
    template <typename Tool> void Drag(Tool &tool, TPointI from, TPointI to, bool shift = false)
    {
        tool.Press(At(from.x, from.y, TPointerButton::Left, shift));
        // The middle point uses integer division, so a drag from (800, 1500) to (2200, 3100)
        // passes through (1500, 2300). The button is None on both moves, and Shift is held on all
        // four events or on none.
        tool.Move(At((from.x + to.x) / 2, (from.y + to.y) / 2, TPointerButton::None, shift));
        tool.Move(At(to.x, to.y, TPointerButton::None, shift));
        tool.Release(At(to.x, to.y, TPointerButton::Left, shift));
    }

    // Elements come back in the order of Ed.SelectionList, so comparing with a vector also checks
    // the order in which elements joined the selection.
    std::vector<TChartElement *> Selected() const
    {
        std::vector<TChartElement *> v;
        for (TOutline *o : Ed.SelectionList)
            v.push_back(o->Element);
        return v;
    }

};

} // namespace

TEST_F(PointerTools, PanningWaitsForMoreThanTwentyPixelsAndRoundsHalvesToEven)
{
    // The pointer moves left by dx pixels and the chart scrolls by +dx times Ed.Draw.S. A move of
    // exactly 20 pixels still does not count, and 27 x 0.5 = 13.5 becomes 14.
    struct Case { int dx; float scale; bool moved; int32_t scrolled; };
    const Case cases[] = {
        {15, 1.0f, false, 0}, {20, 1.0f, false, 0}, {25, 1.0f, true, 25},
        {25, 0.5f, true, 12},  // 12.5 goes to the even 12
        {27, 0.5f, true, 14},  // 13.5 goes to the even 14
        {-25, 2.0f, true, -50},
    };
    for (const Case &c : cases) {
        // Host lives for the whole test, so the scroll total from the previous case has to be
        // cleared here.
        Host.Scrolled = {0, 0};
        Ed.Draw.S = c.scale;
        // A new tool for each case, so the threshold and the running state start over.
        TPanTool pan(Host);
        // The chart point stays at (0, 0) on every event, so any scroll can only come from the
        // Pixel positions.
        TPointerEvent e = At(0, 0, TPointerButton::Right);
        e.Pixel = QPoint(300, 300);
        pan.Press(e);
        e.Pixel = QPoint(300 - c.dx, 300);
        // The same event is reused for Move and Release, so the release is sent with no button.
        e.Button = TPointerButton::None;
        pan.Move(e);
        pan.Release(e);
        EXPECT_EQ(pan.Moved(), c.moved) << c.dx;
        EXPECT_EQ(Host.Scrolled.x, c.scrolled) << c.dx << " at " << c.scale;
        EXPECT_EQ(Host.Scrolled.y, 0);
        EXPECT_FALSE(pan.Running());
    }
}

TEST_F(PointerTools, APageBlockIsTheSameWhicheverCornerComesFirstAndNeverStartsBelowCellZero)
{
    // Cells of 700 x 1000.
    TPageBlockTool down(Host);
    // Cells of 700 x 1000 give (800 / 700, 1500 / 1000) = cell (1, 1) and (2200 / 700, 3100 /
    // 1000) = cell (3, 3). The rectangle holds the first column, first row, last column and last
    // row.
    Drag(down, {800, 1500}, {2200, 3100});
    EXPECT_EQ(Host.Block, (TRectI{1, 1, 3, 3}));

    TPageBlockTool up(Host);
    // The corners come in the other order and give the same block, so the tool sorts them.
    Drag(up, {2200, 3100}, {800, 1500});
    EXPECT_EQ(Host.Block, (TRectI{1, 1, 3, 3}));

    TPageBlockTool outside(Host);
    // The start at (-500, -20) is held at cell (0, 0), and (1500, 900) falls in column 2, row 0.
    Drag(outside, {-500, -20}, {1500, 900});
    EXPECT_EQ(Host.Block, (TRectI{0, 0, 2, 0}));
}

TEST_F(PointerTools, ClicksChooseShiftClicksAddAndTakeAwayAndEmptyChartClears)
{
    TChartShape *a = AddBox(100, 100);
    TChartShape *b = AddBox(300, 100);
    // The point (250, 120) lies in the gap between the two boxes, so no element is found there.
    EXPECT_EQ(TopElementAt(Ed, {150, 120}), a);
    EXPECT_EQ(TopElementAt(Ed, {250, 120}), nullptr);

    // The third argument is Shift. A plain click on an unselected element replaces the selection,
    // and a second selected element hides the single-element handles again.
    SelectByClick(Host, a, false);
    EXPECT_EQ(Selected(), (std::vector<TChartElement *>{a}));
    EXPECT_TRUE(Ed.Handle(htTL).Visible); // one element: its handles show

    SelectByClick(Host, b, true);
    EXPECT_EQ(Selected(), (std::vector<TChartElement *>{a, b}));
    EXPECT_FALSE(Ed.Handle(htTL).Visible);
    SelectByClick(Host, a, false); // a click on a selected element keeps the selection for a drag
    EXPECT_EQ(Ed.SelectedElements, 2);

    // A Shift-click on an element that is already selected removes it, which leaves b alone with
    // its handles showing.
    SelectByClick(Host, a, true);
    EXPECT_EQ(Selected(), (std::vector<TChartElement *>{b}));
    EXPECT_TRUE(Ed.Handle(htBR).Visible);

    TFrameSelectTool click(Host);
    click.Press(At(600, 500));
    // A release one pixel from the press is not a frame. The press landed on empty chart, so both
    // the list and the SelectedElements count drop to zero.
    click.Release(At(601, 500)); // under the threshold: a click on nothing
    EXPECT_TRUE(Ed.SelectionList.empty());
    EXPECT_EQ(Ed.SelectedElements, 0);
}

TEST_F(PointerTools, AFrameTakesTheElementsWhollyInsideItAndShiftAddsThem)
{
    TChartShape *a = AddBox(100, 100);
    TChartShape *b = AddBox(300, 100);
    TChartShape *c = AddBox(100, 300);
    TFrameSelectTool frame(Host);
    // The frame from (90, 90) to (350, 260) holds all of a, which spans 100 to 200 across, but
    // only part of b, which spans 300 to 400.
    Drag(frame, {90, 90}, {350, 260}); // a inside, b only half
    EXPECT_EQ(Selected(), (std::vector<TChartElement *>{a}));
    EXPECT_GT(Host.OverlayChanges, 0);

    TFrameSelectTool more(Host);
    // The corners are given bottom-right first, and with Shift c is appended after a instead of
    // replacing it.
    Drag(more, {420, 400}, {90, 290}, true); // drawn backwards, with Shift
    EXPECT_EQ(Selected(), (std::vector<TChartElement *>{a, c}));
    (void)b;
}

TEST_F(PointerTools, DraggingASelectedBoxCarriesItsLinesAsOneUndoStep)
{
    TChartShape *a = AddBox(100, 100);
    TChartShape *b = AddBox(400, 100);
    TChartLine *line = AddLine(200, 125, 400, 125);
    // The second argument says which end is joined: true joins the line's start (200, 125) to a,
    // false joins its end (400, 125) to b.
    a->AttachLine(line, true);
    b->AttachLine(line, false);
    StartHistory();
    // The bytes are taken after StartHistory, so one undo has to give back exactly this chart.
    const QByteArray before = ChartBytes();

    SelectByClick(Host, a, false);
    // Selecting a collects the attached line as its one follower. Its unselected partner b is not
    // added.
    ASSERT_EQ(Ed.FollowerList.size(), 1u);
    TMoveSelectionTool move(Host);
    // The drag moves by (30, 40), so a goes from (100, 100) to (130, 140) and the line's joined
    // start goes from (200, 125) to (230, 165).
    Drag(move, {150, 120}, {180, 160});
    EXPECT_EQ(a->Left, 130);
    EXPECT_EQ(a->Top, 140);
    EXPECT_EQ(b->Left, 400);
    // Only the joined end follows.
    EXPECT_EQ(std::tuple(line->X1, line->Y1, line->X2, line->Y2), std::tuple(230, 165, 400, 125));
    // The whole drag records a single "move" snapshot and raises Modified once.
    EXPECT_EQ(Ed.Snapshots, QStringList{QStringLiteral("move")});
    EXPECT_EQ(Ed.Modified, 1);
    EXPECT_TRUE(Ed.Handle(htTL).Visible); // the handles come back where the box went
    ExpectUndoRedo(before);
}

TEST_F(PointerTools, ABoxAndTheLineBetweenTwoSelectedBoxesMoveWhole)
{
    TChartShape *a = AddBox(100, 100);
    TChartShape *b = AddBox(400, 100);
    TChartLine *line = AddLine(200, 125, 400, 125);
    a->AttachLine(line, true);
    b->AttachLine(line, false);
    SelectByClick(Host, a, false);
    SelectByClick(Host, b, true);
    // The grid has a 25 x 25 step with snapping on.
    Host.GridSnap = TGridSnap{true, 25, 25};
    TMoveSelectionTool move(Host);
    // The raw move of (38, 11) would put a's corner at (138, 111). The nearest grid point is (150,
    // 100), so every selected box moves by (50, 0): b goes to 450, and with both ends joined to
    // selected boxes the line shifts as a whole.
    Drag(move, {150, 120}, {188, 131}); // the first box's corner is caught by the grid at (150, 100)
    EXPECT_EQ(std::tuple(a->Left, a->Top, b->Left, b->Top), std::tuple(150, 100, 450, 100));
    EXPECT_EQ(std::tuple(line->X1, line->Y1, line->X2, line->Y2), std::tuple(250, 125, 450, 125));
}

TEST_F(PointerTools, APressWithoutADragAndAnEscapedDragChangeNothing)
{
    TChartShape *a = AddBox(100, 100);
    SelectByClick(Host, a, false);
    const QByteArray before = ChartBytes();
    TMoveSelectionTool still(Host);
    // A one-pixel move stays under the drag threshold, so the release moves nothing.
    still.Press(At(150, 120));
    still.Move(At(151, 121));
    still.Release(At(151, 121));
    TMoveSelectionTool escaped(Host);
    escaped.Press(At(150, 120));
    escaped.Move(At(250, 220));
    // Cancel after a real move restores the box. Neither tool leaves a snapshot, a Modified count
    // or an outline showing.
    escaped.Cancel();
    EXPECT_EQ(ChartBytes(), before);
    EXPECT_TRUE(Ed.Snapshots.isEmpty());
    EXPECT_EQ(Ed.Modified, 0);
    for (TOutline *o : Ed.SelectionList)
        EXPECT_FALSE(o->Shown);
}

TEST_F(PointerTools, NudgingMovesTheSelectionAndIsUndone)
{
    TChartShape *a = AddBox(100, 100);
    AddBox(300, 300);
    StartHistory();
    const QByteArray before = ChartBytes();
    // With nothing selected, NudgeSelection reports false and changes nothing.
    EXPECT_FALSE(NudgeSelection(Host, 20, 0)); // nothing selected
    SelectByClick(Host, a, false);
    // The offsets are added to the selected box only: (100, 100) plus (20, -1) gives (120, 99).
    ASSERT_TRUE(NudgeSelection(Host, 20, -1));
    EXPECT_EQ(std::pair(a->Left, a->Top), std::pair(120, 99));
    ExpectUndoRedo(before);
}

TEST_F(PointerTools, EachDrawingToolAddsItsElementSelected)
{
    // For shapes, box is Left, Top, Width, Height. For lines and arcs it is X1, Y1, X2, Y2.
    struct Case { int tag; TPointI from, to; uint8_t kind; TRectI box; };
    const Case cases[] = {
        {ttRectangle, {100, 100}, {200, 150}, ekShape, {100, 100, 100, 50}},
        {ttEllipse, {200, 150}, {100, 100}, ekShape, {100, 100, 100, 50}},
        {ttRoundRect, {100, 100}, {140, 190}, ekShape, {100, 100, 40, 90}},
        {ttLine, {100, 100}, {200, 150}, ekLine, {100, 100, 200, 150}},
        {ttRightLine, {100, 100}, {200, 150}, ekLine, {100, 100, 200, 100}},
        {ttRightLine, {100, 100}, {150, 150}, ekLine, {100, 100, 100, 150}}, // equal: vertical
        {ttArc, {100, 100}, {300, 100}, ekArc, {100, 100, 300, 100}},
    };
    for (const Case &c : cases) {
        // Each case starts from an empty chart with fresh history, so exactly one element exists
        // afterwards and one undo empties the chart again.
        ClearAndStart();
        const QByteArray before = ChartBytes();
        TCreateElementTool tool(Host, c.tag);
        Drag(tool, c.from, c.to);
        ASSERT_NE(tool.Created, nullptr) << c.tag;
        ASSERT_EQ(Ed.Elements().size(), 1u);
        TChartElement *e = Ed.Elements().front();
        EXPECT_EQ(e->Kind, c.kind);
        if (c.kind == ekShape) {
            EXPECT_EQ((TRectI{e->Left, e->Top, e->Width, e->Height}), c.box) << c.tag;
        } else if (c.kind == ekLine) {
            auto *l = static_cast<TChartLine *>(e);
            EXPECT_EQ((TRectI{l->X1, l->Y1, l->X2, l->Y2}), c.box) << c.tag;
        } else {
            auto *arc = static_cast<TChartArc *>(e);
            EXPECT_EQ((TRectI{arc->X1, arc->Y1, arc->X2, arc->Y2}), c.box);
            // A quarter circle: its middle is the chord's half length times (sqrt 2 - 1) away.
            const TPointI m = arc->MiddlePoint();
            EXPECT_EQ(m.x, 200);
            // The chord of 200 gives a half length of 100, so the middle lies about 41.4 from the
            // chord. Which side it lies on is left open, and 1.5 allows for integer rounding.
            EXPECT_NEAR(std::abs(m.y - 100), 100 * (std::sqrt(2.0) - 1), 1.5);
        }
        EXPECT_EQ(Selected(), (std::vector<TChartElement *>{e}));
        EXPECT_EQ(Ed.Snapshots.back(), QStringLiteral("add"));
        ExpectUndoRedo(before);
    }
}

TEST_F(PointerTools, AClickWithADrawingToolAddsNothingAndTheTextToolOpensTheEditor)
{
    TCreateElementTool rect(Host, ttRectangle);
    rect.Press(At(100, 100));
    // A release one pixel from the press is a click, so no element is created and no snapshot is
    // taken.
    rect.Release(At(101, 100));
    EXPECT_TRUE(Ed.Elements().empty());
    EXPECT_TRUE(Ed.Snapshots.isEmpty());

    TCreateElementTool text(Host, ttText);
    // The text tool is dragged right to left.
    Drag(text, {300, 200}, {140, 220});
    // The editor opens at the smaller x, 140, and the smaller y, 200. Its width is |300 - 140| =
    // 160.
    EXPECT_EQ(Host.NewTextAt, QPoint(140, 200));
    EXPECT_EQ(Host.NewTextWidth, 160);
    EXPECT_TRUE(Ed.Elements().empty()); // the editor makes the text when it closes
}
