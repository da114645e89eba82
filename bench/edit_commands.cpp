// The editing commands on large selections: select all, copy and paste of a generated chart of
// 20,000 elements (the paste placed, then undone), and aligning 5,000 selected boxes left (then
// undone).
#include "BenchMain.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/UndoHistory.h"
#include "edit/EditHost.h"
#include "edit/PlacePasteTool.h"
#include "edit/commands/EditCommands.h"
#include "messages/MessageCatalogue.h"
#include "../tests/app/GeneratedChart.h"

#include <QMimeData>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

class TBenchEditor : public TChartEditor
{
public:
    TUndoHistory History{*this};
    void TakeUndoSnapshot(const QString &action) override { History.TakeSnapshotFor(action); }
    bool DropLastUndoStep() override { return History.Undo(false); }
};

class TBenchHost : public TEditHost
{
public:
    explicit TBenchHost(TChartEditor &editor) : Ed(editor) {}
    TChartEditor &ChartEditor() override { return Ed; }
    TChartEditor &Ed;
};

class TBenchClipboard : public TClipboardPort
{
public:
    bool Put(QMimeData *data) override
    {
        Data.reset(data);
        return true;
    }
    const QMimeData *Contents() const override { return Data.get(); }
    std::unique_ptr<QMimeData> Data;
};

struct TBench
{
    TBenchEditor Ed;
    TScopedEditor Scope{Ed};
    TBenchHost Host{Ed};
    TBenchClipboard Clipboard;

    TBench()
    {
        LoadLanguageTable(LangEnglish);
        Ed.Draw.S = 1.0f;
    }
    void Run(const char *item)
    {
        TCommandContext context{Host, &Clipboard};
        RunEditCommand(QString::fromLatin1(item), context);
    }
};

void BM_SelectAllCopyPaste(benchmark::State &state)
{
    TBench b;
    generatedchart::Generate(b.Ed, 20000);
    b.Ed.History.ClearUndoCache();
    for (auto _ : state) {
        b.Run("Selectall1");
        b.Run("Copy1");
        b.Run("Paste1");
        {
            TPlacePasteTool place(b.Host);
            TPointerEvent at;
            at.Chart = TPointI{5000, 5000};
            at.Button = TPointerButton::Left;
            place.Release(at);
        }
        state.PauseTiming();
        if (b.Ed.Elements().size() != 40000u)
            state.SkipWithError("the paste did not double the chart");
        b.Ed.DeselectAll();
        b.Ed.History.Undo(false);
        state.ResumeTiming();
    }
    state.counters["elements"] = double(b.Ed.Elements().size());
}
BENCHMARK(BM_SelectAllCopyPaste)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AlignFiveThousandBoxes(benchmark::State &state)
{
    TBench b;
    generatedchart::Generate(b.Ed, 20000);
    b.Ed.History.ClearUndoCache();
    for (auto _ : state) {
        state.PauseTiming();
        b.Ed.DeselectAll();
        int boxes = 0;
        for (TChartElement *e : b.Ed.Elements())
            if (e->Kind == ekShape && boxes < 5000) {
                e->Select(false, true);
                ++boxes;
            }
        state.ResumeTiming();
        b.Run("Left2");
        state.PauseTiming();
        b.Ed.DeselectAll();
        b.Ed.History.Undo(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AlignFiveThousandBoxes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN();
