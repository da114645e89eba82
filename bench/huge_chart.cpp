// A chart of 100,000 person texts (50,000 couples in groups, with marriage and descent lines),
// as a descendant tree of tens of thousands of people makes: full redraws of the view at
// 100 %, at the zoom that shows the whole chart and after a zoom step, and opening the chart
// from its saved file.
#include "BenchMain.h"
#include "OpenChart.h"
#include "app/ViewPainter.h"
#include "chart/ChartEditor.h"
#include "chart/ChartFile.h"
#include "chart/ChartFileIO.h"
#include "chart/ChartElement.h"
#include "platform/HeapReserve.h"
#include "platform/RuntimeEnvironment.h"
#include "../tests/app/FamilyGridChart.h"
#include "../tests/app/GeneratedChart.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int ViewWidth = 1600, ViewHeight = 900;
constexpr int Rows = 200, Across = 250; // 50,000 couples: 100,000 texts

struct THugeChart
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    QImage Image{ViewWidth, ViewHeight, QImage::Format_RGB32};
    QTemporaryDir Dir;
    QString File;
    TRectI Extent;
    THugeChart()
    {
        familygrid::Generate(Ed, Rows, Across);
        Extent = generatedchart::Extent(Ed);
        File = Dir.filePath(QStringLiteral("huge.orc"));
        QByteArray data;
        WriteChart(data, Ed.Elements(), Ed.DbLinks(), TChartFileSettings{}, nullptr, false);
        QFile f(File);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write the benchmark chart");
    }
};

THugeChart &Chart()
{
    static THugeChart chart;
    return chart;
}

// The zoom the whole-chart command picks: the chart fills the view with a little room.
void ShowWholeChart(THugeChart &c)
{
    TDrawContext &d = c.Ed.Draw;
    const TRectI &x = c.Extent;
    d.S = float(std::max(double(x.right - x.left) / ViewWidth, double(x.bottom - x.top) / ViewHeight) * 1.04);
    d.OX = x.left;
    d.OY = x.top;
}

void ShowMiddleAt(THugeChart &c, float S)
{
    TDrawContext &d = c.Ed.Draw;
    d.S = S;
    d.OX = (c.Extent.left + c.Extent.right) / 2;
    d.OY = (c.Extent.top + c.Extent.bottom) / 2;
}

void Redraw(benchmark::State &state, THugeChart &c)
{
    TViewOverlay overlay;
    overlay.PageBreaks = true;
    for (TChartElement *e : c.Ed.Elements())
        e->UpdateBounds();
    PaintViewImage(c.Ed, c.Image, ViewWidth, ViewHeight, overlay); // the first paint indexes the chart
    for (auto _ : state) {
        PaintViewImage(c.Ed, c.Image, ViewWidth, ViewHeight, overlay);
        benchmark::DoNotOptimize(c.Image.constBits());
    }
    state.counters["elements"] = double(c.Ed.Elements().size());
    state.counters["zoom%"] = 100.0 / c.Ed.Draw.S;
}

void BM_HugeRedraw100(benchmark::State &state)
{
    THugeChart &c = Chart();
    ShowMiddleAt(c, 1.0f);
    Redraw(state, c);
}
BENCHMARK(BM_HugeRedraw100)->Unit(benchmark::kMillisecond);

void BM_HugeRedraw10(benchmark::State &state)
{
    THugeChart &c = Chart();
    ShowMiddleAt(c, 10.0f);
    Redraw(state, c);
}
BENCHMARK(BM_HugeRedraw10)->Unit(benchmark::kMillisecond);

void BM_HugeRedrawWholeChart(benchmark::State &state)
{
    THugeChart &c = Chart();
    ShowWholeChart(c);
    Redraw(state, c);
}
BENCHMARK(BM_HugeRedrawWholeChart)->Unit(benchmark::kMillisecond);

// A zoom step as the view takes it: the element boxes that depend on the zoom are computed
// again, then the view is painted.
void BM_HugeZoomStep(benchmark::State &state)
{
    THugeChart &c = Chart();
    TViewOverlay overlay;
    overlay.PageBreaks = true;
    bool in = false;
    for (auto _ : state) {
        ShowMiddleAt(c, in ? 8.0f : 10.0f);
        in = !in;
        UpdateAllBounds(c.Ed);
        PaintViewImage(c.Ed, c.Image, ViewWidth, ViewHeight, overlay);
        benchmark::DoNotOptimize(c.Image.constBits());
    }
}
BENCHMARK(BM_HugeZoomStep)->Unit(benchmark::kMillisecond);

// Opening the saved chart into an empty editor, as far as the first paint: read, adopt,
// and one paint at 100 % (which builds the view's index).
void BM_OpenHugeChart(benchmark::State &state)
{
    THugeChart &c = Chart();
    MeasureOpening(state, c.File, 0, 0, ViewWidth, ViewHeight);
}
BENCHMARK(BM_OpenHugeChart)->Unit(benchmark::kMillisecond);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
