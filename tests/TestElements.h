#pragma once
// Small elements placed in a chart for tests, and a chart of them saved for window tests.
#include "chart/ChartEditor.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"

#include <QString>
#include <functional>

inline TChartShape *AddTestBox(TChartEditor &ed, int32_t left, int32_t top, int32_t width = 100, int32_t height = 50)
{
    auto *box = new TChartShape(-1);
    box->Left = left;
    box->Top = top;
    box->Width = width;
    box->Height = height;
    ed.AddElement(box);
    box->UpdateBounds();
    return box;
}

inline TChartLine *AddTestLine(TChartEditor &ed, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    auto *line = new TChartLine(-1);
    line->X1 = x1;
    line->Y1 = y1;
    line->X2 = x2;
    line->Y2 = y2;
    ed.AddElement(line);
    line->UpdateBounds();
    return line;
}

inline TChartText *AddTestText(TChartEditor &ed, int32_t left, int32_t top, const QString &text, int32_t width = 200)
{
    auto *t = new TChartText(-1);
    t->Left = left;
    t->Top = top;
    t->Width = t->TextWidth = width;
    t->Text = text;
    ed.AddElement(t);
    t->Measure();
    t->UpdateBounds();
    return t;
}

// Saves to `path` the chart that `build` makes in an editor of its own.
inline bool SaveTestChart(const QString &path, const std::function<void(TChartEditor &)> &build)
{
    TChartEditor ed;
    TScopedEditor scope(ed);
    build(ed);
    return SaveChartFile(path);
}
