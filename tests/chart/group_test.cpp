// Group bounds, moving, ungrouping, cloning and hit testing.
#include "support/ChartCanvas.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/Outline.h"

#include <gtest/gtest.h>

namespace {

// Unlike the helpers in the element tests, these are not added to any editor; the group that
// receives them through AddChild becomes their owner.
TChartShape *NewBox(int l, int t, int w, int h)
{
    auto *s = new TChartShape(0);
    s->Left = l;
    s->Top = t;
    s->Width = w;
    s->Height = h;
    return s;
}

TChartLine *NewLine(int x1, int y1, int x2, int y2)
{
    auto *l = new TChartLine(0);
    l->X1 = x1;
    l->Y1 = y1;
    l->X2 = x2;
    l->Y2 = y2;
    l->UpdateBounds();
    return l;
}

// A group of [line, box, inner group of [box]].
TChartGroup *Nested(TChartEditor &ed, TChartGroup **innerOut = nullptr)
{
    // Only the outer group goes into the editor's list. The inner group is bounded before it is
    // added, so the outer RecalcBounds already sees the inner box.
    auto *g = new TChartGroup(0);
    ed.AddElement(g);
    g->AddChild(NewLine(10, 10, 50, 30));
    g->AddChild(NewBox(0, 40, 20, 20));
    auto *inner = new TChartGroup(0);
    inner->AddChild(NewBox(100, 100, 10, 10));
    inner->RecalcBounds();
    g->AddChild(inner);
    g->RecalcBounds();
    if (innerOut)
        *innerOut = inner;
    return g;
}

} // namespace

TEST(GroupBounds, LinesCountWithTheirEndPointsOnly)
{
    TChartCanvas c;
    auto *g = new TChartGroup(0);
    c.Ed.AddElement(g);
    auto *line = NewLine(10, 10, 50, 30);
    line->Pen.Width = 9;
    line->UpdateBounds();
    g->AddChild(line);
    TChartShape *box = NewBox(0, 40, 20, 20);
    g->AddChild(box);
    g->RecalcBounds();
    // The line counts as its end points (10, 10) to (50, 30), without its 9-unit pen margin.
    // Together with the box (0, 40) to (20, 60), this gives left 0, top 10, right 50 and bottom
    // 60.
    EXPECT_EQ(g->Left, 0);
    EXPECT_EQ(g->Top, 10);
    EXPECT_EQ(g->Left + g->Width, 50);
    EXPECT_EQ(g->Top + g->Height, 60);
    EXPECT_EQ(g->Brush.Style, bsClearCode);

    // An emptied group gets a zero box, not overflowing minima and maxima.
    g->ReleaseChildren(false);
    g->RecalcBounds();
    EXPECT_EQ(g->Left, 0);
    EXPECT_EQ(g->Width, 0);
    EXPECT_EQ(g->Height, 0);
    delete line; // released children belong to the caller now
    delete box;
}

TEST(GroupMove, NestedDescendantsMoveOnce)
{
    TChartCanvas c;
    TChartGroup *inner = nullptr;
    TChartGroup *g = Nested(c.Ed, &inner);
    // Shifting by (5, -7) must move the inner box once: from (100, 100) to (105, 93). The outer
    // box's top moves from 10 to 3.
    g->MoveBy(5, -7);
    auto *line = static_cast<TChartLine *>(g->Children[0]);
    EXPECT_EQ(line->X1, 15);
    EXPECT_EQ(line->Y1, 3);
    EXPECT_EQ(line->X2, 55);
    EXPECT_EQ(line->Y2, 23);
    EXPECT_EQ(g->Children[1]->Left, 5);
    EXPECT_EQ(g->Children[1]->Top, 33);
    EXPECT_EQ(inner->Children[0]->Left, 105);
    EXPECT_EQ(inner->Children[0]->Top, 93);
    EXPECT_EQ(inner->Left, 105);
    EXPECT_EQ(g->Left, 5);
    EXPECT_EQ(g->Top, 3);
}

TEST(GroupUngroup, ChildrenTakeTheGroupsPlaceInPaintingOrder)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    auto *first = NewBox(0, 0, 5, 5);
    auto *second = NewBox(0, 0, 5, 5);
    ed.AddElement(first);
    ed.AddElement(second);
    TChartGroup *inner = nullptr;
    TChartGroup *g = Nested(ed, &inner); // third in the list
    auto *last = NewBox(0, 0, 5, 5);
    ed.AddElement(last);
    // The children are copied first because ReleaseChildren empties Children.
    std::vector<TChartElement *> kids = g->Children;

    g->Select(false, true);
    EXPECT_EQ(ed.SelectedGroups, 1);
    g->ReleaseChildren(true);
    const auto &top = ed.Elements();
    ASSERT_EQ(top.size(), 7u);
    EXPECT_EQ(top[0], first);
    EXPECT_EQ(top[1], second);
    // The children are put into the top-level list just before the group, in their painting order,
    // and the group stays in its place after them.
    EXPECT_EQ(top[2], kids[0]);
    EXPECT_EQ(top[3], kids[1]);
    EXPECT_EQ(top[4], kids[2]);
    EXPECT_EQ(top[5], g);
    EXPECT_EQ(top[6], last);
    for (TChartElement *k : kids)
        EXPECT_EQ(k->Group, nullptr);
    EXPECT_TRUE(g->Children.empty());
    // The released line, box and inner group are now counted as selected top-level items.
    EXPECT_EQ(ed.SelectedElements, 2);
    EXPECT_EQ(ed.SelectedGroups, 2);
}

TEST(GroupClone, DeepCopyRecordsEveryPairAndOwnsItsChildren)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    TChartGroup *inner = nullptr;
    TChartGroup *g = Nested(ed, &inner);
    // One byte of the pen record is set, so the test can see that the record is copied as it is.
    g->Pen.Filler[1] = 0x5A;
    // The list is cleared so that it holds only the pairs made by this Clone.
    ed.CopyRefs.clear();

    std::unique_ptr<TChartElement> copy(g->Clone());
    auto *cg = dynamic_cast<TChartGroup *>(copy.get());
    ASSERT_TRUE(cg);
    EXPECT_EQ(cg->Id, g->Id);
    EXPECT_EQ(cg->Pen.Filler[1], 0x5A);
    ASSERT_EQ(cg->Children.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NE(cg->Children[i], g->Children[i]);
        EXPECT_EQ(cg->Children[i]->Group, cg);
        EXPECT_EQ(cg->Children[i]->Id, g->Children[i]->Id);
        EXPECT_EQ(cg->Children[i]->Left, g->Children[i]->Left);
    }
    auto *cinner = static_cast<TChartGroup *>(cg->Children[2]);
    ASSERT_EQ(cinner->Children.size(), 1u);
    EXPECT_EQ(cinner->Children[0]->Group, cinner);
    EXPECT_EQ(static_cast<TChartLine *>(cg->Children[0])->X2, 50);
    // Group, line, box, inner group, inner box.
    EXPECT_EQ(ed.CopyRefs.size(), 5u);
    EXPECT_EQ(ed.CopyRefs.front().Source, g);
    EXPECT_EQ(ed.CopyRefs.front().Copy, cg);

    // The copy is independent: moving it leaves the source alone.
    cg->MoveBy(100, 0);
    EXPECT_EQ(g->Children[1]->Left, 0);
}

TEST(GroupHitTest, HitAnywhereInItsBox)
{
    TChartCanvas c;
    TChartGroup *g = Nested(c.Ed);
    TChartText *text = nullptr;
    // Inside g's box (x 0 to 110, y 10 to 110), empty space still counts as a hit; x = 111 lies
    // past the right edge.
    EXPECT_TRUE(g->HitTest({80, 80}, text)); // empty space inside the group's box
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(g->HitTest({111, 80}, text));
}

TEST(GroupLifecycle, DestroyingASelectedGroupRestoresTheCounts)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    TChartGroup *g = Nested(ed);
    g->Select(false, true);
    // Clearing the list drops the pointer without freeing it, so the group is deleted only once.
    // The delete itself has to deselect the group and its children and restore both counts.
    ed.Elements().clear();
    delete g;
    EXPECT_TRUE(ed.SelectionList.empty());
    EXPECT_EQ(ed.SelectedElements, 0);
    EXPECT_EQ(ed.SelectedGroups, 0);
}
