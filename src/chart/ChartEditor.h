#pragma once
// What the chart elements need from the editor: the drawing context, the six handle controls,
// the selection and follower lists with their counts, the chart's element and link lists, the
// copy-reference list and a few window services. The main window derives from this class and
// overrides the window services; tests use it as it is.
#include "chart/ChartFileSettings.h"
#include "chart/DrawContext.h"
#include "chart/ViewIndex.h"

#include <QImage>
#include <QRect>
#include <vector>

class TChartElement;
class TChartState;
class TLinkedTextSource;
class TOutline;
struct TDBLink;

struct TCopyXRef
{
    TChartElement *Source = nullptr;
    TChartElement *Copy = nullptr;
};

// Handle tags.
enum THandleTag : int { htNone = 0, htTL = 1, htTR = 2, htBL = 3, htBR = 4, htLnS = 5, htLnE = 6 };

// One selection handle: a small control over the drawing area, positioned in window pixels.
struct THandleControl
{
    int Tag = htNone;
    int Left = 0, Top = 0, Width = 7, Height = 7;
    bool Visible = false;
    bool Round = false; // a line end joined to a box shows a circle

    QRect Geometry() const { return QRect(Left, Top, Width, Height); }
};

class TChartEditor
{
public:
    TChartEditor();
    virtual ~TChartEditor();
    TChartEditor(const TChartEditor &) = delete;
    TChartEditor &operator=(const TChartEditor &) = delete;

    // ---- drawing ----
    TDrawContext Draw;
    // Finds the elements near the visible part of the chart when the view is painted.
    TViewIndex ViewIndex;

    // ---- the chart ----
    TChartState *Chart = nullptr;   // the state shown; its Elements and DbLinks are live
    int32_t NextId = 1;             // chart-wide Id counter
    int32_t NextElementId() { return NextId++; }
    // Appends a new top-level element, fixing its Id and the counter.
    void AddElement(TChartElement *element);
    std::vector<TChartElement *> &Elements();
    std::vector<TDBLink *> &DbLinks();
    // Empties the chart: selection, elements and links; the Id counter starts again at 1.
    virtual void ClearChart();
    // Takes freshly read elements and links as the chart: renumbers the elements depth-first
    // in list order (a group before its children) so that Ids are dense, appends them, and
    // takes the links with their update flag set.
    void AdoptChart(std::vector<TChartElement *> &elements, const std::vector<TDBLink> &links);

    // ---- selection ----
    std::vector<TOutline *> SelectionList;
    std::vector<TOutline *> FollowerList;
    int SelectedElements = 0; // selected top-level elements that are not groups
    int SelectedGroups = 0;   // selected top-level groups
    // The dash style code used for rubber-band outlines (dot while dragging).
    uint8_t OutlineStyle = psSolidCode;
    // Set while an undo snapshot is discarded: destructors then leave counts and link use
    // counts alone.
    bool DiscardingSnapshot = false;
    // Set while the whole selection is dropped: deselected elements then leave the lists
    // alone, which are emptied at the end.
    bool DroppingSelection = false;
    // Set while a pasted selection waits to be placed.
    bool PastePending = false;

    // ---- handles ----
    THandleControl Handles[7]; // index = tag; 0 unused
    THandleControl &Handle(int tag) { return Handles[tag]; }
    int HandleWidth() const { return Handles[htTL].Width; }
    void SetHandleSize(int size);
    void HideHandles();
    bool HandleInView(const THandleControl &handle) const;
    // Centres a handle on a chart point (a circle when `round`); shown only when in view.
    void PlaceHandleOn(int tag, int32_t x, int32_t y, bool round);

    // ---- defaults for new texts ----
    TFontSpec DefaultTextFont{QStringLiteral("Arial"), -11, 8, clBlack, 0, 0, 0}; // 8 points
    uint8_t DefaultTextAlignment = 0; // 0 left, 1 right, 2 centre
    bool DefaultWordWrap = true;
    int16_t DefaultTextRotation = 0;
    // ---- defaults for new lines and shapes ----
    TPenSpec DefaultLine = [] { TPenSpec p; p.Width = 1; return p; }(); // solid, 1, black
    uint8_t DefaultFillStyle = bsSolidCode; // a brush style code, not the pattern menu's tag
    TColour DefaultFillColour = clWhite;
    // Regenerates linked texts; set by the data text formats, none without a database.
    TLinkedTextSource *LinkedTextSource = nullptr;

    // Deselects every element, zeroes the selection counts and hides the handles.
    virtual void DeselectAll();

    // ---- copies ----
    std::vector<TCopyXRef> CopyRefs;
    void AddCopyXRef(TChartElement *source, TChartElement *copy) { CopyRefs.push_back({source, copy}); }

    // ---- screen resolution of this computer (pixels per inch of the drawing area) ----
    int ScreenDpiX = 96;
    int ScreenDpiY = 96;

    // ---- busy state of long operations (the main window shows progress and an abort
    // button; without a window nothing is shown and nothing aborts) ----
    virtual void BeginBusy(int64_t maximum, const QString &caption, bool abortable) {}
    // Advances the progress by one; answers false when the user asked to abort.
    virtual bool StepBusy() { return true; }
    virtual void SetBusyMaximum(int64_t maximum) {}
    virtual void EndBusy() {}

    // ---- what a chart file carries besides its elements (page settings, preferences and the
    // selected pages) until their own owners hold them ----
    TChartFileSettings ChartSettings;

    // ---- window services (the main window overrides these) ----
    // Shows the chart's first element (or first selected one) in the middle of the view.
    virtual void CentreOnElement(bool selectedOnly) {}
    // Regenerates the texts linked to family databases; answers whether it ran.
    virtual bool AutoUpdateLinkedTexts() { return false; }
    // The drawing area's rectangle in window coordinates.
    virtual QRect DrawingArea() const { return DrawingAreaRect; }
    // The window's client height less the status bar and a bottom-docked tool bar.
    virtual int UsableClientBottom() const { return ClientBottom; }
    // Asks for a repaint of a rectangle in window coordinates; the whole drawing area is
    // then marked for repainting.
    virtual void InvalidateWindowRect(const QRect &rect);
    // The canvas of the drawing area's window, where rubber-band outlines are drawn with an
    // inverting pen. The caller ends the painter before the next call.
    virtual QPaintDevice *WindowSurface() { return WindowImage.isNull() ? nullptr : &WindowImage; }

    // Main-window services used when in-place text editing ends.
    virtual void TakeUndoSnapshot(const QString &action) {}
    // The same with the step's detail given, where it is not the selection (an imported file).
    virtual void TakeUndoSnapshotOf(const QString &action, const QString &detail) { TakeUndoSnapshot(action); }
    // Steps back over the last undo snapshot for good (a cancelled paste): the chart from
    // before it comes back and cannot be redone. Answers false when there was none.
    virtual bool DropLastUndoStep() { return false; }
    virtual void MarkModified() {}
    virtual void UpdateCommandStates() {}
    // An element is about to be destroyed: forget every reference the window keeps to it
    // (the element under the cursor, a join candidate).
    virtual void ForgetElement(TChartElement *element) {}
    // The in-place editor closed: restore the undo labels, update the commands and focus the
    // main window; unless cancelled, also forget the element under the cursor.
    virtual void TextEditClosed(bool cancelled) {}

    // Defaults for tests and for code that runs without a window.
    QRect DrawingAreaRect = QRect(0, 0, 800, 600);
    int ClientBottom = 600;
    QImage WindowImage;
    QRect InvalidatedRect;   // union of what was asked for since the last paint
    bool RepaintRequested = false;

private:
    TChartState *OwnChart = nullptr;
    // Deselects every listed element in list order (selection, then followers) and empties
    // both lists, in time linear in their length.
    void DropSelection();
};

// The editor the elements talk to. The main window installs itself; code without a window
// (the companion, tests) installs its own with TScopedEditor.
TChartEditor &Editor();
bool HasEditor();

class TScopedEditor
{
public:
    explicit TScopedEditor(TChartEditor &editor);
    ~TScopedEditor();
    TScopedEditor(const TScopedEditor &) = delete;
    TScopedEditor &operator=(const TScopedEditor &) = delete;

private:
    TChartEditor *Previous;
};
