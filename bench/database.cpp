// Loading people into a family database the way an import does: one transaction, date
// companions written for each row, every index built by the end.
#include "BenchMain.h"
#include "data/BulkLoad.h"
#include "data/FamilyDatabase.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Eight names in each list, indexed modulo 8; some contain non-ASCII letters, so UTF-8 text gets
// stored.
const char *const Surnames[] = {"Smith", "Jones", "Brown", "Taylor", "Wilson", "Évans", "Müller", "O'Neil"};
const char *const Firstnames[] = {"John", "Mary", "William", "Ann", "Thomas", "Élise", "George", "Jane"};

// A fresh database is created and opened for each iteration with the timer paused, so that setup
// is not measured.
void InsertPeople(benchmark::State &state)
{
    const int count = int(state.range(0));
    const DateFormat out{6, u' ', 0};
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CreateFamilyDatabase(dir.path());
        auto db = TDatabase::Open(dir.path(), false, false);
        TTable people(db, QStringLiteral("People"));
        people.Open();
        state.ResumeTiming();

        // The transaction opens before the bulk load and is committed only after bulk.Finish, so
        // all rows and the index build fall inside one transaction.
        TTransaction tx(*db);
        TBulkLoad bulk(*db, {QStringLiteral("People")});
        for (int i = 1; i <= count; ++i) {
            people.Insert();
            people.SetValue(QStringLiteral("Code"), i);
            // Surnames cycle with each person and first names every eight people, giving 64 pairs:
            // person 9 is Mary Jones.
            people.SetValue(QStringLiteral("Surname"), QString::fromUtf8(Surnames[i % 8]));
            people.SetValue(QStringLiteral("Firstnames"), QString::fromUtf8(Firstnames[(i / 8) % 8]));
            people.SetValue(QStringLiteral("Male"), (i & 1) != 0);
            GenDate d;
            QString err;
            // For i = 30 the text is "3 JAN 1730": the day is 1 + 30 % 28 and the year is 1700 +
            // 30 % 250.
            const QString text = QStringLiteral("%1 JAN %2").arg(1 + i % 28).arg(1700 + i % 250);
            ParseDate(d, text, err, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), false, GedcomDateFormat());
            const QString shown = FormatDate(d, 60, GedcomMonthTable(), false, GedcomQualifierWords(), GedcomDayNames(), out);
            // The date is parsed and formatted for every row, then stored under Birth date
            // together with its formatted text.
            StoreDateFields(people, QStringLiteral("Birth date"), d, shown);
            people.SetValue(QStringLiteral("Birth place"), QStringLiteral("Place %1").arg(i % 500));
            // Called after all other fields are set, just before Post.
            SetSearchDate(people);
            SetPersonDescription(people);
            // A failed post marks the benchmark as errored, but the loop goes on through the
            // remaining rows.
            if (!people.Post())
                state.SkipWithError("post failed");
        }
        bulk.Finish();
        tx.Commit();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// One iteration, since each iteration builds and fills a whole database.
BENCHMARK(InsertPeople)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Looking people up by code, and walking a family's children, as the layouts do.
struct TSmallTree
{
    // Holds 20,000 people and one Links row for each, all written in one transaction; Links is
    // read through OrderIdx.
    QTemporaryDir Dir;
    std::shared_ptr<TDatabase> Db;
    TTable People, Links;
    TSmallTree()
    {
        CreateFamilyDatabase(Dir.path());
        Db = TDatabase::Open(Dir.path(), false, false);
        People.SetDatabase(Db);
        People.SetTableName(QStringLiteral("People"));
        People.Open();
        Links.SetDatabase(Db);
        Links.SetTableName(QStringLiteral("Links"));
        Links.SetIndex(QStringLiteral("OrderIdx"));
        Links.Open();
        TTransaction tx(*Db);
        for (int i = 1; i <= 20000; ++i) {
            People.Insert();
            People.SetValue(QStringLiteral("Code"), i);
            People.SetValue(QStringLiteral("Surname"), QString::fromUtf8(Surnames[i % 8]));
            People.Post();
            // Family i / 4 has children i .. i + 3.
            Links.Insert();
            Links.SetValue(QStringLiteral("RecType"), QStringLiteral("F"));
            // Persons 1 to 4 go to family 1 with Order 10, 20, 30 and 0, so person 4 carries the
            // lowest Order. The 20,000 people make 5,000 families.
            Links.SetValue(QStringLiteral("PersFam"), (i - 1) / 4 + 1);
            Links.SetValue(QStringLiteral("ChildMarr"), i);
            Links.SetValue(QStringLiteral("Order"), double(i % 4 * 10));
            Links.Post();
        }
        tx.Commit();
    }
};

void SeekByCode(benchmark::State &state)
{
    TSmallTree tree;
    int code = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.People.FindKey({code}));
        // Codes cycle from 1 to 20,000 and then wrap: 20,000 % 20,000 + 1 is 1.
        code = code % 20000 + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SeekByCode);

// The import stores most values one field at a time: seek, edit, set, post.
void EditOneField(benchmark::State &state)
{
    TSmallTree tree;
    // All edits share one transaction, committed after the loop ends.
    TTransaction tx(*tree.Db);
    int code = 1, n = 0;
    for (auto _ : state) {
        tree.People.FindKey({code});
        tree.People.Edit();
        tree.People.SetValue(QStringLiteral("Firstnames"), QStringLiteral("Name %1").arg(++n % 977));
        tree.People.Post();
        code = code % 20000 + 1;
    }
    tx.Commit();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EditOneField);

void WalkChildren(benchmark::State &state)
{
    TSmallTree tree;
    int family = 1, children = 0;
    for (auto _ : state) {
        const QString f = QStringLiteral("F");
        // FindKey positions on the first Links row of the family. The loop then counts rows until
        // Next fails or PersFam changes, which is four rows per family here.
        if (tree.Links.FindKey({f, family}))
            do
                ++children;
            while (tree.Links.Next() && tree.Links.AsInteger(QStringLiteral("PersFam")) == family);
        // Families run from 1 to 5,000, matching 20,000 children at four per family.
        family = family % 5000 + 1;
    }
    benchmark::DoNotOptimize(children);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WalkChildren);

} // namespace

ORRIMBER_BENCHMARK_MAIN()
