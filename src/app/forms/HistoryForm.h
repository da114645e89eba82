#pragma once
// "Undo history": the states of the undo history, newest at the top. A click selects the
// states from the current one to the clicked one; OK undoes or redoes them all at once.
#include <QDialog>

class QPushButton;
class QTableWidget;
class TOrrimberEdit;
class TUndoHistory;

class THistoryForm : public QDialog
{
    Q_OBJECT
public:
    explicit THistoryForm(QWidget *parent = nullptr);

    // Shows the dialog for the history and applies the choice on OK. Answers whether the
    // chart changed.
    bool Execute(TUndoHistory &history);

    // Fills the grid from the history as of `now` (days, as TakenAt) and selects the current
    // state's row.
    void Prepare(const TUndoHistory &history, double now);
    // A click on a grid row (1 is the top row under the header).
    void HistoryGridClick(int row);
    // The state OK makes current.
    int TargetState() const;
    // OK: makes the chosen state the live one.
    bool Apply(TUndoHistory &history);

    QTableWidget *HistoryGrid;
    QPushButton *UndoBtn, *CancelBtn, *HelpBtn;
    bool RedoMode = false;
    int RowHeight = 0;

    // The elapsed-time column: "MM:SS" up to an hour, "> 1 hr" beyond.
    static QString ElapsedText(double days);
    // The operation column: the label with a capital, the detail, cut to 45 characters.
    static QString OperationText(const QString &action, const QString &detail);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void SetButton(bool redo, int count);
    void SizeLastColumn();
    void ScrollToCurrent();
    int CurrentRow = 1;
    int StateCount = 0;
    int SelTop = 0, SelBottom = 0; // selected grid rows, 1 = top
    int CurrentState = 0;
    bool HeaderSet = false;
};

// Rounds halves to the even neighbour, as the grid's sizes are computed.
int RoundHalfEven(double value);

// The Undo, Redo and "Undo history..." commands as the main window calls them. While the
// in-place editor is open, Undo undoes its typing only and the history shows the editor's own
// undo state; Redo and the history dialog then do nothing, as they would replace the chart
// under the open editor.
void Undo1Click(TUndoHistory &history, TOrrimberEdit *edit);
void Redo1Click(TUndoHistory &history, TOrrimberEdit *edit);
bool Undohistory1Click(THistoryForm &form, TUndoHistory &history, TOrrimberEdit *edit);
