// The undo history dialog: rows newest first, choosing a range by clicking, and OK.
#include "app/forms/HistoryForm.h"
#include "chart/ChartEditor.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "chart/forms/OrrimberEdit.h"
#include "chart/UndoHistory.h"
#include "messages/MessageCatalogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Gives each test a chart editor and a history whose clock returns the Now field, so timestamps
// are set by hand.
struct HistoryDialogFixture : ::testing::Test
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    TUndoHistory History{Ed};
    // Time in days: 60/86400 is one minute.
    double Now = 1000.0;

    void SetUp() override
    {
        LoadLanguageTable(LangEnglish);
        // The history reads the time through this clock, so each snapshot is stamped with the
        // current Now.
        History.Clock = [this] { return Now; };
    }

    // Five commands: six states, a minute apart.
    void FiveCommands()
    {
        // Snapshot i is taken at 1000 days plus i minutes, before box i is added. The third uses
        // code 64 with detail rectangle, which the dialog shows as 'Move rectangle'; the others
        // use 63, shown as 'Add'.
        for (int i = 1; i <= 5; ++i) {
            Now += 60.0 / 86400.0;
            History.CopyElementList(i == 3 ? 64 : 63, i == 3 ? QStringLiteral("rectangle") : QString());
            auto *box = new TChartShape(-1);
            box->Left = i;
            Ed.AddElement(box);
        }
    }

    QString Cell(const THistoryForm &form, int row, int column)
    {
        // Rows are counted from 1 as on screen, while the grid counts from 0.
        return form.HistoryGrid->item(row - 1, column)->text();
    }
};

} // namespace

TEST_F(HistoryDialogFixture, RowsShowTheNewestStateFirst)
{
    FiveCommands();
    THistoryForm form;
    // Thirty seconds after the last snapshot, state 5 shows 00:30 and state 1, four minutes older,
    // shows 04:30.
    Now += 30.0 / 86400.0;
    form.Prepare(History, Now);
    // Five rows for six states: they run from state 5 down to state 1, with no row for state 0.
    ASSERT_EQ(form.HistoryGrid->rowCount(), 5);
    EXPECT_EQ(Cell(form, 1, 0), QStringLiteral("5"));
    EXPECT_EQ(Cell(form, 5, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(form, 1, 1), QStringLiteral("00:30"));
    EXPECT_EQ(Cell(form, 5, 1), QStringLiteral("04:30"));
    EXPECT_EQ(Cell(form, 3, 2), QStringLiteral("Move rectangle"));
    EXPECT_EQ(Cell(form, 1, 2), QStringLiteral("Add"));
    EXPECT_EQ(form.HistoryGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Time elapsed"));
    EXPECT_EQ(form.HistoryGrid->horizontalHeaderItem(2)->text(), QStringLiteral("Operation"));
    // At the newest state the default choice is one step back: target 4, reached by one undo.
    EXPECT_EQ(form.UndoBtn->text(), QStringLiteral("Undo (1)"));
    EXPECT_FALSE(form.RedoMode);
    EXPECT_EQ(form.TargetState(), 4);

    form.resize(420, 300);
    form.show();
    // Setting this variable saves a picture of the shown dialog to the named path.
    if (qEnvironmentVariableIsSet("ORRIMBER_KEEP_HISTORY"))
        form.grab().save(qEnvironmentVariable("ORRIMBER_KEEP_HISTORY"));
}

TEST_F(HistoryDialogFixture, ClickingChoosesARangeAndOkJumps)
{
    FiveCommands();
    History.Undo();
    History.Undo(); // current state 3 of 0..5
    THistoryForm form;
    form.Prepare(History, Now);

    // Clicking the row of a state above the current one redoes up to it: from 3 to state 5 is two
    // steps, and the rows of states 4 and 5 are selected.
    form.HistoryGridClick(1); // the newest state: two states to redo
    EXPECT_TRUE(form.RedoMode);
    EXPECT_EQ(form.UndoBtn->text(), QStringLiteral("Redo (2)"));
    EXPECT_EQ(form.TargetState(), 5);
    EXPECT_EQ(form.HistoryGrid->selectionModel()->selectedRows().size(), 2);

    // Clicking the row of state 1 undoes that state too, so the target is 0, three undos from
    // state 3.
    form.HistoryGridClick(5); // the oldest row: states 3 down to 1 are undone
    EXPECT_FALSE(form.RedoMode);
    EXPECT_EQ(form.UndoBtn->text(), QStringLiteral("Undo (3)"));
    EXPECT_EQ(form.TargetState(), 0);
    // Apply moves the history to the target; at state 0 the editor holds no elements and only redo
    // is possible, labelled with the first command.
    ASSERT_TRUE(form.Apply(History));
    EXPECT_EQ(History.CurrentState, 0);
    EXPECT_TRUE(Ed.Elements().empty());
    EXPECT_FALSE(History.UndoEnabled);
    EXPECT_EQ(History.RedoLabel, QStringLiteral("add"));

    // At state 0 the last row is chosen, in redo mode.
    form.Prepare(History, Now);
    EXPECT_TRUE(form.RedoMode);
    EXPECT_EQ(form.UndoBtn->text(), QStringLiteral("Redo (1)"));
    EXPECT_EQ(form.TargetState(), 1);
}

TEST(HistoryForm, TextsAndRounding)
{
    // Elapsed days are shown as minutes and seconds: 3599 seconds is 59:59, exactly one hour is
    // 60:00, and anything longer is '> 1 hr'.
    EXPECT_EQ(THistoryForm::ElapsedText(0), QStringLiteral("00:00"));
    EXPECT_EQ(THistoryForm::ElapsedText(3599.0 / 86400.0), QStringLiteral("59:59"));
    EXPECT_EQ(THistoryForm::ElapsedText(1.0 / 24.0), QStringLiteral("60:00"));
    EXPECT_EQ(THistoryForm::ElapsedText(3601.0 / 86400.0), QStringLiteral("> 1 hr"));
    EXPECT_EQ(THistoryForm::OperationText(QStringLiteral("edit"), QStringLiteral("\"Anna\"")),
              QStringLiteral("Edit \"Anna\""));
    // 'Move ' plus 50 characters makes 55, too long, so the text is cut to 45 characters ending in
    // '...'.
    const QString detail(50, QLatin1Char('x'));
    const QString cut = THistoryForm::OperationText(QStringLiteral("move"), detail);
    EXPECT_EQ(cut.size(), 45);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_EQ(THistoryForm::OperationText(QString(), QString()), QString());
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(2.4), 2);
}

namespace {

// A window that routes the editor's hooks to its history, as the main window does.
class TRoutingEditor : public TChartEditor
{
public:
    // Must be set before any hook fires; the editor does not own it.
    TUndoHistory *History = nullptr;
    // Every snapshot request from the editor goes to the history.
    void TakeUndoSnapshot(const QString &action) override { History->TakeSnapshotFor(action); }
    // When in-place text editing closes, the history labels are restored whatever the close
    // result.
    void TextEditClosed(bool) override { History->RestoreLabels(); }
};

void Type(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // The key code is the upper-case character and the event text is the character itself, so
        // the edit receives typed text.
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

TEST(UndoCommands, TheInPlaceEditorUndoesItsOwnTypingFirst)
{
    LoadLanguageTable(LangEnglish);
    TRoutingEditor ed;
    TScopedEditor scope(ed);
    TUndoHistory history(ed);
    ed.History = &history;
    QWidget window;
    TOrrimberEdit edit(&window);
    THistoryForm form;

    // State 1 exists before the text edit begins.
    history.CopyElementList(63, QString());
    auto *text = new TChartText(-1);
    text->Text = QStringLiteral("Anna");
    text->Left = text->Top = 50;
    text->Measure();
    ed.AddElement(text);
    ASSERT_EQ(history.CurrentState, 1);

    edit.BeginTextEdit(text);
    edit.moveCursor(QTextCursor::End);
    Type(&edit, QStringLiteral("belle"));
    ASSERT_EQ(edit.toPlainText(), QStringLiteral("Annabelle"));
    // While the in-place editor is active, undo acts on its typed text and leaves the chart
    // history at state 1.
    Undo1Click(history, &edit);
    EXPECT_NE(edit.toPlainText(), QStringLiteral("Annabelle"));
    EXPECT_EQ(history.CurrentState, 1); // the chart was not touched
    // During editing the chart's undo label is empty and the history dialog is refused.
    EXPECT_TRUE(history.UndoLabel.isEmpty());
    EXPECT_FALSE(history.HistoryCommandEnabled(edit.IsEditing()));
    EXPECT_FALSE(Undohistory1Click(form, history, &edit));
    Redo1Click(history, &edit);
    EXPECT_EQ(history.CurrentState, 1);

    // Finishing the edit takes an "edit" snapshot through the editor's hook.
    edit.setPlainText(QStringLiteral("Anna Maria"));
    // Finishing the edit fires the editor's snapshot hook, which the routing editor passes to the
    // history, giving state 2 labelled edit with no detail.
    edit.FinishEditingText(false);
    EXPECT_EQ(history.CurrentState, 2);
    EXPECT_EQ(history.UndoLabel, QStringLiteral("edit"));
    EXPECT_EQ(history.State(2).Detail, QString());
    ASSERT_EQ(ed.Elements().size(), 1u);
    EXPECT_EQ(static_cast<TChartText *>(ed.Elements()[0])->Text, QStringLiteral("Anna Maria"));
    // With the edit closed, undo acts on the chart again and brings back 'Anna'.
    Undo1Click(history, &edit);
    ASSERT_EQ(ed.Elements().size(), 1u);
    EXPECT_EQ(static_cast<TChartText *>(ed.Elements()[0])->Text, QStringLiteral("Anna"));
    EXPECT_EQ(history.RedoLabel, QStringLiteral("edit"));
}

TEST_F(HistoryDialogFixture, ALongHistoryScrollsTheCurrentRowToTheMiddle)
{
    // Forty snapshots make states 0 to 40; going to 20 leaves twenty states above it.
    for (int i = 0; i < 40; ++i)
        History.CopyElementList(63, QString());
    History.GoToState(20);
    THistoryForm form;
    form.resize(420, 200);
    form.Prepare(History, Now);
    form.show();
    // Row r shows state 41 - r, so state 20 is on row 21.
    const int row = 41 - 20; // the current state's row
    // The number of whole rows that fit in the viewport.
    const int visible = form.HistoryGrid->viewport()->height() / form.RowHeight;
    ASSERT_LT(visible, 40);
    // The scroll value is the first visible row counted from 0, so 1 is added to count as the rows
    // do.
    const int top = form.HistoryGrid->verticalScrollBar()->value() + 1;
    EXPECT_LT(top, row);
    EXPECT_GT(top + visible, row);
    // The current row lies within one row of the middle of the visible rows.
    EXPECT_NEAR(row - top, visible / 2, 1);
}
