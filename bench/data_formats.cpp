// Data text expansion speed: the five standard formats for every person and family of the
// import benchmark's generated 100,000-person file, with a replacement list applied to every
// text. The database is imported once, before timing.
#include "BenchMain.h"
#include "GeneratedGedcom.h"
#include "data/FamilyDatabase.h"
#include "data/TableCursor.h"
#include "gedcom/GedcomGrammar.h"
#include "gedcom/GedcomImport.h"
#include "generate/DataFormat.h"
#include "generate/LinkExpander.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Generates and imports the 100,000-person file once. Only the folder path outlives the
// constructor, because the tables are local to it; each benchmark opens its own database on that
// folder. Ok stays false unless the import started.
struct TGeneratedDb
{
    QTemporaryDir Dir;
    QString Folder;
    bool Ok = false;
    TGeneratedDb()
    {
        const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        SetGrammarFilePath(QDir(QFileInfo(exe).path()).filePath(QStringLiteral("GED55.GMR")));
        const QString ged = Dir.filePath(QStringLiteral("generated.ged"));
        generated_gedcom::WriteGeneratedGedcom(ged, 100000);
        Folder = Dir.filePath(QStringLiteral("db"));
        CreateFamilyDatabase(Folder);
        TFamilyTables tables;
        tables.SetDatabaseAlias(Folder, true);
        tables.ActivateDatabase(false);
        Ok = ImportGedcom(ged, false, tables, Dir.filePath(QStringLiteral("GedErr.txt")), {}).Started;
    }
};

// A function-local static, so the import runs on the first call, before either benchmark's timing
// loop, and both benchmarks share it.
TGeneratedDb &Generated()
{
    static TGeneratedDb db;
    return db;
}

// Three replacements; only the second passes true as its third field.
TReplacementList SampleReplacements()
{
    return {{QStringLiteral("Street"), QStringLiteral("St."), false},
            {QStringLiteral("Saint "), QStringLiteral("St "), true},
            {QStringLiteral("England"), QStringLiteral("Eng."), false}};
}

// Walks People and Families in key order, expanding the person formats against each person
// and the family formats against each family, as the layouts do when they visit a record.
void ExpandStandardFormats(benchmark::State &state)
{
    TGeneratedDb &g = Generated();
    if (!g.Ok) {
        state.SkipWithError("import failed");
        return;
    }
    auto db = TDatabase::Open(g.Folder, true, false);
    TTable people(db, QStringLiteral("People")), families(db, QStringLiteral("Families")),
        notes(db, QStringLiteral("Notes")), ufields(db, QStringLiteral("UFields"));
    // All four tables are opened before use: Notes and UFields are handed to the expander, while
    // People and Families are walked.
    for (TTable *t : {&people, &families, &notes, &ufields})
        t->Open();
    // The snapshot is held for the whole function, across every iteration.
    TReadSnapshot snapshot(db);
    TFormatExpander expander(notes, ufields);
    expander.Settings.PrivacyLimit = INT32_MAX;
    QString formats[DataTypeCount];
    // Formats are joined once, outside the timing loop, and indexed by data type, so the joining
    // is not timed.
    for (int i = 0; i < DataTypeCount; ++i)
        formats[i] = JoinFormat(DefaultFormat(i));
    const TReplacementList reps = SampleReplacements();
    int64_t expansions = 0, chars = 0;
    for (auto _ : state) {
        for (bool ok = people.First(); ok; ok = people.Next()) {
            const qint64 code = people.AsInteger(QStringLiteral("Code"));
            // The person formats are the data types from dtName through dtPersonDetails, and the
            // family formats run from dtMarriageDetails through dtMarriageIndicator. These loops
            // rely on that order of the data type values.
            for (int i = dtName; i <= dtPersonDetails; ++i) {
                // Each expansion goes through the replacement list before its length is added, so
                // both steps are timed together.
                const QString text = ApplyReplacements(expander.ExpandFormat(formats[i], people, PersonRecType, code), reps);
                chars += text.size();
                ++expansions;
            }
        }
        for (bool ok = families.First(); ok; ok = families.Next()) {
            const qint64 code = families.AsInteger(QStringLiteral("Code"));
            for (int i = dtMarriageDetails; i <= dtMarriageIndicator; ++i) {
                const QString text = ApplyReplacements(expander.ExpandFormat(formats[i], families, FamilyRecType, code), reps);
                chars += text.size();
                ++expansions;
            }
        }
    }
    // The summed length keeps every expanded text in use.
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(expansions);
    // The total over all iterations divided by their number (3 here), giving the expansions made
    // in one pass.
    state.counters["expansions"] = double(expansions) / double(state.iterations());
}
// Fixed at three passes, each a full walk of every person and family.
BENCHMARK(ExpandStandardFormats)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same texts through their links, each record found by its code as an update does.
void ExpandStandardLinks(benchmark::State &state)
{
    TGeneratedDb &g = Generated();
    if (!g.Ok) {
        state.SkipWithError("import failed");
        return;
    }
    // The codes are read in their own block, so that database and its tables are closed before
    // timing starts and the loop only does lookups by code.
    std::vector<int32_t> personCodes, familyCodes;
    {
        auto db = TDatabase::Open(g.Folder, true, false);
        TTable people(db, QStringLiteral("People")), families(db, QStringLiteral("Families"));
        people.Open();
        families.Open();
        for (bool ok = people.First(); ok; ok = people.Next())
            personCodes.push_back(int32_t(people.AsInteger(QStringLiteral("Code"))));
        for (bool ok = families.First(); ok; ok = families.Next())
            familyCodes.push_back(int32_t(families.AsInteger(QStringLiteral("Code"))));
    }
    // Here the replacements are set on the expander itself, rather than applied by the caller as
    // in the benchmark above.
    TLinkExpander expander;
    expander.UpdateSettings.PrivacyLimit = INT32_MAX;
    expander.Replacements = SampleReplacements();
    // One link is reused for every expansion; its table, record code and format are changed in
    // place before each call.
    TTreeLink link;
    link.DbIndex = 0;
    link.Locked = 0;
    QString formats[DataTypeCount];
    for (int i = 0; i < DataTypeCount; ++i)
        formats[i] = JoinFormat(DefaultFormat(i));
    int64_t expansions = 0, chars = 0;
    // One text buffer is passed to every expansion, and its length is read after each call.
    QString text;
    for (auto _ : state) {
        link.TableName = QStringLiteral("People");
        for (int32_t code : personCodes) {
            link.RecordCode = code;
            for (int i = dtName; i <= dtPersonDetails; ++i) {
                link.Format = formats[i];
                expander.Expand(link, g.Folder, true, text);
                chars += text.size();
                ++expansions;
            }
        }
        link.TableName = QStringLiteral("Families");
        for (int32_t code : familyCodes) {
            link.RecordCode = code;
            for (int i = dtMarriageDetails; i <= dtMarriageIndicator; ++i) {
                link.Format = formats[i];
                expander.Expand(link, g.Folder, true, text);
                chars += text.size();
                ++expansions;
            }
        }
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(expansions);
}
// A single pass over every person and family.
BENCHMARK(ExpandStandardLinks)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

ORRIMBER_BENCHMARK_MAIN()
