#pragma once
// The editing commands as data. Each row names its menu items, keys, body, undo label and
// enabling rule; one runner does what every command shares (the undo snapshot with the row's
// label, the change, MarkModified, UpdateCommandStates). The window wires its items to the
// rows by name in one loop and knows nothing of the bodies.
//
// A file of commands keeps its own table and hands it out as a TCommandTable; CommandTables()
// lists every table the window walks. Adding a command is adding a row; adding a file of
// commands is adding its table to CommandTables().
#include <QString>
#include <span>
#include <vector>

class QMimeData;
class TChartEditor;
class TChartElement;
class TEditHost;
class TFormatPort;
struct TDBLink;

// What the window lends the clipboard commands.
class TClipboardPort
{
public:
    virtual ~TClipboardPort() = default;
    // Puts `data` on the clipboard, taking it in every case. Answers false, leaving the
    // clipboard as it was, when it could not.
    virtual bool Put(QMimeData *data) = 0;
    // What the clipboard holds now, or none.
    virtual const QMimeData *Contents() const = 0;
};

// What the enabling rules look at.
struct TCommandState
{
    bool Editing = false;      // the in-place text editor is open
    bool Any = false;          // something is selected
    int TopLevel = 0;          // selected top-level elements
    int Arcs = 0;              // selected top-level curved lines
    bool HasGroup = false;     // a selected top-level group
    bool HasJoins = false;     // a selected element with a join
    bool HasElements = false;  // the chart holds any element
    bool ClipboardHasChart = false, ClipboardHasText = false, ClipboardHasImage = false;
    // What the checkable Format items show: the in-place editor's settings while it is open,
    // else the selection's common values, else the defaults; -1 when mixed or not reported.
    int TextAlignment = -1;     // element code: 0 left, 1 right, 2 centre
    int WordWrap = -1;          // 0 off, 1 on
    int FillStyle = -1;         // brush style code
    int LastFormatKind = 0;     // what Repeat format would apply (TFormatKind)
};

// The private clipboard type of chart data.
extern const char *const ChartMimeType; // "application/x-orrimberv2"

// `port`, when there is one, adds the remembered format and the in-place editor's settings.
TCommandState CommandStateOf(TChartEditor &editor, bool editing, const QMimeData *clipboard,
                             TFormatPort *port = nullptr);

struct TEditCommand;

// What a body works with.
struct TCommandContext
{
    TEditHost &Host;
    TClipboardPort *Clipboard = nullptr;
    bool Editing = false;
    const TEditCommand *Row = nullptr; // set by the runner
    // Set by a paste whose elements now wait to be placed with the mouse.
    bool PasteStarted = false;
    // The colour a colour-palette command applies.
    int32_t Colour = 0;

    TChartEditor &Editor() const;
    // Takes the row's undo snapshot (for bodies that decide themselves whether to take it).
    void Snapshot() const;
};

// What the in-place text editor does in place of the command while it is open.
enum class TEditorAction : uint8_t { None, Cut, Copy, Paste, Delete, SelectAll };

enum TCommandFlags : unsigned {
    cfNone = 0,
    cfOwnSnapshot = 1, // the body takes the snapshot itself (TCommandContext::Snapshot), or none
    cfRunWhileEditing = 2, // the body runs with the in-place editor open (context.Editing set)
};

struct TEditCommand
{
    // Item names separated by spaces: the menu item first, then pop-up items and buttons.
    const char *Items;
    // The menu (object name) and caption the first item is made with when the window lacks it.
    const char *Menu;
    const char *Caption;
    // Key sequences in portable text, separated by "; " ("Ctrl+X; Shift+Del"), or empty.
    const char *Keys;
    // The undo label (the English operation word), or none for a command that changes nothing.
    const char *UndoLabel;
    bool (*Enabled)(const TCommandState &state);
    // The change; answers whether the chart changed (the runner then marks it modified).
    bool (*Run)(TCommandContext &context);
    unsigned Flags = cfNone;
    TEditorAction InEditor = TEditorAction::None;
    // For an item shown with a check mark or radio dot: whether it is checked; none for a
    // plain item.
    bool (*Checked)(const TCommandState &state) = nullptr;
};

using TCommandTable = std::span<const TEditCommand>;

// The tables of this file: the clipboard, selection, grouping, stacking and alignment commands.
TCommandTable EditCommandTable();
// The Format commands (FormatCommandRows.cpp).
TCommandTable FormatCommandTable();
// Every table the window wires.
std::vector<TCommandTable> CommandTables();
// The row whose items include `item`, or none.
const TEditCommand *FindEditCommand(const QString &item);

// Runs a row: checks its rule, takes the snapshot, runs the body, marks the chart modified
// when it changed and updates the commands. Answers whether the chart changed.
bool RunEditCommand(const TEditCommand &row, TCommandContext &context);
// The same by item name; answers false for an unknown item.
bool RunEditCommand(const QString &item, TCommandContext &context);

// ---- the bodies (also used directly by tests and benchmarks) ----
bool DeleteSelection(TCommandContext &context);
bool SelectAllElements(TCommandContext &context);
bool GroupSelection(TCommandContext &context);
bool UngroupSelection(TCommandContext &context);
bool UnjoinSelection(TCommandContext &context);
bool SendToBack(TCommandContext &context);
bool BringToFront(TCommandContext &context);
bool SendBackward(TCommandContext &context);
bool BringForward(TCommandContext &context);
bool AlignLeft(TCommandContext &context);
bool AlignCentre(TCommandContext &context);
bool AlignRight(TCommandContext &context);
bool AlignTop(TCommandContext &context);
bool AlignMiddle(TCommandContext &context);
bool AlignBottom(TCommandContext &context);
bool SpaceHorizontally(TCommandContext &context);
bool SpaceVertically(TCommandContext &context);
bool CentreArcs(TCommandContext &context);
bool CopySelection(TCommandContext &context);
bool CutSelection(TCommandContext &context);
bool PasteClipboard(TCommandContext &context);

// ---- clipboard pieces ----
// The clipboard content of the selection: chart data, PNG, SVG and EMF pictures (SelectionPicture.h)
// and, for a single text, its plain text. Answers none when the chart data could not be
// written.
QMimeData *SelectionMimeData(TChartEditor &editor);
inline constexpr qsizetype MaxPastedText = 64 * 1024;              // characters
// A pasted or imported picture is judged before it is decoded: by its encoded size and by the
// pixels its header claims. 40 Mi pixels take 160 MiB once decoded (4 bytes each): a photo of a
// 40-megapixel camera comes in, a 200 MB picture does not.
inline constexpr int64_t MaxPastedImageArea = 40LL * 1024 * 1024;  // pixels
inline constexpr qsizetype MaxPastedImageBytes = 256LL * 1024 * 1024;
// Reads what a paste would add from clipboard content, in paste order; empty when nothing can
// be pasted. `refusedImage` is set when a picture was too large; `links` gets the database
// links of pasted chart data, which MergePastedLinks then maps into the chart's.
std::vector<TChartElement *> GatherPaste(TChartEditor &editor, const QMimeData &data, bool &refusedImage,
                                         std::vector<TDBLink> &links);
void MergePastedLinks(TChartEditor &editor, std::vector<TChartElement *> &pasted, const std::vector<TDBLink> &links);
// Adds gathered elements to the chart hidden and selected, centred in the drawing area, with
// their outlines drawn, as a pending paste.
void BeginPasting(TEditHost &host, std::vector<TChartElement *> &pasted);
