/*
 * Builds a TCommandState from the selection, the chart and the clipboard, holds the table of
 * clipboard, selection, grouping, stacking and alignment rows, and runs rows by item name.
 * FindEditCommand walks the tables from CommandTables in order and returns the first row whose
 * space-separated Items contain the name. RunEditCommand checks the row's rule against a freshly
 * built state, stores the row in the context, takes the undo snapshot unless the row takes its
 * own, runs the body and marks the chart modified when the body reports a change.
 * UpdateCommandStates follows every run that passes the rule, whether or not anything changed.
 */
#include "edit/commands/EditCommands.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/Outline.h"
#include "edit/EditHost.h"
#include "edit/commands/FormatCommands.h"
#include "edit/commands/ImageImport.h"
#include "edit/commands/ScaleCommands.h"

#include <QMimeData>
#include <array>

// CommandStateOf checks for this format name to tell chart data on the clipboard apart from text
// and pictures.
const char *const ChartMimeType = "application/x-orrimberv2";

// The editor is reached through the host on every call; the context keeps no reference of its own.
TChartEditor &TCommandContext::Editor() const
{
    return Host.ChartEditor();
}

// Does nothing until the runner has set Row, and nothing for a row without an undo label, so a
// body called directly with Row unset takes no snapshot.
void TCommandContext::Snapshot() const
{
    if (Row && Row->UndoLabel)
        Editor().TakeUndoSnapshot(QString::fromLatin1(Row->UndoLabel));
}

// Every flag and count starts at its default and is only raised by what the selection and
// clipboard hold, so an empty selection with no clipboard gives a state in which only Editing and
// HasElements can be true.
TCommandState CommandStateOf(TChartEditor &editor, bool editing, const QMimeData *clipboard, TFormatPort *port)
{
    TCommandState s;
    s.Editing = editing;
    // Any counts outlines even when they carry no element, which the loop below skips.
    s.Any = !editor.SelectionList.empty();
    s.HasElements = !editor.Elements().empty();
    for (const TOutline *o : editor.SelectionList) {
        const TChartElement *e = o->Element;
        if (!e)
            continue;
        // Only elements with no Group count as top-level, and groups and arcs are counted among
        // those alone: a selection holding a group and two of its members gives TopLevel 1 and
        // HasGroup true.
        if (!e->Group) {
            ++s.TopLevel;
            s.HasGroup = s.HasGroup || e->Kind == ekGroup;
            s.Arcs += e->Kind == ekArc;
        }
        // Joins are looked at on every selected element, group members included; a line also
        // counts when either end is attached to a box, and the static_cast relies on ekLine
        // elements being TChart1D.
        if (!e->Joins.empty())
            s.HasJoins = true;
        else if (e->Kind == ekLine) {
            auto *line = static_cast<const TChart1D *>(e);
            s.HasJoins = s.HasJoins || line->StartBox || line->EndBox;
        }
    }
    if (clipboard) {
        s.ClipboardHasChart = clipboard->hasFormat(QLatin1String(ChartMimeType));
        s.ClipboardHasText = clipboard->hasText();
        s.ClipboardHasImage = clipboard->hasImage();
        // Any format whose name starts with "image/" also counts as a picture, so Paste is enabled
        // for picture types that hasImage does not report.
        for (const QString &format : clipboard->formats())
            s.ClipboardHasImage = s.ClipboardHasImage || format.startsWith(QLatin1String("image/"));
    }
    // Runs last because AddFormatState reads s.Editing to prefer the in-place editor's alignment
    // and wrap over the selection's.
    AddFormatState(s, editor, port);
    return s;
}

namespace {

// ---- enabling rules ----
bool SelectedOrEditing(const TCommandState &s) { return s.Editing || s.Any; }
bool CanPaste(const TCommandState &s)
{
    // While the in-place editor is open only text can be pasted; otherwise chart data, text or a
    // picture each enable Paste.
    return s.Editing ? s.ClipboardHasText : s.ClipboardHasChart || s.ClipboardHasText || s.ClipboardHasImage;
}
bool CanSelectAll(const TCommandState &s) { return s.Editing || s.HasElements; }
// Grouping and aligning need at least two top-level elements, stacking needs one; all are off
// while the in-place editor is open.
bool CanGroup(const TCommandState &s) { return !s.Editing && s.TopLevel > 1; }
bool CanUngroup(const TCommandState &s) { return !s.Editing && s.HasGroup; }
bool CanUnjoin(const TCommandState &s) { return !s.Editing && s.HasJoins; }
bool CanStack(const TCommandState &s) { return !s.Editing && s.TopLevel > 0; }
bool CanAlign(const TCommandState &s) { return !s.Editing && s.TopLevel > 1; }
// Spacing needs at least three top-level elements and Centre arcs at least two selected top-level
// arcs.
bool CanSpace(const TCommandState &s) { return !s.Editing && s.TopLevel > 2; }
bool CanCentreArcs(const TCommandState &s) { return !s.Editing && s.Arcs > 1; }

// Object names of the menus a row's first item is created under when the window lacks it.
constexpr const char *Edit = "Edit1";
constexpr const char *Align = "Align1";

// Cut and Paste take their own snapshot; Copy and Select all have no undo label, so the runner
// takes none for them. Rows from Group on leave Flags, InEditor and Checked at their defaults, so
// they do not run in the in-place editor and show no check mark.
const TEditCommand EditRows[] = {
    {"Cut1 Cut2 CutBtn", Edit, "Cu&t", "Ctrl+X; Shift+Del", "delete", SelectedOrEditing, CutSelection, cfOwnSnapshot,
     TEditorAction::Cut},
    {"Copy1 Copy2 CopyBtn", Edit, "&Copy", "Ctrl+C; Ctrl+Ins", nullptr, SelectedOrEditing, CopySelection, cfNone,
     TEditorAction::Copy},
    {"Paste1 Paste2 PasteBtn", Edit, "&Paste", "Ctrl+V; Shift+Ins", "paste", CanPaste, PasteClipboard, cfOwnSnapshot,
     TEditorAction::Paste},
    {"Delete1 Delete2 DelBtn", Edit, "&Delete", "Del", "delete", SelectedOrEditing, DeleteSelection, cfNone,
     TEditorAction::Delete},
    {"Selectall1 Selectall2 SelAllBtn", Edit, "Select &all", "Ctrl+A", nullptr, CanSelectAll, SelectAllElements, cfNone,
     TEditorAction::SelectAll},
    {"Group1 Group2 GroupBtn", Align, "&Group", "Ctrl+G", "group", CanGroup, GroupSelection},
    {"Ungroup1 Ungroup2 UngroupBtn", Align, "&Ungroup", "Ctrl+U", "ungroup", CanUngroup, UngroupSelection},
    {"Unjoin1 Unjoin2 UnjoinBtn", Align, "Un&join", "Ctrl+J", "unjoin", CanUnjoin, UnjoinSelection},
    {"Sendtoback1 Sendtoback2", Align, "Send to &back", "Ctrl+B", "align", CanStack, SendToBack},
    {"Bringtofront1 Bringtofront2", Align, "Bring to &front", "Ctrl+F", "align", CanStack, BringToFront},
    {"Sendbackward1 Sendbackward2", Align, "Send bac&kward", "", "align", CanStack, SendBackward},
    {"Bringforward1 Bringforward2", Align, "Bring for&ward", "", "align", CanStack, BringForward},
    {"Left2 Left3", Align, "Align &left", "", "align", CanAlign, AlignLeft},
    {"Centre2 Centre3", Align, "Align &centre", "", "align", CanAlign, AlignCentre},
    {"Right2 Right3", Align, "Align &right", "", "align", CanAlign, AlignRight},
    {"Top1 Top2", Align, "Align &top", "", "align", CanAlign, AlignTop},
    {"Middle1 Middle2", Align, "Align &middle", "", "align", CanAlign, AlignMiddle},
    {"Bottom1 Bottom2", Align, "Align b&ottom", "", "align", CanAlign, AlignBottom},
    {"Spacehorizontal1 Spacehorizontal2", Align, "Space &horizontally", "", "align", CanSpace, SpaceHorizontally},
    {"Spacevertical1 Spacevertical2", Align, "Space &vertically", "", "align", CanSpace, SpaceVertically},
    {"Centrearcs1 Centrearcs2", Align, "Centre &arcs", "", "align", CanCentreArcs, CentreArcs},
};

bool HasItem(const TEditCommand &row, const QString &item)
{
    // Items is split on single spaces with empty pieces skipped and each piece compared exactly:
    // "Cut1 Cut2 CutBtn" matches "Cut2" but not "Cut" or "cut2".
    const QString items = QString::fromLatin1(row.Items);
    for (QStringView name : QStringView(items).split(u' ', Qt::SkipEmptyParts))
        if (name == item)
            return true;
    return false;
}

} // namespace

TCommandTable EditCommandTable()
{
    // The span covers the static array, so it stays valid for the whole run.
    return EditRows;
}

// The order here decides which row FindEditCommand returns when two tables name the same item.
std::vector<TCommandTable> CommandTables()
{
    // Each file of commands adds its table here.
    return {EditCommandTable(), FormatCommandTable(), ScaleCommandTable(), ImageCommandTable()};
}

// A linear search over every row of every table on each call; answers nullptr when no row names
// the item.
const TEditCommand *FindEditCommand(const QString &item)
{
    for (TCommandTable table : CommandTables())
        for (const TEditCommand &row : table)
            if (HasItem(row, item))
                return &row;
    return nullptr;
}

bool RunEditCommand(const TEditCommand &row, TCommandContext &context)
{
    TChartEditor &ed = context.Editor();
    const QMimeData *clip = context.Clipboard ? context.Clipboard->Contents() : nullptr;
    // A row with no rule always runs; when the rule refuses, nothing else happens and the command
    // states are not updated.
    if (row.Enabled && !row.Enabled(CommandStateOf(ed, context.Editing, clip, context.Host.FormatPort())))
        return false;
    // Row has to be set before Snapshot, which reads the label from it; cfOwnSnapshot bodies call
    // context.Snapshot themselves, or not at all.
    context.Row = &row;
    if (row.UndoLabel && !(row.Flags & cfOwnSnapshot))
        context.Snapshot();
    const bool changed = row.Run(context);
    // Only a reported change marks the chart modified, but the command states are refreshed after
    // every run, since a body can change the selection or clipboard without changing the chart.
    if (changed)
        ed.MarkModified();
    ed.UpdateCommandStates();
    return changed;
}

bool RunEditCommand(const QString &item, TCommandContext &context)
{
    const TEditCommand *row = FindEditCommand(item);
    // Answers false alike for an unknown item, a refused rule and a body that changed nothing.
    return row && RunEditCommand(*row, context);
}
