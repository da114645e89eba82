// Writing and reading a generated chart of 20,000 elements: person boxes (a group of a frame
// and two texts) joined to their parents by lines, as a generated tree looks.
#include "BenchMain.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFile.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "chart/ElementRecords.h"
#include "platform/HeapReserve.h"
#include "chart/ChartText.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Each person box is one group holding a frame and two texts, so it counts as four elements.
constexpr int People = 4000; // 4 elements per person box plus one line each: 20,000

// Boxes sit in rows of 100, each 220 units right of the last and 160 below the row above. Box i
// hangs from box (i - 1) / 3, so boxes 1 to 3 are children of box 0 and boxes 4 to 6 are children
// of box 1. Each parent is therefore built before its children.
void BuildTree(TChartEditor &ed)
{
    std::vector<TChartGroup *> boxes;
    for (int i = 0; i < People; ++i) {
        // For i = 250: x = 50 * 220 = 11,000 and y = 2 * 160 = 320.
        const int x = (i % 100) * 220, y = (i / 100) * 160;
        auto *g = new TChartGroup(0);
        auto *frame = new TChartShape(0);
        frame->Left = x;
        frame->Top = y;
        frame->Width = 200;
        frame->Height = 90;
        frame->SetFillColour(RGBColour(255, 255, 220));
        g->Children.push_back(frame);
        // Membership is set on both sides: the group lists the child, and the child's Group points
        // back at the group.
        frame->Group = g;
        for (int k = 0; k < 2; ++k) {
            auto *t = new TChartText(0);
            t->Text = k == 0 ? QStringLiteral("[P%1] Firstname Surname").arg(i)
                             : QStringLiteral("b. 12 Mar 1850 Somewhere\r\nd. 1 Jan 1920 Elsewhere");
            t->Left = x + 5;
            t->Top = y + 5 + k * 30;
            t->Width = 190;
            t->Height = 28;
            t->TextWidth = 190;
            // Lines holds the text already split at CRLF, giving one entry for the first text and
            // two for the second.
            t->Lines = t->Text.split(QStringLiteral("\r\n"));
            t->Link = {0, QStringLiteral("People"), i, QStringLiteral("<Firstnames> <Surname>"), 0};
            t->Group = g;
            g->Children.push_back(t);
        }
        // Bounds are recalculated only after both texts are in, so the group covers the whole 200
        // by 90 frame that the connecting line is placed against.
        g->RecalcBounds();
        ed.AddElement(g);
        boxes.push_back(g);
        if (i > 0) {
            // The parent index is always below i, so boxes already holds it: box 7 takes box 2 as
            // its parent.
            TChartGroup *parent = boxes[size_t((i - 1) / 3)];
            auto *line = new TChartLine(0);
            // The line runs from the middle of the parent's bottom edge (Left + 100, Top + 90) to
            // the middle of this box's top edge.
            line->X1 = parent->Left + 100;
            line->Y1 = parent->Top + 90;
            line->X2 = x + 100;
            line->Y2 = y;
            line->UpdateBounds();
            // Both ends are attached, the parent's with true and this box's with false, and the
            // line is also added to the editor as an element of its own.
            parent->AttachLine(line, true);
            g->AttachLine(line, false);
            ed.AddElement(line);
        }
    }
}

// The chart is written once in the constructor, so Data holds a complete file for the read
// benchmark, and reading never has to build or write first. Scope is declared after Ed because
// members are constructed in declaration order.
struct TTree
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    std::vector<TDBLink *> Links;
    TDBLink Link{QStringLiteral("/home/user/Family"), People * 2, false};
    QByteArray Data;
    TTree()
    {
        BuildTree(Ed);
        Links.push_back(&Link);
        WriteChart(Data, Ed.Elements(), Links, TChartFileSettings{}, nullptr, false);
    }
};

TTree &Tree()
{
    static TTree tree;
    return tree;
}

void BM_WriteChart(benchmark::State &state)
{
    TTree &t = Tree();
    for (auto _ : state) {
        QByteArray out;
        WriteChart(out, t.Ed.Elements(), t.Links, TChartFileSettings{}, nullptr, false);
        // Keeps the written buffer in use so the write cannot be optimised away.
        benchmark::DoNotOptimize(out.data());
    }
    // Reports the size of the file written by the constructor; every iteration writes the same
    // elements.
    state.counters["bytes"] = double(t.Data.size());
}
BENCHMARK(BM_WriteChart)->Unit(benchmark::kMillisecond);

void BM_ReadChart(benchmark::State &state)
{
    TTree &t = Tree();
    for (auto _ : state) {
        std::vector<TChartElement *> list;
        TChartReadResult result;
        ReadChart(t.Data, list, false, result);
        state.PauseTiming();
        // The parsed elements are freed with the timer stopped. The editor's DiscardingSnapshot is
        // set for the deletes and then restored to its earlier value.
        const bool was = t.Ed.DiscardingSnapshot;
        t.Ed.DiscardingSnapshot = true;
        for (TChartElement *e : list)
            delete e;
        t.Ed.DiscardingSnapshot = was;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadChart)->Unit(benchmark::kMillisecond);

// Twenty chains of groups nested `depth` deep, each around one box, read back: the time should
// grow with the number of elements, not with the square or cube of the depth.
void BM_ReadNestedGroups(benchmark::State &state)
{
    const int depth = int(state.range(0));
    TChartEditor ed;
    TScopedEditor scope(ed);
    // Each of the 20 chains is one 50 by 50 box wrapped in depth groups, each group built around
    // the previous one and given bounds from it. Only the outermost group joins the editor, so the
    // file holds 20 * (depth + 1) elements.
    for (int chain = 0; chain < 20; ++chain) {
        TChartElement *inner = nullptr;
        auto *box = new TChartShape(0);
        box->Left = chain * 100;
        box->Width = box->Height = 50;
        inner = box;
        for (int level = 0; level < depth; ++level) {
            auto *g = new TChartGroup(0);
            g->Children.push_back(inner);
            inner->Group = g;
            g->RecalcBounds();
            inner = g;
        }
        ed.AddElement(inner);
    }
    QByteArray data;
    WriteChart(data, ed.Elements(), {}, TChartFileSettings{}, nullptr, false);
    for (auto _ : state) {
        std::vector<TChartElement *> list;
        TChartReadResult result;
        ReadChart(data, list, false, result);
        state.PauseTiming();
        // Read elements are placed in no editor, so they are freed with FreeUnplacedElement.
        for (TChartElement *e : list)
            FreeUnplacedElement(e);
        state.ResumeTiming();
    }
    // N is 20 * depth, the groups read per iteration: 2,500 at depth 125, rising to 20,000 at
    // depth 1000.
    state.SetComplexityN(int64_t(depth) * 20);
}
// Complexity() fits the measured times against N across the four doublings of depth.
BENCHMARK(BM_ReadNestedGroups)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
