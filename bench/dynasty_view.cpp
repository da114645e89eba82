// The biggest descendant tree of the generated 100,000-person dynasty (about 60,000 people,
// as bench_descendant_chart lays it out) in the view: full redraws of a 1600 x 900 view at
// 100 % where the chart is densest, at the zoom that shows the whole chart and after a zoom
// step, and saving and opening the chart's file. The chart is generated once and measured as
// the layout leaves it (its elements scattered in memory); it is some ten million chart units
// wide and two thousand high, so the whole chart shows at about 0.015 %, every element
// within a pixel row or two.
#include "BenchMain.h"
#include "OpenChart.h"
#include "GeneratedTree.h"
#include "app/ViewPainter.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartFile.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartGroup.h"
#include "platform/AtomicFile.h"
#include "platform/HeapReserve.h"
#include "platform/RuntimeEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>

namespace {

constexpr int ViewWidth = 1600, ViewHeight = 900;
constexpr int Population = 100000;

void ForEachLeaf(TChartElement *e, const std::function<void(TChartElement *)> &f)
{
    if (e->Kind == ekGroup) {
        for (TChartElement *child : static_cast<TChartGroup *>(e)->Children)
            ForEachLeaf(child, f);
        return;
    }
    f(e);
}

struct TDynastyChart
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    QImage Image{ViewWidth, ViewHeight, QImage::Format_RGB32};
    QTemporaryDir Dir;
    QString File;
    TRectI Extent{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    TPointI Dense; // top-left of the 1600 x 900 chart units holding the most elements
    int People = 0;
    bool Ready = false;

    TDynastyChart()
    {
        generated_tree::TGeneratedDatabase generated(Population, true);
        if (!generated.Ready)
            return;
        // Left unselected, as the chart stands once the user clicks away or opens it again.
        const TGenerationRequest request = generated.BiggestTree(false);
        TGenerationHost host;
        const TGenerationOutcome o = RunGeneration(Ed, generated.Tables, request, -1, host);
        if (!o.Ran)
            return;
        People = o.People;
        for (TChartElement *e : Ed.Elements()) {
            Extent.left = std::min(Extent.left, e->Left);
            Extent.top = std::min(Extent.top, e->Top);
            Extent.right = std::max(Extent.right, e->Left + e->Width);
            Extent.bottom = std::max(Extent.bottom, e->Top + e->Height);
        }
        FindDensest();
        File = Dir.filePath(QStringLiteral("dynasty.orc"));
        Ready = Save();
    }

    // The view-sized piece of the chart (on a grid of half views) whose elements are most.
    void FindDensest()
    {
        const int64_t stepX = ViewWidth / 2, stepY = ViewHeight / 2;
        std::map<std::pair<int64_t, int64_t>, int> count;
        for (TChartElement *top : Ed.Elements())
            ForEachLeaf(top, [&](TChartElement *e) {
                const int64_t cx = (int64_t(e->Left) + e->Width / 2 - Extent.left) / stepX;
                const int64_t cy = (int64_t(e->Top) + e->Height / 2 - Extent.top) / stepY;
                // The element counts in each of the four views that hold its piece.
                for (int64_t dx = 0; dx < 2; ++dx)
                    for (int64_t dy = 0; dy < 2; ++dy)
                        ++count[{cx - dx, cy - dy}];
            });
        int most = -1;
        for (const auto &[cell, n] : count)
            if (n > most) {
                most = n;
                Dense = {int32_t(Extent.left + cell.first * stepX), int32_t(Extent.top + cell.second * stepY)};
            }
    }

    bool Save()
    {
        QByteArray data;
        return WriteChart(data, Ed.Elements(), Ed.DbLinks(), Ed.ChartSettings, nullptr, false) &&
               WriteFileAtomically(File, data, nullptr);
    }
};

TDynastyChart &Chart()
{
    static TDynastyChart chart;
    return chart;
}

bool ChartReady(benchmark::State &state, TDynastyChart &c)
{
    if (!c.Ready)
        state.SkipWithError("the chart was not generated");
    return c.Ready;
}

// As the whole-chart command: the chart fills the view with a little room, centred.
void ShowWholeChart(TDynastyChart &c)
{
    TDrawContext &d = c.Ed.Draw;
    const TRectI &x = c.Extent;
    d.S = float(std::max(double(x.right - x.left) / ViewWidth, double(x.bottom - x.top) / ViewHeight) * 1.04);
    d.OX = int32_t((int64_t(x.left) + x.right) / 2 - int64_t(ViewWidth * double(d.S) / 2));
    d.OY = int32_t((int64_t(x.top) + x.bottom) / 2 - int64_t(ViewHeight * double(d.S) / 2));
}

// The dense piece in the middle of the view at scale S.
void ShowDenseAt(TDynastyChart &c, float S)
{
    TDrawContext &d = c.Ed.Draw;
    d.S = S;
    d.OX = int32_t(c.Dense.x + ViewWidth / 2 - int64_t(ViewWidth * double(S) / 2));
    d.OY = int32_t(c.Dense.y + ViewHeight / 2 - int64_t(ViewHeight * double(S) / 2));
}

// The overlay as the view shows it: page breaks on, but not where the view leaves them out.
TViewOverlay Overlay(const TDynastyChart &c)
{
    TViewOverlay overlay;
    overlay.PageBreaks = c.Ed.Draw.S <= 200.0f;
    return overlay;
}

void Redraw(benchmark::State &state, TDynastyChart &c)
{
    const TViewOverlay overlay = Overlay(c);
    UpdateAllBounds(c.Ed);
    PaintViewImage(c.Ed, c.Image, ViewWidth, ViewHeight, overlay); // the first paint indexes the chart
    for (auto _ : state) {
        PaintViewImage(c.Ed, c.Image, ViewWidth, ViewHeight, overlay);
        benchmark::DoNotOptimize(c.Image.constBits());
    }
    state.counters["people"] = c.People;
    state.counters["elements"] = double(c.Ed.Elements().size());
    state.counters["zoom%"] = 100.0 / c.Ed.Draw.S;
    state.counters["width"] = double(c.Extent.right) - c.Extent.left;
    state.counters["height"] = double(c.Extent.bottom) - c.Extent.top;
}

void BM_DynastyRedraw100(benchmark::State &state)
{
    TDynastyChart &c = Chart();
    if (!ChartReady(state, c))
        return;
    ShowDenseAt(c, 1.0f);
    Redraw(state, c);
}
BENCHMARK(BM_DynastyRedraw100)->Unit(benchmark::kMillisecond);

void BM_DynastyRedrawWholeChart(benchmark::State &state)
{
    TDynastyChart &c = Chart();
    if (!ChartReady(state, c))
        return;
    ShowWholeChart(c);
    Redraw(state, c);
}
BENCHMARK(BM_DynastyRedrawWholeChart)->Unit(benchmark::kMillisecond);

// A zoom step as the view takes it (10 % and 20 % in turn, over the dense piece): the element
// boxes that depend on the zoom are computed again, then the view is painted.
void BM_DynastyZoomStep(benchmark::State &state)
{
    TDynastyChart &c = Chart();
    if (!ChartReady(state, c))
        return;
    bool in = false;
    for (auto _ : state) {
        ShowDenseAt(c, in ? 5.0f : 10.0f);
        in = !in;
        UpdateAllBounds(c.Ed);
        PaintViewImage(c.Ed, c.Image, ViewWidth, ViewHeight, Overlay(c));
        benchmark::DoNotOptimize(c.Image.constBits());
    }
}
BENCHMARK(BM_DynastyZoomStep)->Unit(benchmark::kMillisecond);

void BM_SaveDynastyChart(benchmark::State &state)
{
    TDynastyChart &c = Chart();
    if (!ChartReady(state, c))
        return;
    for (auto _ : state)
        if (!c.Save()) {
            state.SkipWithError("the chart was not saved");
            break;
        }
    state.counters["MB"] = double(QFile(c.File).size()) / 1e6;
}
BENCHMARK(BM_SaveDynastyChart)->Unit(benchmark::kMillisecond);

// Opening the saved chart into an empty editor, as far as the first paint: read, adopt, and
// one paint at 100 % (which builds the view's index).
void BM_OpenDynastyChart(benchmark::State &state)
{
    TDynastyChart &c = Chart();
    if (!ChartReady(state, c))
        return;
    MeasureOpening(state, c.File, c.Dense.x, c.Dense.y, ViewWidth, ViewHeight);
}
BENCHMARK(BM_OpenDynastyChart)->Unit(benchmark::kMillisecond);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
