// The selection grids: their order equals the walk of the database's own indexes, searches
// land on the nearest key without regard to case, and codes are found in any order.
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"
#include "generate/RecordGrid.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct TPersonRow
{
    int Code;
    const char *Surname, *Firstnames, *Place;
    int SearchDay; // 0: no search date
};

// Accents that fold (É/é, Ö/ö), a letter of Windows-1252's upper half (Š), empty and missing
// surnames, equal keys told apart by the primary key.
const TPersonRow PeopleRows[] = {
    {5, "évans", "Zoë", "Zürich", 2400000}, {3, "Evans", "adam", "york", 2300000},
    {9, "", "Nobody", "", 0},                {2, nullptr, "Missing", nullptr, 2350000},
    {7, "Öberg", "Åsa", "Örebro", 2380000},  {4, "oberg", "Carl", "Oslo", 2380000},
    {8, "Šimek", "Jan", "Brno", 2390000},    {1, "smith", "John", "London", 0},
    {6, "Smith", "john", "london", 2310000}, {10, "Evans", "Adam", "York", 2300000},
};

class RecordGridTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    std::shared_ptr<TDatabase> Db;

    void SetUp() override
    {
        const QString folder = Dir.filePath(QStringLiteral("db"));
        CreateFamilyDatabase(folder);
        Db = TDatabase::Open(folder, false, false);
        TTable p(Db, QStringLiteral("People"));
        ASSERT_TRUE(p.Open());
        for (const TPersonRow &r : PeopleRows) {
            ASSERT_TRUE(p.Insert());
            p.SetValue(QStringLiteral("Code"), r.Code);
            if (r.Surname)
                p.SetValue(QStringLiteral("Surname"), QString::fromUtf8(r.Surname));
            p.SetValue(QStringLiteral("Firstnames"), QString::fromUtf8(r.Firstnames));
            if (r.Place)
                p.SetValue(QStringLiteral("Search place"), QString::fromUtf8(r.Place));
            if (r.SearchDay) {
                p.SetValue(QStringLiteral("Search date~J"), r.SearchDay);
                p.SetValue(QStringLiteral("Search date~D"), QStringLiteral("day %1").arg(r.SearchDay));
            }
            ASSERT_TRUE(p.Post()) << qPrintable(p.LastError());
        }
        TTable f(Db, QStringLiteral("Families"));
        ASSERT_TRUE(f.Open());
        const char *fathers[] = {"Öberg Carl", "ash Bo", "", "Ash Al"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(f.Insert());
            f.SetValue(QStringLiteral("Code"), i + 1);
            f.SetValue(QStringLiteral("Fathers name"), QString::fromUtf8(fathers[i]));
            f.SetValue(QStringLiteral("Mothers name"), QStringLiteral("M%1").arg(4 - i));
            ASSERT_TRUE(f.Post()) << qPrintable(f.LastError());
        }
    }

    // The codes in the order the table cursor walks an index.
    std::vector<qint64> CursorOrder(const QString &table, const QString &index)
    {
        TTable t(Db, table);
        EXPECT_TRUE(t.Open());
        EXPECT_TRUE(t.SetIndex(index)) << qPrintable(t.LastError());
        std::vector<qint64> codes;
        for (bool ok = t.First(); ok && !t.Eof(); t.Next())
            codes.push_back(t.AsInteger(QStringLiteral("Code")));
        return codes;
    }

    static std::vector<qint64> GridOrder(const TRecordGridModel &grid)
    {
        std::vector<qint64> codes;
        for (int row = 0; row < grid.Count(); ++row)
            codes.push_back(grid.CodeAt(row));
        return codes;
    }
};

TEST_F(RecordGridTest, EveryColumnFollowsItsIndex)
{
    for (TGridKind kind : {TGridKind::People, TGridKind::Families}) {
        TRecordGridModel grid(kind);
        ASSERT_TRUE(grid.SetDatabase(Db)) << qPrintable(grid.LastError());
        EXPECT_EQ(grid.SortColumn(), 1) << "starts by surname or father's name";
        const QString table = kind == TGridKind::People ? QStringLiteral("People") : QStringLiteral("Families");
        for (int column = 0; column < 5; ++column) {
            ASSERT_TRUE(grid.SortBy(column)) << qPrintable(grid.LastError());
            const std::vector<qint64> expected = CursorOrder(table, GridColumns(kind)[column].Index);
            EXPECT_EQ(GridOrder(grid), expected) << qPrintable(table) << " column " << column;
            EXPECT_EQ(grid.Count(), kind == TGridKind::People ? 10 : 4);
        }
    }
}

TEST_F(RecordGridTest, SurnameOrderFoldsCaseAndAccentsOfTheCodePage)
{
    TRecordGridModel grid(TGridKind::People);
    ASSERT_TRUE(grid.SetDatabase(Db));
    // Missing and empty surnames first; equal names by first names, search date and code;
    // letters beyond ASCII fold to their small forms and then sort by character, after "z".
    const std::vector<qint64> expected = {2, 9, 3, 10, 4, 1, 6, 5, 7, 8};
    EXPECT_EQ(GridOrder(grid), expected);
    EXPECT_EQ(grid.Cell(0, 2), QStringLiteral("Missing"));
    EXPECT_EQ(grid.Cell(9, 1), QStringLiteral("Šimek"));
}

TEST_F(RecordGridTest, SearchLandsOnTheNearestKey)
{
    struct TCase
    {
        int Column;
        const char *Text;
        qint64 Code; // the code of the row found
    };
    const TCase cases[] = {
        {1, "", 2},          // the first row
        {1, "EV", 3},        // case-blind prefix
        {1, "evanz", 4},     // between two keys: the next one ("oberg")
        {1, "ÉVANS", 5},     // accented capitals fold as the index folds them
        {1, "OBERG", 4},     //
        {1, "öb", 7},        //
        {1, "smith", 1},     // equal keys: the first of them
        {1, "ŽŽ", 8},        // past the end: the last row
        {2, "JOHN", 1},      // first names
        {4, "örebro", 7},    // place
        {4, "L", 1},         //
    };
    TRecordGridModel grid(TGridKind::People);
    ASSERT_TRUE(grid.SetDatabase(Db));
    for (const TCase &c : cases) {
        ASSERT_TRUE(grid.SortBy(c.Column));
        ASSERT_TRUE(grid.SearchEnabled());
        const int row = grid.Search(QString::fromUtf8(c.Text));
        EXPECT_EQ(grid.CodeAt(row), c.Code) << c.Text;
    }
    for (int column : {0, 3}) {
        ASSERT_TRUE(grid.SortBy(column));
        EXPECT_FALSE(grid.SearchEnabled());
        EXPECT_EQ(grid.Search(QStringLiteral("a")), -1);
    }
}

TEST_F(RecordGridTest, CodesAreFoundInEveryOrderAndChangesAreSeen)
{
    TRecordGridModel grid(TGridKind::People);
    ASSERT_TRUE(grid.SetDatabase(Db));
    for (int column = 0; column < 5; ++column) {
        ASSERT_TRUE(grid.SortBy(column));
        for (const TPersonRow &r : PeopleRows)
            EXPECT_EQ(grid.CodeAt(grid.RowOfCode(r.Code)), r.Code);
        EXPECT_EQ(grid.RowOfCode(99), -1);
    }
    EXPECT_EQ(grid.CodeAt(-1), -1);
    EXPECT_EQ(grid.CodeAt(grid.Count()), -1);

    ASSERT_TRUE(grid.SortBy(1));
    TTable p(Db, QStringLiteral("People"));
    ASSERT_TRUE(p.Open());
    ASSERT_TRUE(p.Insert());
    p.SetValue(QStringLiteral("Code"), 11);
    p.SetValue(QStringLiteral("Surname"), QStringLiteral("Aaron"));
    ASSERT_TRUE(p.Post());
    ASSERT_TRUE(grid.Refresh());
    EXPECT_EQ(grid.Count(), 11);
    EXPECT_EQ(grid.CodeAt(2), 11);
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("Aaron"));
}

TEST_F(RecordGridTest, HeadersAndAnEmptyGrid)
{
    TRecordGridModel people(TGridKind::People), families(TGridKind::Families);
    QStringList p, f;
    for (int i = 0; i < 5; ++i) {
        p << people.headerData(i, Qt::Horizontal).toString();
        f << families.headerData(i, Qt::Horizontal).toString();
    }
    EXPECT_EQ(p, (QStringList{"Code", "Surname", "Firstnames", "Birth date", "Birth place"}));
    EXPECT_EQ(f, (QStringList{"Code", "Fathers name", "Mothers name", "Marriage date", "Marriage place"}));
    EXPECT_EQ(people.Count(), 0);
    EXPECT_EQ(people.Search(QStringLiteral("a")), -1);
    EXPECT_EQ(people.RowOfCode(1), -1);
}

} // namespace
