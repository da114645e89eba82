#pragma once
// A chart shaped like a generated family tree: boxes with two lines of text each, joined to
// their parent by lines, several trees side by side. Used by the view tests and the paint
// benchmark.
#include "chart/ChartEditor.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ChartText.h"

#include <QString>

namespace generatedchart {

inline constexpr int32_t BoxWidth = 150, BoxHeight = 44, ColumnStep = 170, RowStep = 110;

// Adds about `count` elements to the editor's chart (never more).
inline void Generate(TChartEditor &ed, int count, int generations = 9)
{
    int made = 0;
    int32_t treeLeft = 0, treeTop = 0;
    const int leaves = 1 << (generations - 1);
    const int32_t treeWidth = leaves * ColumnStep;
    const int32_t treeHeight = generations * RowStep + 200;
    int tree = 0;
    while (made + 3 <= count) {
        // Boxes of generation g sit centred over their two children.
        std::vector<TChartShape *> previous, current;
        for (int g = 0; g < generations && made + 3 <= count; ++g) {
            const int inRow = 1 << g;
            const int32_t spacing = treeWidth / inRow;
            current.clear();
            for (int i = 0; i < inRow && made + 3 <= count; ++i) {
                const int32_t left = treeLeft + i * spacing + spacing / 2 - BoxWidth / 2;
                const int32_t top = treeTop + g * RowStep;
                auto *box = new TChartShape(0);
                box->Left = left;
                box->Top = top;
                box->Width = BoxWidth;
                box->Height = BoxHeight;
                box->Pen.Width = 1;
                box->SetFillColour(RGBColour(255, 255, 230));
                ed.AddElement(box);
                auto *text = new TChartText(0);
                text->Left = left + 4;
                text->Top = top + 4;
                text->Width = BoxWidth - 8;
                text->Height = BoxHeight - 8;
                text->TextWidth = BoxWidth - 8;
                text->WordWrap = 0;
                text->Text = QStringLiteral("[P%1] Person %2 Surname\r\nb. 1%3 Somewhere")
                                 .arg(made).arg(i).arg(700 + g * 20 + i % 20);
                text->Measure();
                ed.AddElement(text);
                made += 2;
                if (g > 0) {
                    TChartShape *parent = previous[size_t(i / 2)];
                    auto *line = new TChartLine(0);
                    line->X1 = parent->Left + BoxWidth / 2;
                    line->Y1 = parent->Top + BoxHeight;
                    line->X2 = left + BoxWidth / 2;
                    line->Y2 = top;
                    line->Pen.Width = 1;
                    line->UpdateBounds();
                    parent->AttachLine(line, true);
                    box->AttachLine(line, false);
                    ed.AddElement(line);
                    ++made;
                }
                current.push_back(box);
            }
            previous = current;
        }
        ++tree;
        if (tree % 2 == 0) {
            treeLeft = 0;
            treeTop += treeHeight;
        } else {
            treeLeft += treeWidth + 400;
        }
    }
    // A statistics text under the trees takes up what is left.
    while (made < count) {
        auto *stats = new TChartText(0);
        stats->Left = 0;
        stats->Top = treeTop + treeHeight + made % 3 * 20;
        stats->TextWidth = 400;
        stats->Text = QStringLiteral("People: %1").arg(made);
        stats->Measure();
        ed.AddElement(stats);
        ++made;
    }
}

// The chart's extent.
inline TRectI Extent(TChartEditor &ed)
{
    TRectI r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (TChartElement *e : ed.Elements()) {
        r.left = std::min(r.left, e->Left);
        r.top = std::min(r.top, e->Top);
        r.right = std::max(r.right, e->Left + e->Width);
        r.bottom = std::max(r.bottom, e->Top + e->Height);
    }
    return r;
}

} // namespace generatedchart
