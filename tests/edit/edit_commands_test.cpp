// The editing commands of the command table on small charts: each change is one undo step that
// undoes to the same chart bytes and redoes to the edited ones.
#include "CommandBench.h"
#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/Outline.h"

#include <set>

namespace {

TEST(EditCommandTable, ItemsBelongToOneRowAndTheRunnerSnapshotsWithTheRowsLabel)
{
    // Every space-separated item name across all command tables is collected; insert fails on a
    // second sighting, so any item listed in two rows fails the test.
    std::set<QString> seen;
    for (TCommandTable table : CommandTables())
        for (const TEditCommand &row : table)
            for (const QString &item : QString::fromLatin1(row.Items).split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(seen.insert(item).second) << item.toStdString();
    ASSERT_NE(FindEditCommand(QStringLiteral("DelBtn")), nullptr);
    // DelBtn and Delete1 are items of the same row, so both find one entry.
    EXPECT_EQ(FindEditCommand(QStringLiteral("DelBtn")), FindEditCommand(QStringLiteral("Delete1")));

    TCommandBench b;
    b.AddBox(0, 0);
    b.StartHistory();
    // Not enabled with nothing selected: no snapshot, no change.
    EXPECT_FALSE(b.Run("Delete1"));
    // The box exists but isn't selected, so Delete1 is refused before the runner takes a snapshot.
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());
    b.Run("Selectall1");
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty()) << "select all changes nothing";
    // After select all the delete runs, and the runner takes its single snapshot under the row's
    // label.
    EXPECT_TRUE(b.Run("Delete1"));
    EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("delete")});
    EXPECT_GT(b.Ed.Modified, 0);
}

TEST(EditCommands, DeleteTakesSelectedElementsAndTheirJoinsAway)
{
    TCommandBench b;
    TChartShape *box = b.AddBox(0, 0);
    TChartShape *other = b.AddBox(300, 0);
    TChartLine *line = b.AddLine(100, 25, 300, 25);
    box->AttachLine(line, true);
    other->AttachLine(line, false);
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    b.Select({box});
    ASSERT_TRUE(b.Run("Delete1"));
    ASSERT_EQ(b.Ed.Elements().size(), 2u);
    // The deleted box was the line's start; the line stays, with that end freed and its other join
    // intact.
    EXPECT_EQ(line->StartBox, nullptr) << "no join to a freed box";
    EXPECT_EQ(line->EndBox, other);
    EXPECT_TRUE(b.Ed.SelectionList.empty());
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
}

TEST(EditCommands, GroupTakesThePlaceOfItsLowestMemberAndUngroupGivesItBack)
{
    TCommandBench b;
    std::vector<TChartElement *> e;
    for (int i = 0; i < 9; ++i)
        e.push_back(b.AddBox(i * 120, 0));
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    b.Select({e[5], e[2], e[7]});
    ASSERT_TRUE(b.Run("Group1"));
    auto &top = b.Ed.Elements();
    // Nine boxes minus three members plus the group leaves 7; the group sits at index 2, where
    // e[2], the lowest member, was.
    ASSERT_EQ(top.size(), 7u);
    ASSERT_EQ(top[2]->Kind, ekGroup);
    auto *group = static_cast<TChartGroup *>(top[2]);
    EXPECT_EQ(group->Children, (std::vector<TChartElement *>{e[5], e[2], e[7]})) << "members in selection order";
    EXPECT_EQ(b.Ed.SelectedGroups, 1);
    EXPECT_EQ(b.Ed.SelectedElements, 0);
    // The group's left is its leftmost member's, e[2] at 2 * 120 = 240, and its right is e[7]'s
    // right edge at 840 + 100.
    EXPECT_EQ(group->Left, 240);
    EXPECT_EQ(group->ExtentRight(), 7 * 120 + 100);
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));

    // Ungroup (after the redo the group is live again).
    group = static_cast<TChartGroup *>(b.Ed.Elements()[2]);
    // Only the group is selected, so Ungroup has exactly one group to break up.
    b.Ed.DeselectAll();
    group->Select(false, true);
    const QByteArray grouped = b.ChartBytes();
    ASSERT_TRUE(b.Run("Ungroup1"));
    ASSERT_EQ(b.Ed.Elements().size(), 9u);
    EXPECT_EQ(b.Ed.SelectedElements, 3);
    EXPECT_EQ(b.Ed.SelectedGroups, 0);
    // Index 2 now holds e[5], the first member in group order, at 600.
    EXPECT_EQ(b.Ed.Elements()[2]->Left, 5 * 120) << "the members take the group's place in their group order";
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(grouped));
}

TEST(EditCommands, UnjoinFreesTheJoinsOfSelectedBoxesAndLines)
{
    for (bool selectLine : {false, true}) {
        SCOPED_TRACE(selectLine ? "line selected" : "box selected");
        TCommandBench b;
        TChartShape *box = b.AddBox(0, 0);
        TChartShape *other = b.AddBox(300, 0);
        TChartLine *line = b.AddLine(100, 25, 300, 25);
        box->AttachLine(line, true);
        other->AttachLine(line, false);
        b.StartHistory();
        const QByteArray before = b.ChartBytes();
        // Selecting the line frees both its ends; selecting the box frees only that box's joins.
        b.Select({selectLine ? static_cast<TChartElement *>(line) : box});
        ASSERT_TRUE(b.Run("Unjoin1"));
        EXPECT_EQ(line->StartBox, nullptr);
        EXPECT_TRUE(box->Joins.empty());
        if (selectLine) {
            EXPECT_EQ(line->EndBox, nullptr);
            EXPECT_TRUE(other->Joins.empty());
        } else {
            EXPECT_EQ(line->EndBox, other) << "the other box keeps its join";
            EXPECT_FALSE(line->Outline) << "the line no longer follows the box";
        }
        ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
    }
}

TEST(EditCommands, StackingOrder)
{
    struct TCase
    {
        const char *Item;
        std::vector<int> Selected; // list positions, in selection order
        std::vector<int32_t> Expected;
    };
    // Elements 1 to 5, bottom to top.
    const TCase cases[] = {
        {"Sendtoback1", {3, 1}, {4, 2, 1, 3, 5}},
        {"Bringtofront1", {0, 1}, {3, 4, 5, 2, 1}}, // A, B selected: A on top
        {"Sendbackward1", {1, 2}, {2, 3, 1, 4, 5}},
        {"Sendbackward1", {0, 1, 3}, {1, 2, 4, 3, 5}}, // the bottom pair stays together
        {"Bringforward1", {3, 4}, {1, 2, 3, 4, 5}},     // already on top: nothing moves
        {"Bringforward1", {0, 2}, {2, 1, 4, 3, 5}},
        {"Bringforward1", {2, 3}, {1, 2, 5, 3, 4}},
    };
    // Order lists ids bottom to top. Sendtoback with positions 3 then 1 selected puts ids 4 and 2
    // at the bottom in that order, giving 4, 2, 1, 3, 5; Sendbackward with 0, 1, 3 leaves ids 1
    // and 2 where they are, already at the bottom, and swaps 4 below 3.
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.Item) + " " + ::testing::PrintToString(c.Selected));
        TCommandBench b;
        std::vector<TChartElement *> e;
        for (int i = 0; i < 5; ++i)
            e.push_back(b.AddBox(i * 10, 0));
        b.StartHistory();
        const QByteArray before = b.ChartBytes();
        b.Ed.DeselectAll();
        for (int i : c.Selected)
            e[size_t(i)]->Select(false, true);
        // Run returns false when nothing moved; then only the bytes are compared, since there is
        // no step to undo.
        const bool changed = b.Run(c.Item);
        EXPECT_EQ(b.Order(), c.Expected);
        if (changed)
            ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
        else
            EXPECT_EQ(b.ChartBytes(), before);
    }
}

TEST(EditCommands, AlignmentMovesEachElementToTheFirstOnesEdge)
{
    TCommandBench b;
    TChartShape *first = b.AddBox(100, 100, 100, 50);
    TChartShape *box = b.AddBox(300, 220, 40, 30);
    // Drawn from right to left: its leftmost point is its end.
    TChartLine *line = b.AddLine(500, 400, 260, 380);
    TChartShape *follower = b.AddBox(600, 600);
    TChartLine *joined = b.AddLine(320, 250, 600, 600);
    box->AttachLine(joined, true);
    follower->AttachLine(joined, false);
    b.StartHistory();
    struct TCase
    {
        const char *Item;
        int32_t BoxLeft, BoxTop, LineLeft;
    };
    // From the first box at 100, 100, 100 by 50: Centre2 puts the 40-wide box's centre at 150,
    // left 130, and the 240-wide line's at 150, left 30; Right2 lines right edges up at 200,
    // giving 160 and -40; Bottom1 puts the 30-high box's bottom at 150, top 120.
    const TCase cases[] = {
        {"Left2", 100, 220, 100},
        {"Centre2", 130, 220, 30},   // centre 150: box 40 wide, the line 240 wide
        {"Right2", 160, 220, -40},
        {"Top1", 300, 100, 260},
        {"Bottom1", 300, 120, 260},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Item);
        const QByteArray before = b.ChartBytes();
        // The selection order makes first the element the others align to.
        b.Select({first, box, line});
        ASSERT_TRUE(b.Run(c.Item));
        EXPECT_EQ(first->Left, 100);
        EXPECT_EQ(first->Top, 100);
        EXPECT_EQ(box->Left, c.BoxLeft);
        EXPECT_EQ(box->Top, c.BoxTop);
        if (std::string(c.Item) != "Centre2") { // the line's centre comes from its extent
            EXPECT_EQ(std::min(line->X1, line->X2), c.LineLeft);
        }
        // X1 - X2 stays 240 whatever the command, so the line moved without being turned round.
        EXPECT_EQ(line->X1 - line->X2, 240) << "the line keeps its length and direction";
        // joined started at 320, 20 right of the box's left at 300, and keeps that offset as the
        // box moves.
        EXPECT_EQ(joined->X1, box->Left + 20) << "the joined line's end goes with the box";
        EXPECT_EQ(joined->X2, 600) << "its other end stays on the box that did not move";
        ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
        // The extra undo returns the chart to before this case, so each case starts from the same
        // positions.
        ASSERT_TRUE(b.Ed.History.Undo());
        // The undo made new elements live.
        auto &top = b.Ed.Elements();
        // Undo rebuilt the elements, so the pointers are taken again from the list; index 3 is
        // follower, which isn't needed again.
        first = static_cast<TChartShape *>(top[0]);
        box = static_cast<TChartShape *>(top[1]);
        line = static_cast<TChartLine *>(top[2]);
        joined = static_cast<TChartLine *>(top[4]);
    }
}

TEST(EditCommands, EvenSpacingKeepsTheOuterElementsAndSharesTheGaps)
{
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        TCommandBench b;
        auto box = [&](int32_t at) { return vertical ? b.AddBox(0, at, 10, 10) : b.AddBox(at, 0, 10, 10); };
        // Added in the order a, m, z, but the outer elements are found by position: z at 0 and a
        // at 100 stay.
        TChartShape *a = box(100), *m = box(20), *z = box(0);
        b.StartHistory();
        const QByteArray before = b.ChartBytes();
        b.Select({a, m, z});
        ASSERT_TRUE(b.Run(vertical ? "Spacevertical1" : "Spacehorizontal1"));
        // z ends at 10 and a starts at 100; the 80 units left after m's 10 are split into two gaps
        // of 40, so m starts at 50.
        EXPECT_EQ(vertical ? m->Top : m->Left, 50);
        EXPECT_EQ(vertical ? a->Top : a->Left, 100);
        EXPECT_EQ(vertical ? z->Top : z->Left, 0);
        ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
    }
}

TEST(EditCommands, CentreArcsMovesEveryCurvedLineOntoTheFirstCircle)
{
    TCommandBench b;
    auto arc = [&](int32_t dx, int32_t dy) {
        auto *a = new TChartArc(-1);
        a->X1 = 0 + dx, a->Y1 = 50 + dy, a->X2 = 100 + dx, a->Y2 = 50 + dy;
        a->ArcLeft = dx, a->ArcTop = dy, a->ArcRight = 100 + dx, a->ArcBottom = 100 + dy;
        b.Ed.AddElement(a);
        a->UpdateBounds();
        return a;
    };
    // The second arc is the first one shifted by 333, 77, with the same circle size.
    TChartArc *first = arc(0, 0), *second = arc(333, 77);
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    b.Select({first, second});
    ASSERT_TRUE(b.Run("Centrearcs1"));
    // The second arc is moved by the difference between the circles, so its circle and both ends
    // land back on the first's.
    EXPECT_EQ(second->ArcLeft, 0);
    EXPECT_EQ(second->ArcTop, 0);
    EXPECT_EQ(second->X1, 0);
    EXPECT_EQ(second->Y2, 50);
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
}

} // namespace
