// Descendant trees: royal92 from Victoria (all generations) from the GEDCOM file to the laid
// out chart and to a PDF of every page; and generated populations of 1,000 to 100,000 people,
// imported once, laid out from the person with the most descendants (the growth with the
// size of the tree should stay near n log n).
#include "BenchMain.h"
#include "chart/ChartEditor.h"
#include "chart/ChartGroup.h"
#include "chart/ChartLine.h"
#include "chart/ChartShape.h"
#include "cli/ChartJob.h"
#include "GeneratedTree.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

QString SharedFile(const QString &name)
{
    const QByteArray env = qgetenv("ORRIMBER_SHARED_TESTDATA");
    const QString root = env.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../shared/testdata"))
                                       : QString::fromLocal8Bit(env);
    return QDir(root).filePath(name);
}

// The peak resident size since the last ResetPeak (since the start where the kernel cannot
// reset it), in megabytes.
void ResetPeak()
{
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double PeakMegabytes()
{
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kb = -1;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                break;
        std::fclose(f);
        if (kb >= 0)
            return kb / 1024.0;
    }
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void Royal92(benchmark::State &state, bool toPdf)
{
    generated_tree::UseInstalledGrammar();
    TChartJob job;
    job.GedcomFile = SharedFile(QStringLiteral("gedcom/samples/royal92.ged"));
    job.RootCode = 1;
    if (!QFileInfo::exists(job.GedcomFile)) {
        state.SkipWithError("royal92.ged missing");
        return;
    }
    QTemporaryDir out;
    int people = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        TChartEditor editor;
        TChartJobResult result;
        if (!GenerateChartJob(job, editor, result)) {
            state.SkipWithError(qPrintable(result.Error));
            return;
        }
        people = result.Outcome.People;
        if (toPdf) {
            QString error;
            pages = PrintChartToPdf(editor, out.filePath(QStringLiteral("royal92.pdf")), error);
            if (pages < 0) {
                state.SkipWithError(qPrintable(error));
                return;
            }
        }
        state.PauseTiming();
        { TScopedEditor scope(editor); editor.ClearChart(); }
        state.ResumeTiming();
    }
    state.counters["people"] = people;
    state.counters["pages"] = double(pages);
}
void Royal92ToChart(benchmark::State &state) { Royal92(state, false); }
void Royal92ToPdf(benchmark::State &state) { Royal92(state, true); }
BENCHMARK(Royal92ToChart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Royal92ToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

void LayOutGenerated(benchmark::State &state, bool selected, bool dynasty = false, bool beside = false)
{
    generated_tree::TGeneratedDatabase generated(int(state.range(0)), dynasty);
    if (!generated.Ready) {
        state.SkipWithError("import failed");
        return;
    }
    TFamilyTables &tables = generated.Tables;
    const TGenerationRequest request = generated.BiggestTree(selected); // the viewer selects the new chart
    TGenerationHost host;
    int people = 0;
    ResetPeak();
    for (auto _ : state) {
        TChartEditor editor;
        if (beside) {
            // The same tree generated once more beside the first, as a second import does.
            state.PauseTiming();
            RunGeneration(editor, tables, request, -1, host);
            state.ResumeTiming();
        }
        const TGenerationOutcome o = RunGeneration(editor, tables, request, -1, host);
        if (!o.Ran) {
            state.SkipWithError(qPrintable(o.Message));
            return;
        }
        people = o.People;
        state.PauseTiming();
        { TScopedEditor scope(editor); editor.ClearChart(); }
        state.ResumeTiming();
    }
    state.counters["tree_people"] = people;
    state.counters["peak_MB"] = PeakMegabytes();
    state.SetComplexityN(people);
}
void GeneratedLayout(benchmark::State &state) { LayOutGenerated(state, false); }
// A founder dynasty: files of 1,500, 20,000, 35,000 and 100,000 people give trees of 1,039,
// 12,109, 21,991 and 60,063 people with their spouses; selected, as the viewer leaves a new
// chart. peak_MB is the peak resident size while laying out (the imported database included).
void DynastyLayout(benchmark::State &state) { LayOutGenerated(state, true, true); }
// The tree generated beside the same tree already on the chart: should cost about the same
// as on an empty chart, not in proportion to what the chart holds.
void DynastyLayoutBesideAChart(benchmark::State &state) { LayOutGenerated(state, true, true, true); }
void GeneratedLayoutSelected(benchmark::State &state) { LayOutGenerated(state, true); }
BENCHMARK(GeneratedLayoutSelected)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(DynastyLayout)->Arg(1500)->Arg(20000)->Arg(35000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oNLogN);
BENCHMARK(DynastyLayoutBesideAChart)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GeneratedLayout)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Selecting and deselecting a chart of n boxes in a row, each joined to the next by a line,
// in groups of ten: the boxes with their lines as followers, then everything dropped at once.
// Both should grow linearly with n.
void SelectDeselect(benchmark::State &state)
{
    TChartEditor editor;
    TScopedEditor scope(editor);
    const int n = int(state.range(0));
    std::vector<TChartElement *> top;
    TChartShape *previous = nullptr;
    TChartGroup *group = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) {
            group = new TChartGroup(0);
            editor.AddElement(group);
            top.push_back(group);
        }
        auto *box = new TChartShape(0);
        box->Left = i * 100;
        box->Width = 60;
        box->Height = 20;
        group->AddChild(box);
        if (previous) {
            auto *line = new TChartLine(0);
            line->X1 = previous->Left + 60;
            line->Y1 = line->Y2 = 10;
            line->X2 = box->Left;
            line->UpdateBounds();
            editor.AddElement(line);
            previous->AttachLine(line, true);
            box->AttachLine(line, false);
        }
        previous = box;
    }
    for (auto _ : state) {
        for (TChartElement *e : top)
            e->Select(false, true);
        editor.DeselectAll();
    }
    state.SetComplexityN(n);
}
BENCHMARK(SelectDeselect)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
