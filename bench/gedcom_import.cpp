// GEDCOM import speed: royal92 (3,010 people) and a generated file of 100,000 people in
// families, written at run time, each read into a fresh database.
#include "data/FamilyDatabase.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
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

// Families of two parents and three children; the children marry into the next generation.
void WriteGeneratedFile(const QString &path, int people)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5\n2 FORM LINEAGE-LINKED\n1 CHAR ANSI\n";
    static const char *const names[] = {"Smith", "Jones", "Brown", "Taylor", "Wilson", "Evans", "Miller", "Hall"};
    static const char *const given[] = {"John", "Mary", "William", "Ann", "Thomas", "Elise", "George", "Jane"};
    const int families = people / 5;
    for (int i = 1; i <= people; ++i) {
        const int fam = (i - 1) / 5 + 1; // the family this person was born in or married into
        const int role = (i - 1) % 5;    // 0 husband, 1 wife, 2-4 children
        out << "0 @I" << i << "@ INDI\n1 NAME " << given[i % 8] << " /" << names[(i / 8) % 8] << "/\n";
        out << "1 SEX " << (role == 1 || role == 3 ? "F" : "M") << "\n";
        out << "1 BIRT\n2 DATE " << (1 + i % 28) << " MAR " << (1600 + i % 300) << "\n2 PLAC Parish " << (i % 700) << "\n";
        if (i % 3 == 0)
            out << "1 DEAT\n2 DATE ABT " << (1660 + i % 300) << "\n";
        if (i % 10 == 0)
            out << "1 NOTE Generated person " << i << "\n2 CONT with a second line\n";
        if (role < 2)
            out << "1 FAMS @F" << fam << "@\n";
        else if (fam > 1)
            out << "1 FAMC @F" << fam - 1 << "@\n";
    }
    for (int fam = 1; fam <= families; ++fam) {
        out << "0 @F" << fam << "@ FAM\n1 HUSB @I" << (fam - 1) * 5 + 1 << "@\n1 WIFE @I" << (fam - 1) * 5 + 2 << "@\n";
        if (fam < families)
            for (int c = 3; c <= 5; ++c)
                out << "1 CHIL @I" << fam * 5 + c << "@\n";
        out << "1 MARR\n2 DATE " << (1620 + fam % 300) << "\n";
    }
    out << "0 TRLR\n";
}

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

BENCHMARK_MAIN();
