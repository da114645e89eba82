// The undo history: snapshots, undo and redo by exchanging live lists, jumps, the level limit,
// forgetting the history, and joins among the restored elements.
#include "chart/ChartEditor.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "chart/UndoHistory.h"
#include "messages/MessageCatalogue.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh editor, a TScopedEditor held over it, and a history bound to that editor;
// Notified counts every LabelsChanged call so tests can check that label updates were announced.
struct UndoFixture : ::testing::Test
{
    TChartEditor Ed;
    // Declared after Ed and before History, so C++ member order builds the scope on the editor
    // before the history exists and destroys it only after the history is gone.
    TScopedEditor Scope{Ed};
    TUndoHistory History{Ed};
    int Notified = 0;

    void SetUp() override
    {
        // English strings are needed because the tests compare captions such as "Und&o add" and
        // labels such as "move" word for word.
        LoadLanguageTable(LangEnglish);
        History.LabelsChanged = [this] { ++Notified; };
    }

    // Adds a 40 by 20 box at Top 10 without taking a snapshot, so on its own it can never be
    // undone; tests use it to build the starting chart.
    TChartShape *AddBox(int32_t left)
    {
        auto *box = new TChartShape(-1);
        box->Left = left;
        box->Top = 10;
        box->Width = 40;
        box->Height = 20;
        Ed.AddElement(box);
        return box;
    }

    // A command: snapshot, then the change.
    TChartShape *AddBoxCommand(int32_t left)
    {
        // The snapshot must come before the change so the saved state holds the list without the
        // new box. The description is empty, yet the tests read the label "add", so action 63
        // alone supplies the label.
        History.CopyElementList(63, QString());
        return AddBox(left);
    }

    // Left of each element in list order, the compact way these tests compare whole charts.
    std::vector<int32_t> Lefts()
    {
        std::vector<int32_t> v;
        for (TChartElement *e : Ed.Elements())
            v.push_back(e->Left);
        return v;
    }
};

} // namespace

TEST_F(UndoFixture, UndoAndRedoWalkASequenceOfChanges)
{
    AddBoxCommand(100);
    // Action 64 with a description gives the label "move", as the first undo later shows.
    History.CopyElementList(64, QStringLiteral("rectangle"));
    Ed.Elements()[0]->Left = 150; // move
    AddBoxCommand(300);
    ASSERT_EQ(Lefts(), (std::vector<int32_t>{150, 300}));
    EXPECT_EQ(History.UndoCaption(), QStringLiteral("Und&o add"));
    EXPECT_EQ(History.UndoHint(), QStringLiteral("Undo add"));
    EXPECT_FALSE(History.RedoEnabled);
    // Three snapshots plus the live state make four states, with the current state at 3.
    EXPECT_EQ(History.StateCount(), 4);
    const int32_t nextId = Ed.NextId;

    ASSERT_TRUE(History.Undo());
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{150}));
    EXPECT_EQ(History.UndoLabel, QStringLiteral("move"));
    EXPECT_EQ(History.RedoCaption(), QStringLiteral("&Redo add"));
    EXPECT_TRUE(History.RedoEnabled);
    // Undo also returns NextId to its earlier value, so redoing later gives the box the same Id.
    EXPECT_EQ(Ed.NextId, nextId - 1); // the undone box's Id is free again

    ASSERT_TRUE(History.Undo());
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{100}));
    ASSERT_TRUE(History.Undo());
    EXPECT_TRUE(Lefts().empty());
    EXPECT_FALSE(History.UndoEnabled);
    EXPECT_TRUE(History.UndoLabel.isEmpty());
    // At state 0 Undo returns false and changes nothing, which a caller can use to stop a loop.
    EXPECT_FALSE(History.Undo()); // state 0: nothing happens
    EXPECT_EQ(History.CurrentState, 0);

    ASSERT_TRUE(History.Redo());
    ASSERT_TRUE(History.Redo());
    ASSERT_TRUE(History.Redo());
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{150, 300}));
    EXPECT_EQ(Ed.NextId, nextId);
    EXPECT_FALSE(History.Redo());
    EXPECT_FALSE(History.RedoEnabled);
    EXPECT_GT(Notified, 0);
    // Undo and redo exchange lists, they do not copy: the live box is the same object again.
    const TChartElement *live = Ed.Elements()[1];
    History.Undo();
    History.Redo();
    EXPECT_EQ(Ed.Elements()[1], live);
}

TEST_F(UndoFixture, ANewCommandAfterUndoDiscardsTheRedoBranch)
{
    AddBoxCommand(1);
    AddBoxCommand(2);
    AddBoxCommand(3);
    History.Undo();
    History.Undo();
    EXPECT_TRUE(History.RedoEnabled);
    AddBoxCommand(9);
    EXPECT_FALSE(History.RedoEnabled);
    EXPECT_TRUE(History.RedoLabel.isEmpty());
    // Undo twice from state 3 leaves current at 1; the new command drops states 2 and 3 and adds
    // one, giving states 0 to 2 with the last equal to the current.
    EXPECT_EQ(History.StateCount(), 3);
    EXPECT_EQ(History.LastState, History.CurrentState);
    EXPECT_FALSE(History.Redo());
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1, 9}));
}

TEST_F(UndoFixture, TheLevelLimitDropsTheOldestStates)
{
    // Three undo levels: after five commands only three snapshots and the live state remain, so
    // undo stops at Lefts {1, 2}.
    History.UndoLevels = 3;
    for (int i = 1; i <= 5; ++i)
        AddBoxCommand(i);
    EXPECT_EQ(History.StateCount(), 4);
    int undone = 0;
    while (History.Undo())
        ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1, 2}));
    // The oldest kept state becomes the base state and carries no action label.
    EXPECT_TRUE(History.State(0).Action.isEmpty());
    EXPECT_FALSE(History.UndoEnabled);

    // Lowering the limit later: redo states go first, then the oldest ones.
    History.Redo();
    History.Redo();
    History.Redo(); // current 3 of 3
    History.Undo(); // current 2, one redo state
    History.UndoLevels = 1;
    // Setting UndoLevels alone changes nothing; ApplyUndoLevels trims. Here the redo state 3 goes
    // first, then the oldest state 0, leaving states 0 and 1 with the live chart untouched at {1,
    // 2, 3, 4}.
    History.ApplyUndoLevels();
    EXPECT_EQ(History.StateCount(), 2);
    EXPECT_EQ(History.CurrentState, 1);
    EXPECT_EQ(History.LastState, 1);
    EXPECT_FALSE(History.RedoEnabled);
    EXPECT_TRUE(History.State(0).Action.isEmpty());
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1, 2, 3, 4}));
    ASSERT_TRUE(History.Undo());
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(UndoFixture, UndoOffTakesNoSnapshotAndKeepsCommandsDisabled)
{
    // With no undo levels the command takes no snapshot, so the history keeps its single live
    // state.
    History.UndoLevels = 0;
    AddBoxCommand(5);
    EXPECT_EQ(History.StateCount(), 1);
    EXPECT_FALSE(History.UndoEnabled);
    EXPECT_TRUE(History.UndoLabel.isEmpty());
    EXPECT_FALSE(History.Undo());
    EXPECT_EQ(Lefts().size(), 1u);
}

TEST_F(UndoFixture, UndoAfterMovingABoxRestoresItsJoinedLine)
{
    TChartShape *a = AddBox(0);
    TChartShape *b = AddBox(200);
    auto *line = new TChartLine(-1);
    line->X1 = 40;
    line->Y1 = 20;
    line->X2 = 200;
    line->Y2 = 20;
    Ed.AddElement(line);
    // The true and false arguments make a the start box and b the end box, as the StartBox and
    // EndBox checks below confirm.
    a->AttachLine(line, true);
    b->AttachLine(line, false);

    History.CopyElementList(64, DescribeElement(a));
    a->Left = 70;
    // Undo puts the saved copies in place, so the copies must be joined to each other and not to
    // the originals now kept for redo.
    ASSERT_TRUE(History.Undo());

    ASSERT_EQ(Ed.Elements().size(), 3u);
    auto *boxA = Ed.Elements()[0];
    auto *boxB = Ed.Elements()[1];
    auto *restored = static_cast<TChartLine *>(Ed.Elements()[2]);
    EXPECT_EQ(boxA->Left, 0);
    // The restored line is joined to the restored boxes, not to the ones now held for redo.
    EXPECT_EQ(restored->StartBox, boxA);
    EXPECT_EQ(restored->EndBox, boxB);
    ASSERT_EQ(boxA->Joins.size(), 1u);
    EXPECT_EQ(boxA->Joins[0]->Line, restored);
    ASSERT_EQ(boxB->Joins.size(), 1u);
    EXPECT_EQ(boxB->Joins[0]->Line, restored);
    EXPECT_EQ(restored->X1, 40);

    // Redo brings back the moved originals, still joined among themselves.
    ASSERT_TRUE(History.Redo());
    EXPECT_EQ(Ed.Elements()[0], a);
    EXPECT_EQ(a->Left, 70);
    EXPECT_EQ(line->StartBox, a);
    EXPECT_EQ(line->EndBox, b);

    // Forgetting the history frees the copies; the live chart stays intact.
    History.ClearUndoCache();
    EXPECT_EQ(line->StartBox, a);
    ASSERT_EQ(a->Joins.size(), 1u);
    EXPECT_EQ(a->Joins[0]->Line, line);
}

TEST_F(UndoFixture, JumpingThroughTheHistory)
{
    for (int i = 1; i <= 5; ++i)
        AddBoxCommand(i);
    // GoToState jumps several steps at once; at state 2 both neighbours were adds, so both labels
    // read "add".
    ASSERT_TRUE(History.GoToState(2));
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(History.UndoLabel, QStringLiteral("add"));
    EXPECT_EQ(History.RedoLabel, QStringLiteral("add"));
    ASSERT_TRUE(History.GoToState(0));
    EXPECT_TRUE(Lefts().empty());
    EXPECT_FALSE(History.UndoEnabled);
    ASSERT_TRUE(History.GoToState(5));
    EXPECT_EQ(Lefts().size(), 5u);
    EXPECT_FALSE(History.RedoEnabled);
    // With states 0 to 5 only, 6 and -1 are out of range and return false without moving.
    EXPECT_FALSE(History.GoToState(6));
    EXPECT_FALSE(History.GoToState(-1));
}

TEST_F(UndoFixture, SavingClearsTheHistoryOnlyWhenAsked)
{
    AddBoxCommand(1);
    AddBoxCommand(2);
    History.Undo();
    History.SaveClearsHistory = false;
    // With SaveClearsHistory false, saving leaves both undo and redo available.
    History.ChartSaved();
    EXPECT_TRUE(History.UndoEnabled);
    EXPECT_TRUE(History.RedoEnabled);

    History.SaveClearsHistory = true;
    // With the flag set, saving keeps only the live state, which is the chart after the undo, {1}.
    History.ChartSaved();
    EXPECT_FALSE(History.UndoEnabled);
    EXPECT_FALSE(History.RedoEnabled);
    EXPECT_EQ(History.StateCount(), 1);
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1}));
    // The history starts again from the saved chart.
    AddBoxCommand(3);
    History.Undo();
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1}));
}

TEST_F(UndoFixture, ACancelledPasteCannotBeRedone)
{
    AddBoxCommand(1);
    History.CopyElementList(72, QString());
    AddBox(50);
    // Passing false discards the undone state, so the cancelled paste cannot be redone and only
    // states 0 and 1 remain.
    ASSERT_TRUE(History.Undo(false));
    EXPECT_EQ(Lefts(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(History.RedoEnabled);
    EXPECT_EQ(History.StateCount(), 2);
    EXPECT_EQ(History.UndoLabel, QStringLiteral("add"));
}

TEST_F(UndoFixture, LinksAndLabelsFollowTheStates)
{
    auto *link = new TDBLink{QStringLiteral("/data/family"), 2, false};
    Ed.DbLinks().push_back(link);
    // Database links are part of each snapshot, so undo brings back the saved copy with its old
    // UseCount of 2.
    History.TakeSnapshotFor(QStringLiteral("edit"));
    EXPECT_EQ(History.UndoLabel, QStringLiteral("edit"));
    Ed.DbLinks().front()->UseCount = 5;
    History.Undo();
    ASSERT_EQ(Ed.DbLinks().size(), 1u);
    EXPECT_EQ(Ed.DbLinks().front()->UseCount, 2);
    History.Redo();
    // Redo brings back the very same link object, with the count changed after the snapshot.
    EXPECT_EQ(Ed.DbLinks().front(), link);
    EXPECT_EQ(link->UseCount, 5);

    // The in-place editor shows its own undo; closing it brings the labels back.
    History.ShowEditorUndoState(true);
    EXPECT_TRUE(History.UndoLabel.isEmpty());
    EXPECT_TRUE(History.UndoEnabled);
    EXPECT_FALSE(History.HistoryCommandEnabled(true));
    History.RestoreLabels();
    EXPECT_EQ(History.UndoLabel, QStringLiteral("edit"));
    EXPECT_TRUE(History.HistoryCommandEnabled(false));
}

TEST(UndoDescribe, ElementsAndLists)
{
    LoadLanguageTable(LangEnglish);
    TChartEditor ed;
    TScopedEditor scope(ed);
    // Shape kinds come in pairs of descriptions, and kind 6 is outside the known ones.
    struct { uint8_t kind; const char *text; } shapes[] = {
        {0, "rectangle"}, {1, "rectangle"}, {2, "rounded rectangle"}, {3, "rounded rectangle"},
        {4, "ellipse"}, {5, "ellipse"}, {6, "unknown shape"},
    };
    for (const auto &s : shapes) {
        TChartShape shape(1);
        shape.ShapeKind = s.kind;
        EXPECT_EQ(DescribeElement(&shape), QLatin1String(s.text)) << int(s.kind);
    }
    TChartText text(1);
    text.Text = QStringLiteral("John Smith\r\nb. 1850");
    // Only the first line of the text is described, in quotes.
    EXPECT_EQ(DescribeElement(&text), QStringLiteral("\"John Smith\""));
    text.Text = QString(60, QLatin1Char('x'));
    // A 60-character text is cut to 50 characters inside the quotes.
    EXPECT_EQ(DescribeElement(&text), QLatin1Char('"') + QString(50, QLatin1Char('x')) + QLatin1Char('"'));
    TChartLine line(2);
    EXPECT_EQ(DescribeElement(&line), QStringLiteral("line"));
    // A list of two gives the count form; an empty list gives an empty string.
    EXPECT_EQ(DescribeList({&line, &text}), QStringLiteral("multiple elements (2)"));
    EXPECT_EQ(DescribeList({}), QString());
}
