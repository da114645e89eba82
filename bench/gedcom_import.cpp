// GEDCOM import speed: royal92 (3,010 people) and a generated file of 100,000 people with
// realistic names, dates, places, families of zero to eight children, notes and sources,
// written at run time; each is read into a fresh database.
#include "BenchMain.h"
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"
#include "GeneratedGedcom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void UseInstalledGrammar()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    SetGrammarFilePath(QDir(QFileInfo(exe).path()).filePath(QStringLiteral("GED55.GMR")));
}

QString SharedFile(const QString &name)
{
    const QByteArray env = qgetenv("ORRIMBER_SHARED_TESTDATA");
    const QString root = env.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../shared/testdata"))
                                       : QString::fromLocal8Bit(env);
    return QDir(root).filePath(name);
}

// The generated population (see GeneratedGedcom.h): the same file on every run.
void WriteGeneratedFile(const QString &path, int people) { generated_gedcom::WriteGeneratedGedcom(path, people); }

void Import(benchmark::State &state, const QString &path)
{
    UseInstalledGrammar();
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("input file missing");
        return;
    }
    int people = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CreateFamilyDatabase(dir.path());
        TFamilyTables tables;
        tables.SetDatabaseAlias(dir.path(), true);
        tables.ActivateDatabase(false);
        state.ResumeTiming();
        const TGedImportResult r = ImportGedcom(path, false, tables, dir.filePath(QStringLiteral("GedErr.txt")), {});
        if (!r.Started)
            state.SkipWithError("import did not start");
        people = r.RecordCounts.count(QStringLiteral("INDI")) ? r.RecordCounts.at(QStringLiteral("INDI")) : 0;
    }
    state.counters["people"] = people;
    state.SetItemsProcessed(state.iterations() * people);
}

void ImportRoyal92(benchmark::State &state) { Import(state, SharedFile(QStringLiteral("gedcom/samples/royal92.ged"))); }
BENCHMARK(ImportRoyal92)->Unit(benchmark::kMillisecond)->Iterations(3);

void ImportGenerated(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.ged"));
    WriteGeneratedFile(path, int(state.range(0)));
    Import(state, path);
}
BENCHMARK(ImportGenerated)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

ORRIMBER_BENCHMARK_MAIN()
