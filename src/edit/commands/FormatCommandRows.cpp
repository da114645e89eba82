// The Format commands as rows of the command table: each row's body asks the window's format
// port for the dialog's answer, takes the undo snapshot only when something is selected (with
// nothing selected the defaults change instead), applies the format and remembers it for
// Repeat format. The font, text alignment and word wrap act on the in-place editor while it
// is open.
#include "chart/ChartEditor.h"
#include "edit/EditHost.h"
#include "edit/commands/EditCommands.h"
#include "edit/commands/FormatCommands.h"
#include "messages/MessageCatalogue.h"

namespace {

// The snapshot comes before a change of the selection; changing the defaults takes none.
bool BeginChange(const TCommandContext &c)
{
    // FormatChangesChart is true exactly when something is selected, so the undo history is only
    // touched for a change to the chart; its answer is also what the body reports as the chart
    // having changed.
    const bool chart = FormatChangesChart(c.Editor());
    if (chart)
        c.Snapshot();
    return chart;
}

// The window shows the kind just remembered; answers whether the chart changed.
bool Remember(TFormatPort &port, bool chartChanged)
{
    // The Apply functions have already stored the kind in LastFormat, so the window is told the
    // kind Repeat format would now apply; the flag passes through unchanged so a body can return
    // it.
    port.EnableLastFormat(port.LastFormat().Kind);
    return chartChanged;
}

// While the in-place editor is open the dialog starts from that editor's font and its answer goes
// back there, with no snapshot and no chart change reported.
bool FontBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    if (c.Editing) {
        if (const auto font = port->ChooseFont(port->EditorFont()))
            port->SetEditorFont(*font);
        return false;
    }
    TChartEditor &ed = c.Editor();
    const TCommonFormat common = CommonFormat(ed);
    const TFontSpec shown = FontToShow(ed, common);
    // A cancelled dialog gives no value and the body returns before BeginChange, so cancelling
    // leaves no undo entry.
    const auto font = port->ChooseFont(shown);
    if (!font)
        return false;
    const bool chart = BeginChange(c);
    // FontPartsLeftMixed compares the answer with the font shown, so parts that were mixed across
    // the selection and left as shown stay as each text had them.
    ApplyFont(ed, port->LastFormat(), *font, FontPartsLeftMixed(common, shown, *font));
    return Remember(*port, chart);
}

template <int Tag> bool TextAlignBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    // Tags 1, 2 and 3 map to codes 0, 2 and 1 (left, centre, right); Tag 3, for instance, gives
    // code 1.
    const uint8_t code = AlignmentForTag(Tag);
    if (c.Editing) {
        port->SetEditorAlignment(code);
        return false;
    }
    const bool chart = BeginChange(c);
    ApplyTextAlignment(c.Editor(), port->LastFormat(), code);
    return Remember(*port, chart);
}

bool WordWrapBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    if (c.Editing) {
        // In the in-place editor the word wrap simply flips.
        port->SetEditorWordWrap(!port->EditorWordWrap());
        return false;
    }
    TChartEditor &ed = c.Editor();
    // The new value is worked out before the snapshot: wrap turns on unless every selected element
    // already wraps, and with nothing selected the default flips.
    const bool on = WordWrapToggleValue(ed, CommonFormat(ed));
    const bool chart = BeginChange(c);
    ApplyWordWrap(ed, port->LastFormat(), on);
    return Remember(*port, chart);
}

bool TextRotationBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    TChartEditor &ed = c.Editor();
    // The title depends only on whether anything is selected; this body has no in-place editor
    // branch, and the row's NotEditing rule keeps it from running while the editor is open.
    const QString title = MiscText[ed.SelectionList.empty() ? 100 : 101];
    const auto rotation = port->ChooseRotation(title, RotationToShow(ed, CommonFormat(ed)));
    if (!rotation)
        return false;
    const bool chart = BeginChange(c);
    ApplyTextRotation(ed, port->LastFormat(), *rotation);
    return Remember(*port, chart);
}

bool LineStyleBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    TChartEditor &ed = c.Editor();
    const bool any = !ed.SelectionList.empty();
    TCommonPen pen;
    // With a selection the dialog starts from the selection's common pen, whose parts are absent
    // when mixed; with none it starts from the default line.
    if (any) {
        pen = CommonPen(CommonFormat(ed));
    } else {
        pen.Style = ed.DefaultLine.Style;
        pen.Width = ed.DefaultLine.Width;
        pen.Colour = ed.DefaultLine.Colour;
    }
    const auto choice = port->ChooseLineStyle(MiscText[any ? 103 : 102], pen);
    // Left mixed throughout, the dialog changes nothing.
    if (!choice || (!choice->Style && !choice->Width && !choice->Colour))
        return false;
    const bool chart = BeginChange(c);
    ApplyLineStyle(ed, port->LastFormat(), *choice);
    return Remember(*port, chart);
}

// Patterns need no dialog: the snapshot and the change follow at once, with the code from
// PatternCodeForTag.
template <int Tag> bool PatternBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    const bool chart = BeginChange(c);
    ApplyFillPattern(c.Editor(), port->LastFormat(), PatternCodeForTag(Tag));
    return Remember(*port, chart);
}

bool RepeatFormatBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    // Returns before any snapshot unless a remembered format applies; RepeatFormatApplies also
    // needs a selection, so the snapshot below is only taken for a change to the chart.
    if (!port || !RepeatFormatApplies(c.Editor(), port->LastFormat()))
        return false;
    c.Snapshot();
    return RepeatFormat(c.Editor(), port->LastFormat());
}

// The colour palette: a left click's line colour goes to the in-place editor's text while it
// is open; a right click's fill colour to the selection or the defaults.
bool LineColourBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    // In the in-place editor the colour becomes the editor font's colour, and since
    // ApplyLineColour is not called the remembered format is written here, then passed to the
    // window with no chart change reported.
    if (c.Editing) {
        TFontSpec font = port->EditorFont();
        font.Colour = c.Colour;
        port->SetEditorFont(font);
        port->LastFormat().Kind = fkLineColour;
        port->LastFormat().LineColour = c.Colour;
        Remember(*port, false);
        return false;
    }
    const bool chart = BeginChange(c);
    ApplyLineColour(c.Editor(), port->LastFormat(), c.Colour);
    return Remember(*port, chart);
}

// There is no in-place editor branch: even while the editor is open the fill colour goes to the
// selection or, with nothing selected, to the defaults.
bool FillColourBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    const bool chart = BeginChange(c);
    ApplyFillColour(c.Editor(), port->LastFormat(), c.Colour);
    return Remember(*port, chart);
}

bool GetStylesBody(TCommandContext &c)
{
    TFormatPort *port = c.Host.FormatPort();
    if (!port)
        return false;
    TChartEditor &ed = c.Editor();
    const TCommonFormat f = CommonFormat(ed);
    // The dialog is offered only the styles the selection holds uniformly, and TakeDefaultStyles
    // checks that again, so a box ticked for a mixed value is ignored.
    if (const auto checked = port->ChooseStyles(GetStylesEnabled(f)))
        TakeDefaultStyles(ed, f, *checked);
    return false; // the defaults changed, not the chart
}

// ---- enabling rules ----
bool NotEditing(const TCommandState &s) { return !s.Editing; }
// Needs a selection and a remembered kind; RepeatFormatBody then narrows the kinds further through
// RepeatFormatApplies.
bool CanRepeat(const TCommandState &s) { return !s.Editing && s.Any && s.LastFormatKind != fkNone; }
bool CanGetStyles(const TCommandState &s) { return !s.Editing && s.TopLevel > 0; }

// ---- what the checkable items show ----
template <int Tag> bool AlignChecked(const TCommandState &s) { return s.TextAlignment == AlignmentForTag(Tag); }
// Only a uniform "on" shows the check; off, mixed (-1) and not reported all show it clear.
bool WrapChecked(const TCommandState &s) { return s.WordWrap == 1; }
template <int Tag> bool PatternChecked(const TCommandState &s) { return s.FillStyle == PatternCodeForTag(Tag); }

constexpr const char *Format = "Format1";
constexpr unsigned Own = cfOwnSnapshot;
// The rows using this have no enabling rule, so RunEditCommand always runs them and each body
// handles the in-place editor case itself.
constexpr unsigned OwnInEditor = cfOwnSnapshot | cfRunWhileEditing;
constexpr TEditorAction NoAction = TEditorAction::None;

// Each checkable row passes the same Tag to its body and to its Checked function, so the mark
// follows the code the body applies. The item names differ from the Edit table's alignment rows
// ("Left2 Left3"), so FindEditCommand cannot confuse them. Get styles has no undo label, so no
// snapshot is taken for it.
const TEditCommand FormatRows[] = {
    {"Font1 Font2", Format, "&Font...", "", FontUndoLabel, nullptr, FontBody, OwnInEditor},
    {"Left1 Left4", Format, "&Left", "", TextAlignUndoLabel, nullptr, TextAlignBody<1>, OwnInEditor, NoAction,
     AlignChecked<1>},
    {"Centre1 Centre4", Format, "&Centre", "", TextAlignUndoLabel, nullptr, TextAlignBody<2>, OwnInEditor, NoAction,
     AlignChecked<2>},
    {"Right1 Right4", Format, "&Right", "", TextAlignUndoLabel, nullptr, TextAlignBody<3>, OwnInEditor, NoAction,
     AlignChecked<3>},
    {"Wordwrap1 Wordwrap2", Format, "&Word wrap", "", WrapUndoLabel, nullptr, WordWrapBody, OwnInEditor, NoAction,
     WrapChecked},
    {"Textrotation1 Textrotation2", Format, "&Text rotation...", "", RotateUndoLabel, NotEditing, TextRotationBody, Own},
    {"Linestyle1 Linestyle2", Format, "&Line style...", "", StyleUndoLabel, NotEditing, LineStyleBody, Own},
    {"PatBDiag PatBDiag2", Format, "&Backward diagonal", "", PatternUndoLabel, NotEditing, PatternBody<1>, Own,
     NoAction, PatternChecked<1>},
    {"PatCross PatCross2", Format, "&Cross", "", PatternUndoLabel, NotEditing, PatternBody<2>, Own, NoAction,
     PatternChecked<2>},
    {"PatDCross PatDCross2", Format, "&Diagonal cross", "", PatternUndoLabel, NotEditing, PatternBody<3>, Own,
     NoAction, PatternChecked<3>},
    {"PatFDiag PatFDiag2", Format, "&Forward diagonal", "", PatternUndoLabel, NotEditing, PatternBody<4>, Own,
     NoAction, PatternChecked<4>},
    {"PatHor PatHor2", Format, "&Horizontal", "", PatternUndoLabel, NotEditing, PatternBody<5>, Own, NoAction,
     PatternChecked<5>},
    {"PatVert PatVert2", Format, "&Vertical", "", PatternUndoLabel, NotEditing, PatternBody<6>, Own, NoAction,
     PatternChecked<6>},
    {"PatClear PatClear2", Format, "C&lear", "", PatternUndoLabel, NotEditing, PatternBody<7>, Own, NoAction,
     PatternChecked<7>},
    {"PatSolid PatSolid2", Format, "&Solid", "", PatternUndoLabel, NotEditing, PatternBody<8>, Own, NoAction,
     PatternChecked<8>},
    {"Repeatformat1 Repeatformat2", Format, "&Repeat format", "F4", RepeatUndoLabel, CanRepeat, RepeatFormatBody, Own},
    {"Getstyles1", Format, "&Get styles...", "", nullptr, CanGetStyles, GetStylesBody},
};

// The palette's rows: no menu item names them; the palette runs them with its colour.
const TEditCommand PaletteRows[] = {
    {"PaletteLineColour", Format, "Line colour", "", LineColourUndoLabel, nullptr, LineColourBody, OwnInEditor},
    {"PaletteFillColour", Format, "Fill colour", "", FillColourUndoLabel, nullptr, FillColourBody, OwnInEditor},
};

} // namespace

TCommandTable FormatCommandTable()
{
    // Only FormatRows is handed out; PaletteRows belong to no table and are reached only through
    // RunPaletteColour.
    return FormatRows;
}

bool RunPaletteColour(TCommandContext &context, bool fill, TColour colour)
{
    // Colour is stored before the run because the palette bodies read it from the context; going
    // through RunEditCommand gives the palette the same snapshot, MarkModified and state refresh
    // as a menu item.
    context.Colour = colour;
    return RunEditCommand(PaletteRows[fill ? 1 : 0], context);
}

void RememberPaletteKind(TFormatPort &port, bool fill)
{
    // Only the kind is set; the colour stored with it is left as it was.
    port.LastFormat().Kind = fill ? fkFillColour : fkLineColour;
    port.EnableLastFormat(port.LastFormat().Kind);
}
