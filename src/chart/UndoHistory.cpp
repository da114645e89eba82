/*
 * Keeps a chart editor's undo history as a list of chart states, each holding copies of the
 * chart's elements and database links, the action that led to it and its id counter. The live
 * lists of the state at CurrentState sit in the editor's chart rather than in its entry, and
 * MakeLive swaps lists between entries and the editor to move along the history. Before a change,
 * TakeSnapshot clones the live chart into the current entry, drops any redo branch and trims the
 * oldest state once UndoLevels is reached. Undo, Redo and GoToState move CurrentState between 0
 * and LastState, and label changes are followed by Notify, which calls LabelsChanged.
 */
#include "chart/UndoHistory.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "chart/CopiedJoins.h"
#include "chart/Outline.h"
#include "messages/MessageCatalogue.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace {

// Operation numbers and the English words code passes to TakeUndoSnapshot.
struct TLabelWord
{
    int Number;
    const char *Word;
};
// TakeSnapshotFor compares an action with each Word exactly. A match is replaced by the catalogue
// text for its Number, and any other action is used as its own label.
constexpr TLabelWord LabelWords[] = {
    {60, "file drop"}, {61, "rotate"},      {62, "size"},         {63, "add"},
    {64, "move"},      {65, "pattern"},     {66, "align"},        {67, "delete"},
    {68, "group"},     {69, "ungroup"},     {70, "font"},         {71, "edit"},
    {72, "paste"},     {73, "wrap"},        {74, "text align"},   {75, "format"},
    {76, "update"},    {77, "import image"}, {78, "style"},       {79, "colour"},
    {80, "import"},    {81, "tree link"},   {82, "scale"},        {83, "text rotate"},
    {85, "line colour"}, {86, "fill colour"}, {142, "join"},      {143, "unjoin"},
};

QString Label(int number)
{
    // Numbers count from 1, so 63 gives MiscText[62]. A number outside 1 to MiscCount gives an
    // empty label, and Undo refuses to act on an empty label.
    return number >= 1 && number <= MiscCount ? MiscText[number - 1] : QString();
}

double NowInDays()
{
    // Milliseconds since the epoch are divided by 86400000 per day, so 43200000 ms gives 0.5.
    return double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
}

} // namespace

TUndoHistory::TUndoHistory(TChartEditor &editor) : Ed(editor)
{
    // Clock can be replaced by the caller; TakeSnapshot falls back to NowInDays if it has been
    // emptied.
    Clock = NowInDays;
    // The first state stands for the chart as it is now and carries no action label.
    auto *first = new TChartState;
    first->NextId = Ed.NextId;
    first->TakenAt = Clock();
    States.push_back(first);
}

TUndoHistory::~TUndoHistory()
{
    TScopedEditor scope(Ed);
    for (TChartState *state : States)
        FreeState(state);
}

void TUndoHistory::FreeState(TChartState *state)
{
    // Frozen elements must leave the live selection counts and link use counts alone.
    const bool was = Ed.DiscardingSnapshot;
    // The previous flag value is restored rather than cleared, so a free nested inside another
    // discard leaves it set.
    Ed.DiscardingSnapshot = true;
    delete state;
    Ed.DiscardingSnapshot = was;
}

void TUndoHistory::ClearPriorList(int index)
{
    // Out-of-range indices and the current state are ignored, since the current state's lists are
    // the live chart.
    if (index < 0 || index >= StateCount() || index == CurrentState)
        return;
    TChartState *state = States[size_t(index)];
    States.erase(States.begin() + index);
    FreeState(state);
}

void TUndoHistory::Notify()
{
    if (LabelsChanged)
        LabelsChanged();
}

void TUndoHistory::SetUndo(const QString &label, bool enabled)
{
    // With UndoLevels at 0, both labels stay empty and both commands stay disabled, whatever is
    // passed in.
    UndoLabel = UndoLevels == 0 ? QString() : label;
    UndoEnabled = UndoLevels != 0 && enabled;
}

void TUndoHistory::SetRedo(const QString &label, bool enabled)
{
    RedoLabel = UndoLevels == 0 ? QString() : label;
    RedoEnabled = UndoLevels != 0 && enabled;
}

QString TUndoHistory::UndoCaption() const { return MiscText[56] + UndoLabel; }
QString TUndoHistory::RedoCaption() const { return MiscText[88] + RedoLabel; }
QString TUndoHistory::UndoHint() const { return MiscText[55] + UndoLabel; }
QString TUndoHistory::RedoHint() const { return MiscText[87] + RedoLabel; }

void TUndoHistory::CopyElementList(int labelNumber, const QString &detail)
{
    TakeSnapshot(Label(labelNumber), detail);
}

void TUndoHistory::TakeSnapshotFor(const QString &action)
{
    TakeSnapshotFor(action, DescribeSelection(Ed));
}

void TUndoHistory::TakeSnapshotFor(const QString &action, const QString &detail)
{
    QString label = action;
    for (const TLabelWord &w : LabelWords)
        if (action == QLatin1String(w.Word)) {
            label = Label(w.Number);
            break;
        }
    TakeSnapshot(label, detail);
}

void TUndoHistory::TakeSnapshot(const QString &action, const QString &detail)
{
    // With no undo levels, no snapshot is taken at all.
    if (UndoLevels <= 0)
        return;
    TScopedEditor scope(Ed);
    TChartState *old = States[size_t(CurrentState)];

    // If there is room, the new state goes after the current one. If full, say UndoLevels 3 and
    // CurrentState 3, the front state is freed and CurrentState drops to 2. The new front's action
    // is then cleared, since nothing precedes it, and CurrentState returns to 3.
    if (CurrentState < UndoLevels) {
        ++CurrentState;
    } else {
        // Full: the oldest state goes and the one after it becomes the start of the history.
        while (CurrentState >= UndoLevels && CurrentState > 0) {
            TChartState *oldest = States.front();
            States.erase(States.begin());
            FreeState(oldest);
            --CurrentState;
            --LastState;
        }
        States.front()->Action.clear();
        ++CurrentState;
    }
    // The redo branch is discarded.
    while (StateCount() > CurrentState) {
        TChartState *state = States.back();
        States.pop_back();
        FreeState(state);
    }
    LastState = CurrentState;
    auto *fresh = new TChartState;
    States.push_back(fresh);

    // Clone the live chart; the copies are joined among themselves as their sources are.
    std::vector<TCopyXRef> savedRefs;
    // The editor's CopyRefs are set aside empty during the cloning and put back afterwards. So
    // only the refs present after these clones are sorted and relinked.
    savedRefs.swap(Ed.CopyRefs);
    std::vector<TChartElement *> clones;
    clones.reserve(Ed.Elements().size());
    for (TChartElement *element : Ed.Elements())
        if (TChartElement *copy = element->Clone())
            clones.push_back(copy);
    SortCopyRefs();
    for (const TCopyXRef &ref : Ed.CopyRefs)
        RelinkCopiedJoins(ref.Source, ref.Copy);
    Ed.CopyRefs.swap(savedRefs);

    // The old state records its own id counter, which MakeLive restores when that state becomes
    // live again.
    old->NextId = Ed.NextId;
    fresh->TakenAt = Clock ? Clock() : NowInDays();
    std::vector<TDBLink *> links;
    for (const TDBLink *link : Ed.DbLinks())
        links.push_back(new TDBLink(*link));

    SetUndo(action, true);
    fresh->Action = action;
    SetRedo(QString(), false);
    fresh->Detail = detail;

    // The live lists stay live and now belong to the new state; the old state keeps the copies.
    old->Elements = std::move(clones);
    old->DbLinks = std::move(links);
    Notify();
}

void TUndoHistory::MakeLive(int index)
{
    TChartState *current = States[size_t(CurrentState)];
    TChartState *target = States[size_t(index)];
    // The order matters. First the live lists go back into the current entry, then the target's
    // lists come into the editor, which leaves the target's entry holding what the current entry
    // held before.
    std::swap(current->Elements, Ed.Chart->Elements);
    std::swap(current->DbLinks, Ed.Chart->DbLinks);
    std::swap(target->Elements, Ed.Chart->Elements);
    std::swap(target->DbLinks, Ed.Chart->DbLinks);
    CurrentState = index;
    Ed.NextId = target->NextId;
    Ed.ViewIndex.Invalidate();
}

bool TUndoHistory::Undo(bool fromUser)
{
    // Nothing is undone when the label is empty (no action, or UndoLevels is 0) or when the
    // history is at its start.
    if (UndoLabel.isEmpty() || CurrentState <= 0)
        return false;
    TScopedEditor scope(Ed);
    Ed.DeselectAll();
    TChartState *current = States[size_t(CurrentState)];
    // The id counter is saved here so that a later redo to this state restores it.
    current->NextId = Ed.NextId;
    const int from = CurrentState;
    MakeLive(CurrentState - 1);
    if (fromUser) {
        SetRedo(current->Action, !current->Action.isEmpty());
    } else {
        // A cancelled paste: the step is dropped and cannot be redone. The live lists of the
        // dropped state went back into its entry, so freeing it frees the pasted chart.
        SetRedo(QString(), false);
        States.erase(States.begin() + from);
        FreeState(current);
        // LastState now equals the live state, so no redo remains.
        LastState = CurrentState;
        // States beyond the dropped one no longer follow from the live chart.
        while (StateCount() > LastState + 1) {
            TChartState *state = States.back();
            States.pop_back();
            FreeState(state);
        }
    }
    const QString &action = States[size_t(CurrentState)]->Action;
    SetUndo(action, !action.isEmpty());
    Ed.InvalidateWindowRect(Ed.DrawingArea());
    Notify();
    return true;
}

bool TUndoHistory::Redo()
{
    // Redo needs a label and a state after the current one; GoToState then makes the move and
    // resets both labels.
    if (RedoLabel.isEmpty() || CurrentState >= LastState)
        return false;
    return GoToState(CurrentState + 1);
}

bool TUndoHistory::GoToState(int index)
{
    // Only states up to LastState can be reached, and a target equal to CurrentState does nothing.
    if (index < 0 || index > LastState || index >= StateCount() || index == CurrentState)
        return false;
    TScopedEditor scope(Ed);
    Ed.DeselectAll();
    States[size_t(CurrentState)]->NextId = Ed.NextId;
    MakeLive(index);
    RestoreLabels();
    Ed.InvalidateWindowRect(Ed.DrawingArea());
    Notify();
    return true;
}

void TUndoHistory::RestoreLabels()
{
    // The undo label is the action that produced the current state. The redo label is the action
    // of the state after it, if there is one.
    const QString &action = States[size_t(CurrentState)]->Action;
    SetUndo(action, !action.isEmpty());
    if (CurrentState < LastState) {
        const QString &next = States[size_t(CurrentState) + 1]->Action;
        SetRedo(next, !next.isEmpty());
    } else {
        SetRedo(QString(), false);
    }
}

void TUndoHistory::ShowEditorUndoState(bool canUndo)
{
    // The label is emptied, while the enabled flag follows the editor's canUndo.
    SetUndo(QString(), canUndo);
    Notify();
}

void TUndoHistory::ClearUndoCache()
{
    TScopedEditor scope(Ed);
    // The first entry takes over the live chart.
    if (CurrentState != 0) {
        // The swap moves entry 0's lists into the current entry, which is then freed along with
        // the rest, and leaves entry 0 holding what the current entry held.
        std::swap(States[0]->Elements, States[size_t(CurrentState)]->Elements);
        std::swap(States[0]->DbLinks, States[size_t(CurrentState)]->DbLinks);
    }
    CurrentState = 0;
    while (StateCount() > 1) {
        TChartState *state = States.back();
        States.pop_back();
        FreeState(state);
    }
    // Entry 0 now records the current id counter and no action, so nothing can be undone past it.
    States[0]->NextId = Ed.NextId;
    States[0]->Action.clear();
    States[0]->Detail.clear();
    LastState = 0;
    SetUndo(QString(), false);
    SetRedo(QString(), false);
    Notify();
}

void TUndoHistory::ChartSaved()
{
    if (SaveClearsHistory)
        ClearUndoCache();
}

bool TUndoHistory::SaveChartWithUndo(const QString &path)
{
    TScopedEditor scope(Ed);
    // If the save fails, the history is left untouched and false is returned.
    if (!SaveChartFile(path))
        return false;
    ChartSaved();
    return true;
}

void TUndoHistory::ApplyUndoLevels()
{
    // A negative UndoLevels counts as 0, and the history is trimmed only when LastState exceeds
    // the limit.
    const int levels = std::max(UndoLevels, 0);
    if (levels >= LastState)
        return;
    TScopedEditor scope(Ed);
    // Redo states after the current one are freed first, starting from the newest.
    while (LastState > CurrentState && LastState >= 1) {
        ClearPriorList(LastState);
        --LastState;
    }
    // Next the oldest states go. With a limit of 2 and states 0 to 4, current at 4, states 0 and 1
    // are freed and CurrentState and LastState both end at 2.
    while (StateCount() > levels + 1) {
        // The live chart is never dropped: at the limit 0 only the current state is kept.
        if (CurrentState == 0)
            break;
        ClearPriorList(0);
        --CurrentState;
        --LastState;
    }
    // The new first state has no state before it, so its action label is cleared.
    States.front()->Action.clear();
    RestoreLabels();
    Notify();
}

QString DescribeElement(const TChartElement *element)
{
    if (!element)
        return QString();
    switch (element->Kind) {
    case ekShape: {
        // Shape kinds fall into four ranges: below 2, 2 and 3, 4 and 5, and 6 upward.
        const int kind = static_cast<const TChartShape *>(element)->ShapeKind;
        if (kind < 2)
            return MiscText[158];
        if (kind < 4)
            return MiscText[159];
        if (kind < 6)
            return MiscText[160];
        return MiscText[161];
    }
    case ekLine:
        return MiscText[162];
    case ekText: {
        QString text = static_cast<const TChartText *>(element)->Text;
        // A text is described by its first line, cut to 50 characters and put in quotes:
        // "Hello\r\nWorld" gives "\"Hello\"".
        const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (cut >= 0)
            text.truncate(cut);
        text.truncate(50);
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    case ekGroup:
        return MiscText[163];
    case ekImage:
        return MiscText[164];
    case ekArc:
        return MiscText[165];
    default:
        return MiscText[166];
    }
}

QString DescribeList(const std::vector<TChartElement *> &elements)
{
    // Two or more elements give a catalogue word followed by their count, such as " (3)". A single
    // element gives its own description, and an empty list gives an empty string.
    if (elements.size() >= 2)
        return MiscText[167] + QStringLiteral(" (") + QString::number(elements.size()) + QLatin1Char(')');
    return elements.empty() ? QString() : DescribeElement(elements.front());
}

QString DescribeSelection(const TChartEditor &editor)
{
    std::vector<TChartElement *> selected;
    // Null outlines, outlines without an element, and followers are left out of the description.
    for (const TOutline *outline : editor.SelectionList)
        if (outline && outline->Element && !outline->Follower)
            selected.push_back(outline->Element);
    return DescribeList(selected);
}
