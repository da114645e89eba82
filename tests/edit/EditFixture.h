#pragma once
// A chart editor for the edit tools' tests: undo snapshots go to a real history, MarkModified
// is counted, and a fake window host records what the tools ask of the window. ChartBytes()
// writes the chart as a file would hold it, so an edit undone can be compared byte for byte.
#include "chart/ChartEditor.h"
#include "chart/ChartFile.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "chart/UndoHistory.h"
#include "edit/EditHost.h"
#include "edit/EditTool.h"
#include "messages/MessageCatalogue.h"
#include "TestElements.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <QStringList>

class TTestEditor : public TChartEditor
{
public:
    TUndoHistory History{*this};
    int Modified = 0;
    QStringList Snapshots; // labels of the undo snapshots taken

    void TakeUndoSnapshot(const QString &action) override
    {
        Snapshots << action;
        History.TakeSnapshotFor(action);
    }
    bool DropLastUndoStep() override { return History.Undo(false); }
    void MarkModified() override { ++Modified; }
};

class TFakeHost : public TEditHost
{
public:
    explicit TFakeHost(TChartEditor &editor) : Ed(editor) {}
    TChartEditor &ChartEditor() override { return Ed; }
    TGridSnap Grid() const override { return GridSnap; }
    bool SnapHandlesToCursor() const override { return SnapHandles; }
    void ShowStatus(const QString &text) override { Status = text; }
    void OverlayChanged() override { ++OverlayChanges; }
    bool ScrollView(int32_t dx, int32_t dy) override
    {
        Scrolled.x += dx;
        Scrolled.y += dy;
        Ed.Draw.OX += dx;
        Ed.Draw.OY += dy;
        return dx != 0 || dy != 0;
    }
    void PageCell(int32_t &width, int32_t &height) const override
    {
        width = CellWidth;
        height = CellHeight;
    }
    void SetPageBlock(int32_t firstCol, int32_t firstRow, int32_t lastCol, int32_t lastRow) override
    {
        Block = {firstCol, firstRow, lastCol, lastRow};
    }
    void ChoosePointer() override { ++PointerChosen; }
    void BeginNewText(QPoint pixel, int width) override
    {
        NewTextAt = pixel;
        NewTextWidth = width;
    }

    TChartEditor &Ed;
    TGridSnap GridSnap;
    bool SnapHandles = false;
    QString Status;
    int OverlayChanges = 0;
    TPointI Scrolled{0, 0};
    int32_t CellWidth = 700, CellHeight = 1000;
    TRectI Block{-1, -1, -1, -1};
    int PointerChosen = 0;
    QPoint NewTextAt{-1, -1};
    int NewTextWidth = -1;
};

struct TEditBench
{
    TTestEditor Ed;
    TScopedEditor Scope{Ed};
    TFakeHost Host{Ed};

    TEditBench()
    {
        LoadLanguageTable(LangEnglish);
        Ed.Draw.S = 1.0f;
        Ed.DrawingAreaRect = QRect(0, 0, 800, 600);
    }

    // A pointer event at a chart point (at 100 % and origin 0 the pixel is the same point).
    TPointerEvent At(int32_t x, int32_t y, TPointerButton button = TPointerButton::Left, bool shift = false,
                     bool ctrl = false) const
    {
        TPointerEvent e;
        e.Chart = TPointI{x, y};
        e.Pixel = QPoint(Ed.Draw.sx(x), Ed.Draw.sy(y));
        e.Button = button;
        e.Shift = shift;
        e.Ctrl = ctrl;
        return e;
    }

    TChartShape *AddBox(int32_t left, int32_t top, int32_t width = 100, int32_t height = 50)
    {
        return AddTestBox(Ed, left, top, width, height);
    }
    TChartLine *AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return AddTestLine(Ed, x1, y1, x2, y2); }
    TChartText *AddText(int32_t left, int32_t top, const QString &text, int32_t width = 200)
    {
        return AddTestText(Ed, left, top, text, width);
    }

    // The chart as a chart file holds it.
    QByteArray ChartBytes() const
    {
        QByteArray out;
        WriteChart(out, const_cast<TTestEditor &>(Ed).Elements(), const_cast<TTestEditor &>(Ed).DbLinks(),
                   Ed.ChartSettings, nullptr, false);
        return out;
    }

    // Undo gives back the bytes from before the edit, redo the edited ones. (Call through
    // ASSERT_NO_FATAL_FAILURE to stop at the first broken step.)
    void ExpectUndoRedo(const QByteArray &before)
    {
        const QByteArray after = ChartBytes();
        ASSERT_NE(after, before);
        ASSERT_TRUE(Ed.History.Undo());
        EXPECT_EQ(ChartBytes(), before);
        ASSERT_TRUE(Ed.History.Redo());
        EXPECT_EQ(ChartBytes(), after);
    }

    // Starts the history with the chart as it is now.
    void StartHistory() { Ed.History.ClearUndoCache(); }

    // An empty chart with a fresh history.
    void ClearAndStart()
    {
        Ed.ClearChart();
        Ed.Snapshots.clear();
        StartHistory();
    }
};
