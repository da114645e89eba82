// The editing commands on large selections: select all, copy and paste of a generated chart of
// 20,000 elements, each timed on its own (the paste placed, then undone), and aligning 5,000
// selected boxes left (then undone).
#include "BenchMain.h"
#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/UndoHistory.h"
#include "edit/EditHost.h"
#include "edit/PlacePasteTool.h"
#include "edit/commands/EditCommands.h"
#include "edit/commands/SelectionPicture.h"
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

    // A generated chart of about `elements` elements, with no undo step yet.
    explicit TBench(int elements)
    {
        LoadLanguageTable(LangEnglish);
        Ed.Draw.S = 1.0f;
        generatedchart::Generate(Ed, elements);
        Ed.History.ClearUndoCache();
    }
    void Run(const char *item)
    {
        TCommandContext context{Host, &Clipboard};
        RunEditCommand(QString::fromLatin1(item), context);
    }
};

// Each of select all, copy and paste of the 20,000 elements is timed on its own.
void BM_SelectAllTwentyThousand(benchmark::State &state)
{
    TBench b(20000);
    for (auto _ : state) {
        b.Run("Selectall1");
        state.PauseTiming();
        if (b.Ed.SelectionList.size() != b.Ed.Elements().size())
            state.SkipWithError("select all did not select every element");
        b.Ed.DeselectAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

// Copies the selection once a round; `svg` tells whether the SVG picture must be there.
void TimeCopies(benchmark::State &state, TBench &b, bool svg)
{
    for (auto _ : state) {
        b.Run("Copy1");
        state.PauseTiming();
        const QMimeData *data = b.Clipboard.Data.get();
        if (!data || !data->hasFormat(QStringLiteral("image/png")) || data->hasFormat(QStringLiteral("image/svg+xml")) != svg)
            state.SkipWithError("the copy's pictures are not the expected ones");
        state.counters["chart_bytes"] = double(data ? data->data(QLatin1String(ChartMimeType)).size() : 0);
        state.counters["svg_bytes"] = double(data ? data->data(QStringLiteral("image/svg+xml")).size() : 0);
        b.Clipboard.Data.reset();
        state.ResumeTiming();
    }
}

// The chart data and the PNG picture (no SVG: the selection is over MaxSvgElements; no text:
// several elements are selected).
void BM_CopyTwentyThousand(benchmark::State &state)
{
    TBench b(20000);
    b.Run("Selectall1");
    TimeCopies(state, b, false);
}
BENCHMARK(BM_CopyTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

// The largest selection that still gets its SVG picture: MaxSvgElements elements.
void BM_CopyLargestWithSvg(benchmark::State &state)
{
    TBench b(20000);
    for (int64_t i = 0; i < MaxSvgElements; ++i)
        b.Ed.Elements()[size_t(i)]->Select(false, false);
    TimeCopies(state, b, true);
}
BENCHMARK(BM_CopyLargestWithSvg)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading the chart data, the undo step, adding the elements as a pending paste and placing it
// with the mouse; undone between the rounds.
void BM_PasteTwentyThousand(benchmark::State &state)
{
    TBench b(20000);
    b.Run("Selectall1");
    b.Run("Copy1");
    b.Ed.DeselectAll();
    for (auto _ : state) {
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
}
BENCHMARK(BM_PasteTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AlignFiveThousandBoxes(benchmark::State &state)
{
    TBench b(20000);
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
