// Laying out ancestor charts: a full pedigree of 12 generations (4,095 people) as a wheel and as
// ancestral trees (argument 1 up the page, 0 across it), and a pedigree whose couples from
// generation 8 upward are brother and sister, so that their ancestry collapses, laid out with
// duplicates flagged. The wheel walks a repeated ancestor's ancestors again, so it counts the
// collapsed pedigree's boxes first and refuses it as too big. Targets: under 0.2 s for each full
// pedigree, under 1 s for the collapsed one (drawn or refused).
#include "BenchMain.h"
#include "chart/ChartEditor.h"
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"
#include "generate/GenerationRun.h"
#include "generate/WheelLayout.h"
#include "platform/HeapReserve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void Individual(QByteArray &out, const QByteArray &id, bool male)
{
    out += "0 @" + id + "@ INDI\r\n1 NAME " + id + " /Bench/\r\n1 SEX " + (male ? "M" : "F") +
           "\r\n1 BIRT\r\n2 DATE 1 JAN 1800\r\n2 PLAC Somewhere, Shire\r\n";
}
void FamilyRecord(QByteArray &out, const QByteArray &id, const QByteArray &husband, const QByteArray &wife,
                  const std::vector<QByteArray> &children)
{
    out += "0 @" + id + "@ FAM\r\n1 HUSB @" + husband + "@\r\n1 WIFE @" + wife + "@\r\n";
    for (const QByteArray &c : children)
        out += "1 CHIL @" + c + "@\r\n";
}
QByteArray Id(const char *prefix, int n) { return QByteArray(prefix) + QByteArray::number(n); }

// Person n has the father 2n and the mother 2n + 1, up to `people` persons.
QByteArray FullPedigree(int people)
{
    QByteArray out = "0 HEAD\r\n1 SOUR BENCH\r\n1 CHAR ANSI\r\n";
    for (int n = 1; n <= people; ++n)
        Individual(out, Id("I", n), n == 1 || n % 2 == 0);
    for (int n = 1; 2 * n + 1 <= people; ++n)
        FamilyRecord(out, Id("F", n), Id("I", 2 * n), Id("I", 2 * n + 1), {Id("I", n)});
    return out + "0 TRLR\r\n";
}

// Seven generations of a full pedigree (127 people); each person of the seventh is the child
// of a couple who are brother and sister, and so on for `collapsed` generations more.
QByteArray CollapsedPedigree(int collapsed)
{
    QByteArray out = "0 HEAD\r\n1 SOUR BENCH\r\n1 CHAR ANSI\r\n";
    const int full = 127;
    for (int n = 1; n <= full; ++n)
        Individual(out, Id("I", n), n == 1 || n % 2 == 0);
    for (int n = 1; 2 * n + 1 <= full; ++n)
        FamilyRecord(out, Id("F", n), Id("I", 2 * n), Id("I", 2 * n + 1), {Id("I", n)});
    for (int n = 64; n <= full; ++n) { // the seventh generation
        QByteArray child = Id("I", n);
        for (int g = 0; g < collapsed; ++g) {
            const QByteArray m = Id("M", n * 1000 + g), w = Id("W", n * 1000 + g);
            Individual(out, m, true);
            Individual(out, w, false);
            std::vector<QByteArray> children{child};
            if (g > 0)
                children.push_back(Id("W", n * 1000 + g - 1));
            FamilyRecord(out, Id("C", n * 1000 + g), m, w, children);
            child = m;
        }
    }
    return out + "0 TRLR\r\n";
}

class TChartDatabase
{
public:
    explicit TChartDatabase(const QByteArray &gedcom)
    {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        SetGrammarFilePath(QDir(QFileInfo(exe).path()).filePath(QStringLiteral("GED55.GMR")));
        const QString path = Dir.filePath(QStringLiteral("in.ged"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(gedcom);
        f.close();
        const QString folder = Dir.filePath(QStringLiteral("db"));
        CreateFamilyDatabase(folder);
        Tables.SetDatabaseAlias(folder, true);
        Tables.ClearTempDatabase();
        Ok = ImportGedcom(path, false, Tables, Dir.filePath(QStringLiteral("GedErr.txt")), {}).Started;
    }
    int CodeOf(const QString &firstNames)
    {
        TTable t(Tables.Database(), QStringLiteral("People"));
        if (!t.Open())
            return 0;
        for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next())
            if (t.AsString(QStringLiteral("Firstnames")) == firstNames)
                return int(t.AsInteger(QStringLiteral("Code")));
        return 0;
    }
    QTemporaryDir Dir;
    TFamilyTables Tables;
    bool Ok = false;
};

TGenerationRequest Request(int kind, int root, bool flagDuplicates)
{
    TGenerationRequest r;
    r.Kind = kind;
    r.RootCode = root;
    r.UndoName = QStringLiteral("bench");
    r.Options = DefaultImportOptions();
    r.Root.FlagDuplicates = flagDuplicates;
    return r;
}

using TLayout = TGenerationOutcome (*)(TChartEditor &, TFamilyTables &, const TGenerationRequest &, int, TGenerationHost &);

// `refused`: the run is expected to refuse the chart as too big.
void LayOut(benchmark::State &state, TChartDatabase &db, TLayout layout,
            const TGenerationRequest &request, bool refused = false)
{
    if (!db.Ok || request.RootCode <= 0) {
        state.SkipWithError("the database could not be built");
        return;
    }
    TGenerationHost host;
    int people = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<TChartEditor>();
        TScopedEditor scope(*editor);
        state.ResumeTiming();
        const TGenerationOutcome out = layout(*editor, db.Tables, request, -1, host);
        if (refused ? out.Ran || !out.TooBig : !out.Ran)
            state.SkipWithError(out.Ran ? "the chart was not refused" : qPrintable(out.Message));
        people = out.People;
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.counters["people"] = people;
}

TChartDatabase &FullDatabase()
{
    static TChartDatabase db(FullPedigree(4095));
    return db;
}
TChartDatabase &CollapsedDatabase()
{
    static TChartDatabase db(CollapsedPedigree(20));
    return db;
}

void WheelFullPedigree(benchmark::State &state)
{
    LayOut(state, FullDatabase(), LayOutWheel, Request(ckWheel, FullDatabase().CodeOf(QStringLiteral("I1")), true));
}
BENCHMARK(WheelFullPedigree)->Unit(benchmark::kMillisecond);

// The ancestral trees go through the whole generation run: set-up, walk, packing, finishing.
void AncestralFullPedigree(benchmark::State &state)
{
    TGenerationRequest r = Request(ckAncestral, FullDatabase().CodeOf(QStringLiteral("I1")), true);
    r.Root.Vertical = state.range(0) != 0;
    r.GridOn = false;
    LayOut(state, FullDatabase(), RunGeneration, r);
}
BENCHMARK(AncestralFullPedigree)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void AncestralCollapsedPedigree(benchmark::State &state)
{
    TGenerationRequest r = Request(ckAncestral, CollapsedDatabase().CodeOf(QStringLiteral("I1")), true);
    r.GridOn = false;
    LayOut(state, CollapsedDatabase(), RunGeneration, r);
}
BENCHMARK(AncestralCollapsedPedigree)->Unit(benchmark::kMillisecond);

void WheelCollapsedPedigree(benchmark::State &state)
{
    LayOut(state, CollapsedDatabase(), LayOutWheel,
           Request(ckWheel, CollapsedDatabase().CodeOf(QStringLiteral("I1")), true), true);
}
BENCHMARK(WheelCollapsedPedigree)->Unit(benchmark::kMillisecond);

} // namespace

ORRIMBER_APPLICATION_BENCHMARK_MAIN()
