// The selection grids on a 100,000-person database: switching the sort column and typing into
// the incremental search box. Each should feel immediate (well under 20 ms).
#include "BenchMain.h"
#include "data/BulkLoad.h"
#include "data/FamilyDatabase.h"
#include "generate/RecordGrid.h"

#include <QTemporaryDir>
#include <random>

namespace {

const char *const Starts[] = {"Sm", "Jo", "Br", "Ta", "Wi", "Év", "Mü", "O'N", "Ha", "Kl", "Øs", "Pe", "Ra", "St", "Ve"};
const char *const Middles[] = {"a", "e", "i", "o", "u", "ä", "ö", "y"};
const char *const Ends[] = {"th", "nes", "wn", "lor", "son", "ans", "ller", "eil", "rt", "ck", "berg", "z", ""};
const char *const Places[] = {"London", "Oslo", "Zürich", "york", "Örebro", "Brno", "Paris", "Lyon"};

template <size_t N> const char *Pick(const char *const (&list)[N], std::mt19937 &rng) { return list[rng() % N]; }

QString Name(std::mt19937 &rng)
{
    return QString::fromUtf8(Pick(Starts, rng)) + QString::fromUtf8(Pick(Middles, rng)) + QString::fromUtf8(Pick(Ends, rng)) +
           QString::fromUtf8(Pick(Middles, rng)) + QString::fromUtf8(Pick(Ends, rng));
}

struct TGridDatabase
{
    QTemporaryDir Dir;
    std::shared_ptr<TDatabase> Db;
    std::vector<QString> Typed; // texts typed into the search box, a letter at a time

    explicit TGridDatabase(int count)
    {
        CreateFamilyDatabase(Dir.path());
        Db = TDatabase::Open(Dir.path(), false, false);
        TTable people(Db, QStringLiteral("People"));
        people.Open();
        std::mt19937 rng(42);
        TTransaction tx(*Db);
        TBulkLoad bulk(*Db, {QStringLiteral("People")});
        for (int i = 1; i <= count; ++i) {
            people.Insert();
            people.SetValue(QStringLiteral("Code"), i);
            if (i % 97 != 0) // some people have no surname
                people.SetValue(QStringLiteral("Surname"), Name(rng));
            people.SetValue(QStringLiteral("Firstnames"), Name(rng));
            people.SetValue(QStringLiteral("Search place"), QString::fromUtf8(Pick(Places, rng)));
            people.SetValue(QStringLiteral("Search date~J"), 2300000 + int(rng() % 80000));
            people.Post();
        }
        bulk.Finish();
        tx.Commit();
        for (int i = 0; i < 200; ++i) {
            const QString name = Name(rng);
            for (int k = 1; k <= 5; ++k)
                Typed.push_back(name.left(k));
        }
    }
};

TGridDatabase &Database()
{
    static TGridDatabase db(100000);
    return db;
}

// Each iteration sorts by another column: the grid reads that index's order.
void SortSwitch(benchmark::State &state)
{
    TGridDatabase &db = Database();
    TRecordGridModel grid(TGridKind::People);
    grid.SetDatabase(db.Db);
    int column = 1;
    for (auto _ : state) {
        column = column % 4 + 1; // surname, first names, date, place in turn
        if (!grid.SortBy(column))
            state.SkipWithError("sort failed");
        benchmark::DoNotOptimize(grid.CodeAt(0));
    }
}
BENCHMARK(SortSwitch)->Unit(benchmark::kMillisecond);

// 1,000 searches as a user types names letter by letter, with the shown row read each time.
void IncrementalSearch(benchmark::State &state)
{
    TGridDatabase &db = Database();
    TRecordGridModel grid(TGridKind::People);
    grid.SetDatabase(db.Db);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const QString &text : db.Typed) {
            const int row = grid.Search(text);
            sum += grid.CodeAt(row) + grid.Cell(row, 1).size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(db.Typed.size()));
}
BENCHMARK(IncrementalSearch)->Unit(benchmark::kMillisecond);

// Looking a typed code up in the surname order.
void CodeLookup(benchmark::State &state)
{
    TGridDatabase &db = Database();
    TRecordGridModel grid(TGridKind::People);
    grid.SetDatabase(db.Db);
    qint64 code = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.RowOfCode(code));
        code = code * 7919 % 100000 + 1;
    }
}
BENCHMARK(CodeLookup)->Unit(benchmark::kMicrosecond);

} // namespace

ORRIMBER_BENCHMARK_MAIN();
