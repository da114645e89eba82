// Ids, selection with follower lines, hit testing, scaling and destruction of chart elements.
#include "support/ChartCanvas.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/Outline.h"

#include <gtest/gtest.h>

namespace {

// Makes a shape with Id 0, which takes the editor's next counter value at construction, as
// ElementIds shows with 1, 2 and 3. It then adds the shape to the editor's top-level list.
TChartShape *Box(TChartEditor &ed, int l, int t, int w, int h)
{
    auto *s = new TChartShape(0);
    s->Left = l;
    s->Top = t;
    s->Width = w;
    s->Height = h;
    ed.AddElement(s);
    return s;
}

TChartLine *Line(TChartEditor &ed, int x1, int y1, int x2, int y2)
{
    auto *l = new TChartLine(0);
    l->X1 = x1;
    l->Y1 = y1;
    l->X2 = x2;
    l->Y2 = y2;
    // A line's Left, Top, Width and Height come from its end points, pen width and zoom, so they
    // must be recomputed here after the end points are set.
    l->UpdateBounds();
    ed.AddElement(l);
    return l;
}

// Two boxes joined by a line, with a second line from box A to nowhere.
struct Joined
{
    TChartShape *A, *B;
    TChartLine *AB, *AFree;
    explicit Joined(TChartEditor &ed)
    {
        A = Box(ed, 0, 0, 50, 20);
        B = Box(ed, 0, 100, 50, 20);
        AB = Line(ed, 25, 20, 25, 100);
        // The flag picks the end: true joins the line's start to A, and false joins its end to B.
        // The destruction test bears this out through StartBox and EndBox.
        A->AttachLine(AB, true);
        B->AttachLine(AB, false);
        // AFree is joined at its start only, so A is the only box it can follow.
        AFree = Line(ed, 50, 10, 90, 10);
        A->AttachLine(AFree, true);
    }
};

} // namespace

// A fresh editor counts from 1. A positive Id is kept as given. Adding one at or above NextId
// raises the counter to that Id plus one, so 57 gives 58.
TEST(ElementIds, CounterRules)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    auto *a = new TChartShape(0);
    auto *b = new TChartShape(0);
    auto *d = new TChartShape(0);
    EXPECT_EQ(a->Id, 1);
    EXPECT_EQ(b->Id, 2);
    EXPECT_EQ(d->Id, 3);
    ed.AddElement(a);
    ed.AddElement(b);
    ed.AddElement(d);

    auto *e = new TChartShape(57);
    EXPECT_EQ(e->Id, 57);
    ed.AddElement(e);
    EXPECT_EQ(ed.NextId, 58);

    auto *low = new TChartShape(5); // below the counter: counter unchanged
    ed.AddElement(low);
    EXPECT_EQ(ed.NextId, 58);

    // Unlike 0, which is filled at construction, -1 is only replaced inside AddElement.
    auto *minus = new TChartShape(-1); // -1 takes the next value when added
    ed.AddElement(minus);
    EXPECT_EQ(minus->Id, 58);
    EXPECT_EQ(ed.NextId, 59);
    EXPECT_EQ(ed.Elements().size(), 6u);
}

TEST(ElementSelection, BoxWithLinesMakesFollowersAndSelectedLineStaysSelected)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    Joined j(ed);

    // Selecting a box gives it an outline in SelectionList and adds each line joined to it (here
    // AB and AFree) to FollowerList. SelectedElements counts real selections only, so it is 1, not
    // 3.
    j.A->Select(false, true);
    EXPECT_EQ(ed.SelectionList.size(), 1u);
    EXPECT_EQ(ed.FollowerList.size(), 2u);
    EXPECT_EQ(ed.SelectedElements, 1);
    ASSERT_TRUE(j.AB->Outline);
    EXPECT_EQ(j.AB->Outline->Follower, 1);
    // A follower's outline holds the line's end point, here (25, 100).
    EXPECT_EQ(j.AB->Outline->LineX2, 25);
    EXPECT_EQ(j.AB->Outline->LineY2, 100);

    // Selecting the follower makes it a normal selection.
    j.AB->Select(false, false);
    // AB moves from FollowerList to SelectionList: the lists go from 1 and 2 to 2 and 1.
    EXPECT_EQ(j.AB->Outline->Follower, 0);
    EXPECT_EQ(ed.SelectionList.size(), 2u);
    EXPECT_EQ(ed.FollowerList.size(), 1u);
    EXPECT_EQ(ed.SelectedElements, 2);

    // A selected line never becomes a follower again.
    j.B->Select(false, true);
    EXPECT_EQ(j.AB->Outline->Follower, 0);
    EXPECT_EQ(ed.SelectedElements, 3);

    // Deselecting the box leaves the selected line selected and drops the free follower.
    j.A->Deselect(true);
    // A's outline is freed. AFree loses its outline because A was its only box. AB keeps its
    // outline because it is selected in its own right.
    EXPECT_FALSE(j.A->Outline);
    EXPECT_TRUE(j.AB->Outline);
    EXPECT_FALSE(j.AFree->Outline);
    EXPECT_EQ(ed.SelectedElements, 2);
    EXPECT_TRUE(ed.FollowerList.empty());
    EXPECT_TRUE(ed.RepaintRequested);
}

TEST(ElementSelection, FollowerStaysWhileEitherBoxIsSelected)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    Joined j(ed);
    j.A->Select(false, true);
    j.B->Select(false, true);
    // AB is joined to both selected boxes but is listed once: the two followers are AB and AFree.
    EXPECT_EQ(ed.FollowerList.size(), 2u);
    EXPECT_EQ(ed.SelectedElements, 2);

    j.A->Deselect(true);
    // A follower survives as long as either of its end boxes is still selected.
    EXPECT_TRUE(j.AB->Outline) << "still follows the selected end box";
    EXPECT_FALSE(j.AFree->Outline);
    j.B->Deselect(true);
    EXPECT_FALSE(j.AB->Outline);
    EXPECT_TRUE(ed.SelectionList.empty());
    EXPECT_TRUE(ed.FollowerList.empty());
    EXPECT_EQ(ed.SelectedElements, 0);
}

TEST(ElementSelection, TopLevelGroupCountsAsGroup)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    auto *g = new TChartGroup(0);
    ed.AddElement(g);
    g->AddChild(Box(ed, 0, 0, 10, 10));
    g->AddChild(Box(ed, 20, 0, 10, 10));
    g->RecalcBounds();
    // AddChild takes the boxes out of the top-level list, which leaves only the group.
    ASSERT_EQ(ed.Elements().size(), 1u);

    g->Select(false, true);
    // A selected top-level group is counted in SelectedGroups. Its children get outlines in
    // SelectionList but are counted nowhere.
    EXPECT_EQ(ed.SelectedGroups, 1);
    EXPECT_EQ(ed.SelectedElements, 0);
    EXPECT_EQ(ed.SelectionList.size(), 3u); // the group and its two children
    // Selecting an already selected group adds nothing and leaves the counts as they were.
    g->Select(false, true);                 // again: counts unchanged
    EXPECT_EQ(ed.SelectedGroups, 1);
    EXPECT_EQ(ed.SelectedElements, 0);

    g->Deselect(true);
    EXPECT_EQ(ed.SelectedGroups, 0);
    EXPECT_EQ(ed.SelectedElements, 0);
    EXPECT_TRUE(ed.SelectionList.empty());
}

// The lists keep the order of selection through moves and removals, and dropping the whole
// selection leaves nothing behind, after which selecting works as before.
TEST(ElementSelection, ListOrderAndDeselectAll)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    Joined j(ed);
    auto *g = new TChartGroup(0);
    ed.AddElement(g);
    TChartShape *inner = Box(ed, 200, 0, 10, 10);
    g->AddChild(inner);
    g->RecalcBounds();
    TChartLine *loose = Line(ed, 300, 0, 400, 0);
    // Maps a list of outlines to the elements they belong to, so the order of the lists can be
    // compared.
    auto elements = [](const std::vector<TOutline *> &list) {
        std::vector<TChartElement *> v;
        for (const TOutline *o : list)
            v.push_back(o->Element);
        return v;
    };

    // The second round checks that DeselectAll leaves no state behind that changes how selection
    // works afterwards.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        loose->Select(false, false);
        j.A->Select(false, true); // AB and AFree follow
        g->Select(false, true);
        j.B->Select(false, true); // AB already follows
        j.AB->Select(false, false); // now selected: moves to the end of the selection
        EXPECT_EQ(elements(ed.SelectionList),
                  (std::vector<TChartElement *>{loose, j.A, g, inner, j.B, j.AB}));
        EXPECT_EQ(elements(ed.FollowerList), (std::vector<TChartElement *>{j.AFree}));
        // Four elements are counted (loose, A, B, AB) and one group; inner is not counted.
        EXPECT_EQ(ed.SelectedElements, 4);
        EXPECT_EQ(ed.SelectedGroups, 1);

        j.A->Deselect(true); // from the middle; AFree no longer follows anything
        EXPECT_EQ(elements(ed.SelectionList),
                  (std::vector<TChartElement *>{loose, g, inner, j.B, j.AB}));
        EXPECT_TRUE(ed.FollowerList.empty());
        // A is selected again so that DeselectAll has to clear a selection that also has followers
        // (AB is selected, AFree follows).
        j.A->Select(false, true);

        ed.DeselectAll();
        EXPECT_TRUE(ed.SelectionList.empty());
        EXPECT_TRUE(ed.FollowerList.empty());
        EXPECT_EQ(ed.SelectedElements, 0);
        EXPECT_EQ(ed.SelectedGroups, 0);
        for (TChartElement *e : {(TChartElement *)j.A, (TChartElement *)j.B, (TChartElement *)j.AB,
                                 (TChartElement *)j.AFree, (TChartElement *)g,
                                 (TChartElement *)inner, (TChartElement *)loose})
            EXPECT_FALSE(e->Outline);
    }

    // A chart cleared while selected frees everything without touching freed outlines.
    j.A->Select(false, true);
    // A box with a follower and a group are both selected, so ClearChart must empty both lists as
    // well as the element list.
    g->Select(false, true);
    ed.ClearChart();
    EXPECT_TRUE(ed.SelectionList.empty());
    EXPECT_TRUE(ed.FollowerList.empty());
    EXPECT_TRUE(ed.Elements().empty());
}

TEST(ElementHitTest, BoxEdgesAndTouchingRects)
{
    TChartCanvas c;
    // The box covers x 10 to 39 and y 20 to 59: the right and bottom edges (40 and 60) lie
    // outside.
    TChartShape *s = Box(c.Ed, 10, 20, 30, 40);
    // A non-null marker value, so the test can see that HitTest sets the text pointer to null for
    // a plain shape.
    TChartText *text = reinterpret_cast<TChartText *>(1);
    struct Case { int x, y; bool hit; };
    const Case cases[] = {{10, 20, true}, {39, 59, true}, {40, 20, false},
                          {10, 60, false}, {9, 30, false}};
    for (const Case &k : cases) {
        EXPECT_EQ(s->HitTest({k.x, k.y}, text), k.hit) << k.x << "," << k.y;
        EXPECT_EQ(text, nullptr);
    }
    // A rectangle touching the right edge overlaps; one a unit further does not.
    EXPECT_TRUE(s->IntersectsRect({40, 20, 60, 30}, true));
    EXPECT_FALSE(s->IntersectsRect({41, 20, 60, 30}, true));
    EXPECT_TRUE(s->IntersectsRect({0, 0, 10, 20}, false));
}

TEST(ElementHitTest, LineDistanceScalesWithZoomAndExactAreaSelection)
{
    TChartCanvas c;
    TChartLine *diag = Line(c.Ed, 0, 0, 100, 100);
    TChartLine *vert = Line(c.Ed, 200, 0, 200, 100);
    TChartText *text = nullptr;
    // The distance from (52, 50) to the line y = x is 2/√2 ≈ 1.4; from (56, 50) it is 6/√2 ≈ 4.2.
    // So the limit lies between the two.
    EXPECT_TRUE(diag->HitTest({52, 50}, text));  // 1.4 units away
    EXPECT_FALSE(diag->HitTest({56, 50}, text)); // 4.2 units away
    EXPECT_TRUE(vert->HitTest({202, 50}, text));
    // The bounding box is checked first, so a point that is close enough to the line but outside
    // the box misses.
    EXPECT_FALSE(vert->HitTest({203, 50}, text)); // outside the box, though 3 units away
    EXPECT_FALSE(vert->HitTest({204, 50}, text));
    // At S = 2 a 4-pixel limit covers 8 units, so the 4.2-unit point now hits.
    c.Ed.Draw.S = 2.0f; // 50 %: 4 pixels are 8 units
    // The box margin scales with S, so the bounds must be recomputed before hit testing again.
    diag->UpdateBounds();
    EXPECT_TRUE(diag->HitTest({56, 50}, text));

    // Exact: a rectangle inside the line's box but off the line does not intersect.
    EXPECT_TRUE(diag->IntersectsRect({60, 10, 90, 30}, false));
    // The rectangle lies in the box, but entirely where y < x, clear of the diagonal. Only the
    // exact test (true) rejects it.
    EXPECT_FALSE(diag->IntersectsRect({60, 10, 90, 30}, true));
    // This rectangle contains the stretch of the line from (40, 40) to (45, 45).
    EXPECT_TRUE(diag->IntersectsRect({40, 40, 45, 60}, true));
    EXPECT_TRUE(vert->IntersectsRect({190, 10, 210, 20}, true));
    EXPECT_FALSE(vert->IntersectsRect({201, 10, 210, 20}, true));
}

TEST(ElementScale, PenWidthRulesAndBoxes)
{
    TChartCanvas c;
    TChartShape *solid = Box(c.Ed, 100, 100, 50, 20);
    solid->Pen.Width = 1;
    TChartShape *dashed = Box(c.Ed, 100, 100, 50, 20);
    dashed->Pen.Style = psDashCode;
    dashed->Pen.Width = 10;

    // Scaling about (0, 0) by 0.4 gives 100 → 40, 50 → 20 and 20 → 8. The one-unit pen width stays
    // at 1.
    solid->Scale(0, 0, 0.4f, 0.4f);
    EXPECT_EQ(solid->Pen.Width, 1);
    EXPECT_EQ(solid->Left, 40);
    EXPECT_EQ(solid->Top, 40);
    EXPECT_EQ(solid->Width, 20);
    EXPECT_EQ(solid->Height, 8);
    // The origin (100, 100) is the box's own corner, so Left stays put. The width becomes 50 × 3 =
    // 150 and the height 20 × 0.5 = 10. The dashed pen stays at 10.
    dashed->Scale(100, 100, 3.0f, 0.5f);
    EXPECT_EQ(dashed->Pen.Width, 10);
    EXPECT_EQ(dashed->Left, 100);
    EXPECT_EQ(dashed->Width, 150);
    EXPECT_EQ(dashed->Height, 10);

    // Negative halves round away from zero.
    TChartShape *neg = Box(c.Ed, -5, -3, 3, 3);
    // -5 × 0.5 = -2.5 rounds to -3, and -3 × 0.5 = -1.5 rounds to -2.
    neg->Scale(0, 0, 0.5f, 0.5f);
    EXPECT_EQ(neg->Left, -3);
    EXPECT_EQ(neg->Top, -2);
}

TEST(ElementBounds, LineBoxMakesRoomForHandlesAtEveryZoom)
{
    TChartCanvas c;
    TChartLine *l = Line(c.Ed, 10, 10, 110, 10);
    l->Pen.Width = 4;
    l->UpdateBounds();
    // p = 2, k = 3: box from (10-2-3, 10-2-3), 100+4+6 wide, 4+6 high.
    EXPECT_EQ(l->Left, 5);
    EXPECT_EQ(l->Top, 5);
    EXPECT_EQ(l->Width, 110);
    EXPECT_EQ(l->Height, 10);
    const int w100 = l->Width, h100 = l->Height;
    // Only the handle margin scales with S. The pen part stays 2p = 4, so the height becomes 4 +
    // R(6 × 4) = 28.
    c.Ed.Draw.S = 4.0f;
    l->UpdateBounds();
    EXPECT_GT(l->Width, w100);
    EXPECT_EQ(l->Height, 28); // 4 + R(2k * S) = 4 + 24
    EXPECT_GT(l->Height, h100);
}

TEST(ElementLifecycle, DestroyingBoxOrLineKeepsJoinsConsistent)
{
    TChartCanvas c;
    TChartEditor &ed = c.Ed;
    TChartShape *box = Box(ed, 0, 0, 10, 10);
    TChartLine *loop = Line(ed, 0, 0, 10, 10);
    box->AttachLine(loop, true);
    box->AttachLine(loop, false);
    EXPECT_EQ(box->Joins.size(), 2u);
    // The pointer is erased from the editor's list before the delete, so the list holds no freed
    // element.
    ed.Elements().erase(std::find(ed.Elements().begin(), ed.Elements().end(), box));
    delete box;
    // A box joined to both ends of one line clears both of that line's box pointers when it is
    // destroyed.
    EXPECT_EQ(loop->StartBox, nullptr);
    EXPECT_EQ(loop->EndBox, nullptr);

    Joined j(ed);
    j.A->Select(false, true);
    ed.Elements().erase(std::find(ed.Elements().begin(), ed.Elements().end(), j.AB));
    delete j.AB;
    // Deleting AB drops its join from both boxes: A goes from two joins to one, B to none. Its
    // follower entry goes too, leaving only AFree.
    EXPECT_EQ(j.A->Joins.size(), 1u);
    EXPECT_TRUE(j.B->Joins.empty());
    EXPECT_EQ(ed.FollowerList.size(), 1u);
    ed.Elements().erase(std::find(ed.Elements().begin(), ed.Elements().end(), j.A));
    delete j.A; // deselects itself and its follower
    EXPECT_TRUE(ed.SelectionList.empty());
    EXPECT_TRUE(ed.FollowerList.empty());
    EXPECT_EQ(ed.SelectedElements, 0);
    // Destroying A also clears the start pointer of the line that was still joined to it.
    EXPECT_EQ(j.AFree->StartBox, nullptr);
}

TEST(ElementFormat, MergeStyleMarksWhatDiffers)
{
    TChartCanvas c;
    TChartShape *a = Box(c.Ed, 0, 0, 10, 10);
    TChartShape *b = Box(c.Ed, 0, 0, 10, 10);
    TChartLine *l = Line(c.Ed, 0, 0, 5, 5);
    a->SetFillColour(RGBColour(1, 2, 3));
    b->SetFillColour(RGBColour(1, 2, 3));
    b->SetPenColour(RGBColour(9, 9, 9), true);
    l->SetPen(psDashCode, 0);

    TFormatState st;
    a->MergeStyle(st);
    // The first merge copies the style and sets Seen.
    EXPECT_TRUE(st.Seen);
    EXPECT_EQ(st.FillColour, RGBColour(1, 2, 3));
    b->MergeStyle(st);
    EXPECT_EQ(st.FillColour, RGBColour(1, 2, 3));
    // A differing pen colour becomes MixedColour, but PenDiffers stays false; that flag is set
    // only by the line's different pen style below.
    EXPECT_EQ(st.PenColour, MixedColour);
    EXPECT_FALSE(st.PenDiffers);
    l->MergeStyle(st); // lines report their pen only
    EXPECT_TRUE(st.PenDiffers);
    EXPECT_FALSE(st.FillStyleDiffers);
    // A line leaves the fill fields as they were.
    EXPECT_EQ(st.FillColour, RGBColour(1, 2, 3));

    // The base record copy overwrites without touching the flags.
    TFormatState raw;
    raw.PenDiffers = true;
    // The qualified call skips the override: the record is copied over, Seen stays false and
    // PenDiffers keeps its earlier value.
    a->TChartElement::MergeStyle(raw);
    EXPECT_FALSE(raw.Seen);
    EXPECT_TRUE(raw.PenDiffers);
    EXPECT_EQ(raw.FillColour, RGBColour(1, 2, 3));
}
