// Full redraws of the chart view image for a generated chart of 20,000 elements: at 100 %
// (a window's worth of the chart) and at the zoom that shows the whole chart.
#include "BenchMain.h"
#include "app/ViewPainter.h"
#include "chart/ChartEditor.h"
#include "platform/HeapReserve.h"
#include "platform/RuntimeEnvironment.h"
#include "../tests/app/GeneratedChart.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

// The image size is also the frame that the whole-chart zoom is fitted to.
constexpr int ViewWidth = 1600, ViewHeight = 900;

// The chart is built once, as a static in Chart(), so generating 20,000 elements stays outside
// every timing, and both benchmarks draw into the same image.
struct TBenchChart
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    QImage Image{ViewWidth, ViewHeight, QImage::Format_RGB32};
    TBenchChart() { generatedchart::Generate(Ed, 20000); }
};

TBenchChart &Chart()
{
    static TBenchChart chart;
    return chart;
}

void Paint(benchmark::State &state, bool whole)
{
    TBenchChart &c = Chart();
    TDrawContext &d = c.Ed.Draw;
    const TRectI extent = generatedchart::Extent(c.Ed);
    if (whole) {
        // Whole-chart scale is the larger of the two extent-to-view ratios: an extent of 32,000 by
        // 9,000 gives S = max(20, 10) = 20, which the zoom% counter reports as 5.
        d.S = std::max(float(extent.right - extent.left) / ViewWidth, float(extent.bottom - extent.top) / ViewHeight);
        d.OX = extent.left;
        d.OY = extent.top;
    } else {
        d.S = 1.0f;
        // The origin that the whole-chart case puts at the extent's top-left is put at the
        // extent's centre here instead.
        d.OX = (extent.left + extent.right) / 2;
        d.OY = (extent.top + extent.bottom) / 2;
    }
    TViewOverlay overlay;
    // Page breaks are drawn as well, so their cost is part of every frame.
    overlay.PageBreaks = true;
    for (auto _ : state) {
        PaintViewImage(c.Ed, c.Image, ViewWidth, ViewHeight, overlay);
        // Touching the pixels keeps the painting from counting as unused work.
        benchmark::DoNotOptimize(c.Image.constBits());
    }
    state.counters["elements"] = double(c.Ed.Elements().size());
    state.counters["zoom%"] = 100.0 / d.S;
}

void BM_FullRedraw100(benchmark::State &state) { Paint(state, false); }
void BM_FullRedrawWholeChart(benchmark::State &state) { Paint(state, true); }

BENCHMARK(BM_FullRedraw100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRedrawWholeChart)->Unit(benchmark::kMillisecond);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
