// PDF export of a chart of about 20,000 elements (rows of couples joined by lines) that covers
// 40 pages of large paper: the page loop into the intermediate file and qpdf's rewrite with
// fast deflate. Targets: under 2 s for the export and a file under 5 MB.
#include "BenchMain.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "output/PageSetup.h"
#include "output/PdfExport.h"
#include "../tests/app/FamilyGridChart.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct TPdfChart
{
    TChartEditor Ed;
    TScopedEditor Scope{Ed};
    TPaperList Papers;
    TPageSetup Setup{Papers};
    QTemporaryDir Dir;
    TPageBlock Block;
    int Elements = 0;
    TPdfChart()
    {
        familygrid::Generate(Ed, 80, 50);
        for (TChartElement *e : Ed.Elements()) {
            const auto *group = dynamic_cast<const TChartGroup *>(e);
            Elements += 1 + (group ? int(group->Children.size()) : 0);
        }
        // A wall-chart paper on which the chart lies on 8 x 5 sheets.
        Setup.PaperIndex = CustomPaperIndex;
        Setup.SetCustomSize(9500, 6500);
        Setup.Portrait = true;
        if (!Setup.SetNonPrinterDependant(96, 96, false))
            qFatal("the page setup was refused");
        Block = BlockCoveringElements(Ed, Setup);
    }
};

void BM_PdfExport(benchmark::State &state)
{
    static TPdfChart chart;
    const QString target = chart.Dir.filePath(QStringLiteral("chart.pdf"));
    TPdfSettings options; // fast deflate
    TPdfExportResult result;
    for (auto _ : state) {
        result = ExportPdf(chart.Ed, chart.Setup, chart.Block, options, {}, target,
                           TFontSpec{QStringLiteral("Arial"), -8, 6, clBlack, 0, 0, 0}, chart.Dir.path());
        if (result.Outcome != TPrintOutcome::Printed) {
            state.SkipWithError(qPrintable(result.Error));
            return;
        }
    }
    const double megabytes = QFileInfo(target).size() / 1e6;
    state.counters["elements"] = chart.Elements;
    state.counters["pages"] = result.Pages;
    state.counters["MB"] = megabytes;
    std::printf("pdf export: %d elements, %d pages, %.2f MB (targets: under 2 s, under 5 MB)\n", chart.Elements,
                result.Pages, megabytes);
}
BENCHMARK(BM_PdfExport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
