/*
 * Shows the undo history as a grid with the newest state at the top, and moves the history to the
 * state the user picks. Execute calls Prepare to fill the rows, runs the dialog modally, and on
 * acceptance Apply passes TargetState to GoToState. Rows are numbered from 1 here, one more than
 * the grid's own row. Clicks set SelTop and SelBottom around the current state's row, and
 * SetButton turns the single button into Undo or Redo. The free functions at the end route the
 * Undo, Redo and history commands to the in-place text editor while it is editing.
 */
#include "app/forms/HistoryForm.h"

#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "chart/forms/OrrimberEdit.h"
#include "chart/UndoHistory.h"
#include "messages/MessageCatalogue.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelection>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>

// For example, 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(double value)
{
    // std::nearbyint follows the default rounding mode, which takes halves to even.
    return int(std::nearbyint(value));
}

THistoryForm::THistoryForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HistoryForm"));
    setWindowTitle(QStringLiteral("Undo history"));
    HistoryGrid = new QTableWidget(this);
    HistoryGrid->setObjectName(QStringLiteral("HistoryGrid"));
    HistoryGrid->setColumnCount(3);
    HistoryGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HistoryGrid->setSelectionMode(QAbstractItemView::NoSelection); // rows are chosen by click
    HistoryGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HistoryGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    HistoryGrid->verticalHeader()->hide();
    HistoryGrid->setFocusPolicy(Qt::NoFocus);
    HistoryGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    HistoryGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    const QFontMetrics fm(HistoryGrid->font());
    // For example, a font height of 15 gives 18. ScrollToCurrent divides by this value to count
    // the visible rows.
    RowHeight = RoundHalfEven(fm.height() * 1.2);
    // A minimum of 1 stops the header's own minimum from making rows taller than RowHeight.
    HistoryGrid->verticalHeader()->setMinimumSectionSize(1);
    HistoryGrid->verticalHeader()->setDefaultSectionSize(RowHeight);
    HistoryGrid->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("9999")));
    HistoryGrid->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("Time elapsed99")));

    UndoBtn = new QPushButton(this);
    UndoBtn->setObjectName(QStringLiteral("UndoBtn"));
    UndoBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setProperty("helpContext", 29);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(UndoBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(HistoryGrid, 1);
    layout->addLayout(buttons);
    resize(420, 300);

    // The viewport's resize events keep column 2 filling the remaining width.
    HistoryGrid->viewport()->installEventFilter(this);
    connect(UndoBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The grid counts rows from 0, and this form counts them from 1.
    connect(HistoryGrid, &QTableWidget::cellClicked, this, [this](int row, int) { HistoryGridClick(row + 1); });
}

QString THistoryForm::ElapsedText(double days)
{
    // Times are in days. More than an hour shows "> 1 hr", and anything else shows mm:ss. For
    // example, 0.001 days is 86 s, shown as "01:26", and a negative time shows "00:00".
    if (days > 1.0 / 24.0)
        return QStringLiteral("> 1 hr");
    const qint64 seconds = std::max<qint64>(0, std::llround(days * 86400.0));
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString THistoryForm::OperationText(const QString &action, const QString &detail)
{
    QString text = action;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!detail.isEmpty())
        text += QLatin1Char(' ') + detail;
    // Text is cut to 42 characters plus "...", so it never exceeds 45.
    if (text.size() > 45)
        text = text.left(42) + QStringLiteral("...");
    return text;
}

void THistoryForm::Prepare(const TUndoHistory &history, double now)
{
    if (!HeaderSet) {
        HistoryGrid->setHorizontalHeaderLabels({QStringLiteral("#"), MiscText[156], MiscText[157]});
        HeaderSet = true;
    }
    StateCount = history.StateCount();
    CurrentState = history.CurrentState;
    // State 0 gets no row. State i goes to grid row StateCount - i - 1, so with 5 states state 4
    // is on top and state 1 is at the bottom.
    HistoryGrid->setRowCount(StateCount - 1);
    for (int i = 1; i < StateCount; ++i) {
        const TChartState &state = history.State(i);
        const int row = StateCount - i - 1;
        auto item = [](const QString &text) {
            auto *it = new QTableWidgetItem(text);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            return it;
        };
        HistoryGrid->setItem(row, 0, item(QString::number(i)));
        HistoryGrid->setItem(row, 1, item(ElapsedText(now - state.TakenAt)));
        HistoryGrid->setItem(row, 2, item(OperationText(state.Action, state.Detail)));
    }
    // The current state's row; at state 0 the last row.
    const int current = CurrentState > 0 ? StateCount - CurrentState : StateCount - 1;
    SelTop = SelBottom = current;
    // At state 0 nothing can be undone, so the button starts as Redo of one state. Otherwise it
    // starts as Undo of the current state only.
    SetButton(CurrentState == 0, 1);
    SizeLastColumn();

    CurrentRow = current;
    ScrollToCurrent();
    UndoBtn->setFocus();
}

void THistoryForm::ScrollToCurrent()
{
    // The current row in the middle when not all rows fit.
    const int height = HistoryGrid->viewport()->height();
    // Nothing scrolls when every row fits or when RowHeight is not positive.
    if (RowHeight <= 0 || StateCount - 1 <= height / RowHeight)
        return;
    // For example, a viewport of 180 at RowHeight 18 shows 10 rows. With CurrentRow 20 the top row
    // becomes 15, and because scrolling is per item the value 14 counts rows.
    const int top = std::max(1, CurrentRow - RoundHalfEven(double(height) / RowHeight / 2.0));
    HistoryGrid->verticalScrollBar()->setValue(top - 1);
}

void THistoryForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Sizes are final only once the dialog is shown, so the width and the scroll position are
    // worked out again.
    SizeLastColumn();
    ScrollToCurrent();
}

void THistoryForm::SetButton(bool redo, int count)
{
    RedoMode = redo;
    // "Undo (3)": the word and the count of states the button will step over.
    UndoBtn->setText((redo ? MiscText[87] : MiscText[55]) + QStringLiteral("(") + QString::number(count) + QLatin1Char(')'));
    UndoBtn->setIcon(style()->standardIcon(redo ? QStyle::SP_ArrowForward : QStyle::SP_ArrowBack));
    // The chosen rows are shown selected; the grid itself takes no selection by mouse.
    QItemSelection rows;
    // The range is clamped to the existing rows. With no rows it is empty and the selection is
    // only cleared.
    const int first = std::max(SelTop, 1), last = std::min(SelBottom, HistoryGrid->rowCount());
    if (first <= last)
        rows.select(HistoryGrid->model()->index(first - 1, 0), HistoryGrid->model()->index(last - 1, 2));
    // NoSelection blocks only the mouse, so this programmatic selection still shows.
    // ClearAndSelect replaces the earlier range.
    HistoryGrid->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void THistoryForm::HistoryGridClick(int row)
{
    if (row < 1 || row > HistoryGrid->rowCount())
        return;
    // At state 0, r is one past the last row, so every click is a redo.
    const int r = StateCount - CurrentState; // the current state's row
    // Rows above r are newer states. For example, with 6 states and CurrentState 3, r is 3.
    // Clicking row 1 redoes rows 1 to 2, a count of 2, and clicking row 5 undoes rows 3 to 5, a
    // count of 3.
    if (row < r) {
        SelTop = row;
        SelBottom = r - 1;
        SetButton(true, SelBottom - SelTop + 1);
    } else {
        SelTop = r;
        SelBottom = row;
        SetButton(false, SelBottom - SelTop + 1);
    }
}

int THistoryForm::TargetState() const
{
    // Row n shows state (number of states - n).
    if (RedoMode)
        return StateCount - SelTop;
    // Undo goes to the state just below the last selected row. In the example rows 3 to 5 give 6 -
    // 5 - 1 = 0, and the untouched initial selection at state 3 gives state 2.
    return StateCount - SelBottom - 1;
}

bool THistoryForm::Apply(TUndoHistory &history)
{
    return history.GoToState(TargetState());
}

bool THistoryForm::Execute(TUndoHistory &history)
{
    // Without a Clock, the wall time is given in days since the epoch, the same unit that
    // ElapsedText expects for now - TakenAt.
    const double now = history.Clock ? history.Clock() : double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
    Prepare(history, now);
    // A cancelled dialog leaves the history unchanged and returns false.
    if (exec() != QDialog::Accepted)
        return false;
    return Apply(history);
}

void THistoryForm::SizeLastColumn()
{
    // The third column gets the viewport's remaining width less 3 pixels, and never less than 40.
    const int rest = HistoryGrid->viewport()->width() - HistoryGrid->columnWidth(0) - HistoryGrid->columnWidth(1) - 3;
    HistoryGrid->setColumnWidth(2, std::max(rest, 40));
}

bool THistoryForm::eventFilter(QObject *watched, QEvent *event)
{
    // Column 2 follows the grid's width.
    if (watched == HistoryGrid->viewport() && event->type() == QEvent::Resize)
        SizeLastColumn();
    // The event is passed on and not consumed.
    return QDialog::eventFilter(watched, event);
}

void Undo1Click(TUndoHistory &history, TOrrimberEdit *edit)
{
    // While the text editor is editing, its own document takes the undo. The history is told
    // whether that document can still undo, and the command states are refreshed if an editor
    // exists.
    if (edit && edit->IsEditing()) {
        edit->undo();
        history.ShowEditorUndoState(edit->document()->isUndoAvailable());
        if (HasEditor())
            Editor().UpdateCommandStates();
        return;
    }
    history.Undo(true);
}

void Redo1Click(TUndoHistory &history, TOrrimberEdit *edit)
{
    // Redo does nothing while the text editor is editing.
    if (edit && edit->IsEditing())
        return;
    history.Redo();
}

bool Undohistory1Click(THistoryForm &form, TUndoHistory &history, TOrrimberEdit *edit)
{
    // The dialog does not open during text editing or while the history command is disabled. In
    // that case the result is false, as on a cancel.
    if ((edit && edit->IsEditing()) || !history.HistoryCommandEnabled(false))
        return false;
    return form.Execute(history);
}
