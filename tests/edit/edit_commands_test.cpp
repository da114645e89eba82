// The editing commands of the command table on small charts: each change is one undo step that
// undoes to the same chart bytes and redoes to the edited ones.
#include "EditFixture.h"
#include "chart/ChartArc.h"
#include "chart/ChartGroup.h"
#include "chart/ChartImage.h"
#include "chart/Outline.h"
#include "edit/OutlineDrag.h"
#include "edit/PlacePasteTool.h"
#include "edit/Selection.h"
#include "edit/commands/EditCommands.h"
#include "support/MessageCapture.h"

#include <QMimeData>
#include <memory>
#include <set>

namespace {

class TFakeClipboard : public TClipboardPort
{
public:
    bool Put(QMimeData *data) override
    {
        if (Fail) {
            delete data;
            return false;
        }
        Data.reset(data);
        return true;
    }
    const QMimeData *Contents() const override { return Data.get(); }
    std::unique_ptr<QMimeData> Data;
    bool Fail = false;
};

struct TCommandBench : TEditBench
{
    TFakeClipboard Clipboard;
    TCommandContext Context{Host, &Clipboard};

    bool Run(const char *item) { return RunEditCommand(QString::fromLatin1(item), Context); }

    void Select(std::initializer_list<TChartElement *> elements)
    {
        Ed.DeselectAll();
        for (TChartElement *e : elements)
            e->Select(false, true);
    }

    std::vector<int32_t> Order() const
    {
        std::vector<int32_t> ids;
        for (TChartElement *e : const_cast<TTestEditor &>(Ed).Elements())
            ids.push_back(e->Id);
        return ids;
    }

    // The elements of a pending paste placed where the pointer is.
    void PlacePasteAt(int32_t x, int32_t y)
    {
        TPlacePasteTool tool(Host);
        tool.Move(At(x, y, TPointerButton::None));
        tool.Release(At(x, y));
    }
};

TEST(EditCommandTable, ItemsBelongToOneRowAndTheRunnerSnapshotsWithTheRowsLabel)
{
    std::set<QString> seen;
    for (TCommandTable table : CommandTables())
        for (const TEditCommand &row : table)
            for (const QString &item : QString::fromLatin1(row.Items).split(u' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(seen.insert(item).second) << item.toStdString();
    ASSERT_NE(FindEditCommand(QStringLiteral("DelBtn")), nullptr);
    EXPECT_EQ(FindEditCommand(QStringLiteral("DelBtn")), FindEditCommand(QStringLiteral("Delete1")));

    TCommandBench b;
    b.AddBox(0, 0);
    b.StartHistory();
    // Not enabled with nothing selected: no snapshot, no change.
    EXPECT_FALSE(b.Run("Delete1"));
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());
    b.Run("Selectall1");
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty()) << "select all changes nothing";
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
    ASSERT_EQ(top.size(), 7u);
    ASSERT_EQ(top[2]->Kind, ekGroup);
    auto *group = static_cast<TChartGroup *>(top[2]);
    EXPECT_EQ(group->Children, (std::vector<TChartElement *>{e[5], e[2], e[7]})) << "members in selection order";
    EXPECT_EQ(b.Ed.SelectedGroups, 1);
    EXPECT_EQ(b.Ed.SelectedElements, 0);
    EXPECT_EQ(group->Left, 240);
    EXPECT_EQ(group->ExtentRight(), 7 * 120 + 100);
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));

    // Ungroup (after the redo the group is live again).
    group = static_cast<TChartGroup *>(b.Ed.Elements()[2]);
    b.Ed.DeselectAll();
    group->Select(false, true);
    const QByteArray grouped = b.ChartBytes();
    ASSERT_TRUE(b.Run("Ungroup1"));
    ASSERT_EQ(b.Ed.Elements().size(), 9u);
    EXPECT_EQ(b.Ed.SelectedElements, 3);
    EXPECT_EQ(b.Ed.SelectedGroups, 0);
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
        b.Select({first, box, line});
        ASSERT_TRUE(b.Run(c.Item));
        EXPECT_EQ(first->Left, 100);
        EXPECT_EQ(first->Top, 100);
        EXPECT_EQ(box->Left, c.BoxLeft);
        EXPECT_EQ(box->Top, c.BoxTop);
        if (std::string(c.Item) != "Centre2") { // the line's centre comes from its extent
            EXPECT_EQ(std::min(line->X1, line->X2), c.LineLeft);
        }
        EXPECT_EQ(line->X1 - line->X2, 240) << "the line keeps its length and direction";
        EXPECT_EQ(joined->X1, box->Left + 20) << "the joined line's end goes with the box";
        EXPECT_EQ(joined->X2, 600) << "its other end stays on the box that did not move";
        ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
        ASSERT_TRUE(b.Ed.History.Undo());
        // The undo made new elements live.
        auto &top = b.Ed.Elements();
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
        TChartShape *a = box(100), *m = box(20), *z = box(0);
        b.StartHistory();
        const QByteArray before = b.ChartBytes();
        b.Select({a, m, z});
        ASSERT_TRUE(b.Run(vertical ? "Spacevertical1" : "Spacehorizontal1"));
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
    TChartArc *first = arc(0, 0), *second = arc(333, 77);
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    b.Select({first, second});
    ASSERT_TRUE(b.Run("Centrearcs1"));
    EXPECT_EQ(second->ArcLeft, 0);
    EXPECT_EQ(second->ArcTop, 0);
    EXPECT_EQ(second->X1, 0);
    EXPECT_EQ(second->Y2, 50);
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
}

TEST(EditCommands, CopyPutsChartDataAPictureAndTheTextOfASingleText)
{
    TCommandBench b;
    TChartText *text = b.AddText(10, 10, QStringLiteral("Marie Dufresne"));
    TChartShape *box = b.AddBox(0, 100);
    b.Select({text});
    b.Run("Copy1");
    ASSERT_TRUE(b.Clipboard.Data);
    EXPECT_TRUE(b.Clipboard.Data->hasFormat(QLatin1String(ChartMimeType)));
    EXPECT_TRUE(b.Clipboard.Data->hasFormat(QStringLiteral("image/png")));
    EXPECT_EQ(b.Clipboard.Data->text(), QStringLiteral("Marie Dufresne"));
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());

    b.Select({text, box});
    b.Run("Copy1");
    EXPECT_FALSE(b.Clipboard.Data->hasText()) << "plain text only for a single text";
    const QImage picture = SelectionPicture(b.Ed);
    EXPECT_GE(picture.width(), box->Width);
    EXPECT_GE(picture.height(), box->ExtentBottom() - text->ExtentTop());
}

TEST(EditCommands, AFailedCopyShowsMessageOneAndCutThenDeletesNothing)
{
    TCommandBench b;
    TMessageCapture messages;
    TChartShape *box = b.AddBox(0, 0);
    b.StartHistory();
    b.Clipboard.Fail = true;
    b.Select({box});
    EXPECT_FALSE(b.Run("Cut1"));
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Message, MsgText[1]);
    EXPECT_EQ(b.Ed.Elements().size(), 1u);
    EXPECT_TRUE(b.Ed.Snapshots.isEmpty());

    b.Clipboard.Fail = false;
    const QByteArray before = b.ChartBytes();
    ASSERT_TRUE(b.Run("Cut1"));
    EXPECT_TRUE(b.Ed.Elements().empty());
    EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("delete")});
    ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
}

TEST(EditCommands, PastingChartDataTwiceGivesNewIdsAndUndoRestoresTheCounter)
{
    TCommandBench b;
    TChartShape *box = b.AddBox(0, 0);
    TChartLine *line = b.AddLine(100, 25, 300, 25);
    box->AttachLine(line, true);
    b.StartHistory();
    b.Select({box, line});
    b.Run("Copy1");
    std::set<int32_t> ids{box->Id, line->Id};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QByteArray before = b.ChartBytes();
        const int32_t counter = b.Ed.NextId;
        ASSERT_TRUE(b.Run("Paste1"));
        ASSERT_TRUE(b.Context.PasteStarted);
        b.Context.PasteStarted = false;
        EXPECT_TRUE(b.Ed.PastePending);
        ASSERT_EQ(b.Ed.SelectionList.size(), 2u);
        auto *pasted = static_cast<TChartShape *>(b.Ed.SelectionList[0]->Element);
        EXPECT_FALSE(pasted->Shown) << "hidden until placed";
        b.PlacePasteAt(500 + 50, 300 + 25);
        EXPECT_FALSE(b.Ed.PastePending);
        EXPECT_TRUE(pasted->Shown);
        EXPECT_EQ(pasted->Left, 500) << "the first element's centre goes to the pointer";
        EXPECT_EQ(pasted->Top, 300);
        auto *pastedLine = static_cast<TChartLine *>(b.Ed.SelectionList[1]->Element);
        EXPECT_EQ(pastedLine->StartBox, pasted) << "the join is pasted with them";
        EXPECT_EQ(pastedLine->X1, 600);
        EXPECT_TRUE(ids.insert(pasted->Id).second);
        EXPECT_TRUE(ids.insert(pastedLine->Id).second);
        ASSERT_NO_FATAL_FAILURE(b.ExpectUndoRedo(before));
        ASSERT_TRUE(b.Ed.History.Undo());
        EXPECT_EQ(b.Ed.NextId, counter);
        ASSERT_TRUE(b.Ed.History.Redo());
    }
}

TEST(EditCommands, EscapeTakesAPendingPasteAwayWithoutARedo)
{
    TCommandBench b;
    b.Select({b.AddBox(0, 0)});
    b.Run("Copy1");
    b.StartHistory();
    const QByteArray before = b.ChartBytes();
    const int32_t counter = b.Ed.NextId;
    ASSERT_TRUE(b.Run("Paste1"));
    {
        TPlacePasteTool tool(b.Host);
        tool.Move(b.At(400, 400, TPointerButton::None));
        tool.Cancel();
    }
    EXPECT_FALSE(b.Ed.PastePending);
    EXPECT_EQ(b.ChartBytes(), before);
    EXPECT_EQ(b.Ed.NextId, counter);
    EXPECT_TRUE(b.Ed.SelectionList.empty());
    EXPECT_FALSE(b.Ed.History.RedoEnabled);

    // With undo off the pasted elements are taken away all the same.
    b.Ed.History.UndoLevels = 0;
    ASSERT_TRUE(b.Run("Paste1"));
    TPlacePasteTool(b.Host).Cancel();
    EXPECT_EQ(b.Ed.Elements().size(), 1u);
}

TEST(EditCommands, PlainTextBecomesACappedTextAndAnOversizedPictureIsRefused)
{
    TCommandBench b;
    TMessageCapture messages;
    b.StartHistory();
    b.Clipboard.Data = std::make_unique<QMimeData>();
    b.Clipboard.Data->setText(QStringLiteral("Dufresne ").repeated(MaxPastedText / 9 + 10));
    ASSERT_TRUE(b.Run("Paste1"));
    b.PlacePasteAt(200, 200);
    ASSERT_EQ(b.Ed.Elements().size(), 1u);
    ASSERT_EQ(b.Ed.Elements()[0]->Kind, ekText);
    EXPECT_EQ(static_cast<TChartText *>(b.Ed.Elements()[0])->Text.size(), MaxPastedText);
    EXPECT_EQ(b.Ed.Snapshots, QStringList{QStringLiteral("paste")});

    // A PNG whose header claims 30000 x 30000 pixels: judged by its header, never decoded.
    b.Clipboard.Data = std::make_unique<QMimeData>();
    b.Clipboard.Data->setData(QStringLiteral("image/png"),
                              QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000075300000753008060000006627f8ba"));
    EXPECT_FALSE(b.Run("Paste1"));
    EXPECT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(b.Ed.Elements().size(), 1u);

    QImage small(30, 20, QImage::Format_RGB32);
    small.fill(Qt::red);
    b.Clipboard.Data = std::make_unique<QMimeData>();
    b.Clipboard.Data->setImageData(small);
    ASSERT_TRUE(b.Run("Paste1"));
    b.PlacePasteAt(300, 300);
    ASSERT_EQ(b.Ed.Elements().size(), 2u);
    ASSERT_EQ(b.Ed.Elements()[1]->Kind, ekImage);
    EXPECT_EQ(b.Ed.Elements()[1]->Width, 30);
    EXPECT_EQ(b.Ed.Elements()[1]->Height, 20);
}

} // namespace
