#pragma once
// The undo history of a chart: a linear list of chart states, oldest first. The state at
// CurrentState is the live chart; every other state is a frozen copy. Taking a snapshot clones
// the live chart into the previous state; undo and redo never copy, they only exchange which
// state's lists are live.
//
// The live lists always stay in the editor's own chart state (TChartEditor::Chart), so code
// that holds on to Editor().Elements() keeps working; the history's entry for the current
// state then holds empty lists and only its label, detail, time and Id counter.
//
// The main window routes TChartEditor::TakeUndoSnapshot to TakeSnapshotFor, calls Undo, Redo
// and GoToState from its commands and shows UndoCaption/RedoCaption (see LabelsChanged).
#include <QString>
#include <functional>
#include <vector>

class TChartEditor;
class TChartElement;
class TChartState;

class TUndoHistory
{
public:
    // The history works on this editor's chart; it starts with one state holding it.
    explicit TUndoHistory(TChartEditor &editor);
    ~TUndoHistory();
    TUndoHistory(const TUndoHistory &) = delete;
    TUndoHistory &operator=(const TUndoHistory &) = delete;

    // ---- preferences ----
    int UndoLevels = 50;            // "Undo levels", 0 ... 9999; 0 turns undo off
    bool SaveClearsHistory = true;  // "Save clears undo history"

    // ---- state ----
    int CurrentState = 0;
    int LastState = 0;
    QString UndoLabel, RedoLabel;
    bool UndoEnabled = false, RedoEnabled = false;

    int StateCount() const { return int(States.size()); }
    // A state's label, detail, time and Id counter; its lists are empty for the current state.
    const TChartState &State(int index) const { return *States[size_t(index)]; }

    // Called after the labels or enabled states changed: the window updates its commands.
    std::function<void()> LabelsChanged;
    // The clock for TakenAt, in days (fractions are the time of day). Tests replace it.
    std::function<double()> Clock;

    // ---- commands ----
    // Takes the snapshot before a change, labelled with operation number n (MiscText entry
    // n - 1) and the detail of what it acts on. Does nothing when undo is off.
    void CopyElementList(int labelNumber, const QString &detail);
    // The same with the label given as text.
    void TakeSnapshot(const QString &action, const QString &detail);
    // For TChartEditor::TakeUndoSnapshot: the English operation word ("edit", "add", ...) is
    // turned into the loaded language's label; the detail describes the selection.
    void TakeSnapshotFor(const QString &action);
    // The same with the detail given.
    void TakeSnapshotFor(const QString &action, const QString &detail);

    // Steps back one state. From code (cancelling a paste) the undone step is dropped and
    // cannot be redone. Answers whether it moved.
    bool Undo(bool fromUser = true);
    bool Redo();
    // Makes a state the live one (the undo history dialog). Answers whether it moved.
    bool GoToState(int index);

    // Forgets the whole history, keeping the live chart.
    void ClearUndoCache();
    // A save succeeded: forgets the history when the preference says so.
    void ChartSaved();
    // Writes the chart file (SaveChartFile) and, when that succeeded, calls ChartSaved.
    bool SaveChartWithUndo(const QString &path);
    // After the undo levels were lowered: drops redo states first, then the oldest ones.
    void ApplyUndoLevels();

    // ---- labels ----
    // While the in-place editor is open its own undo state is shown; when it closes, the
    // labels come back from the history.
    void ShowEditorUndoState(bool canUndo);
    void RestoreLabels();
    // "Und&o " / "&Redo " + label, and the hints "Undo " / "Redo " + label.
    QString UndoCaption() const;
    QString RedoCaption() const;
    QString UndoHint() const;
    QString RedoHint() const;
    // "Undo history..." is enabled when the in-place editor is closed and Undo or Redo is.
    bool HistoryCommandEnabled(bool editorOpen) const { return !editorOpen && (UndoEnabled || RedoEnabled); }

private:
    void SetUndo(const QString &label, bool enabled);
    void SetRedo(const QString &label, bool enabled);
    // Moves the live lists into the current state's entry and those of `index` into the
    // editor's chart.
    void MakeLive(int index);
    // Frees one state and removes it from the list (never the current one).
    void ClearPriorList(int index);
    void FreeState(TChartState *state);
    void Notify();

    TChartEditor &Ed;
    std::vector<TChartState *> States;
};

// What an undo step acted on: "multiple elements (n)" for two or more elements, the
// element's description for one, empty for none.
QString DescribeElement(const TChartElement *element);
QString DescribeList(const std::vector<TChartElement *> &elements);
QString DescribeSelection(const TChartEditor &editor);
