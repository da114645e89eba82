#pragma once
// What the edit tools ask of the window around the chart: the editor, the grid and the
// handle preferences, the view's scroll position, the status bar and the page cells. The
// main window answers through a small adapter; tests answer with a recording fake.
#include "chart/ChartTypes.h"

#include <QString>

class TChartEditor;
class TFormatPort;

struct TGridSnap
{
    bool On = false;
    int32_t X = 20, Y = 20; // spacing, chart units (at least 1)

    // A chart point snapped to the grid when it is on: x := R(x / grid x) * grid x.
    TPointI Snap(TPointI point) const;
};

class TEditHost
{
public:
    virtual ~TEditHost() = default;

    // The chart being edited; selection, handles, undo snapshots and MarkModified go through it.
    virtual TChartEditor &ChartEditor() = 0;
    virtual TGridSnap Grid() const { return {}; }
    // Preferences: "Snap handles to cursor".
    virtual bool SnapHandlesToCursor() const { return false; }
    // Status panel 0.
    virtual void ShowStatus(const QString &text) {}
    // What a tool paints over the view changed: repaint the drawing area from the view image.
    virtual void OverlayChanged() {}
    // Moves the view origin by chart units; answers whether the view moved (it is clamped to
    // the chart's limits and repainted).
    virtual bool ScrollView(int32_t dx, int32_t dy) { return false; }
    // The size of a page cell, chart units (at least 1 x 1).
    virtual void PageCell(int32_t &width, int32_t &height) const { width = height = 1; }
    // The selected block of pages changed (column and row of its first and last cell).
    virtual void SetPageBlock(int32_t firstCol, int32_t firstRow, int32_t lastCol, int32_t lastRow) {}
    // Back to the pointer tool.
    virtual void ChoosePointer() {}
    // Opens the in-place editor for a new text at a drawing-area pixel, `width` pixels wide.
    virtual void BeginNewText(QPoint pixel, int width) {}
    // Which elements are selected changed: their marks are repainted and the commands that
    // depend on the selection are updated.
    virtual void SelectionChanged() {}
    // The window's side of the Format commands (their dialogs, the in-place editor, the
    // format Repeat format applies); none without a window.
    virtual TFormatPort *FormatPort() { return nullptr; }
};
