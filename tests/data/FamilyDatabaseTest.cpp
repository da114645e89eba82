/*
 * Exercises the family database layer on a fresh database built in a temporary folder for each
 * test. It covers the schema and its indexes, the TTable cursor (walks, seeks, ranges, edits and
 * deletes), the case-insensitive collation and its folded keys, code numbering, link queries,
 * derived description fields, user-field changes and the TFamilyTables set. The FamilyDb fixture
 * creates and opens the database and gives helpers that post people and links and that walk a
 * table into a string list. Most tests write rows through Insert, SetValue and Post, then read
 * them back by key or by walk. A few tests run without the fixture, on their own folder or on the
 * collation functions alone.
 */
#include "data/DateWords.h"
#include "data/FamilyDatabase.h"
#include "generate/FamilyLinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <tuple>

namespace {

class FamilyDb : public ::testing::Test
{
protected:
    // CreateFamilyDatabase builds every table before Open, so each test body starts on empty
    // tables; NextCode later returns 1 for an untouched table.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Folder = Dir.filePath(u"db"_qs);
        CreateFamilyDatabase(Folder);
        Db = TDatabase::Open(Folder, false, false);
    }

    // Posts one People row. Birth date and place are written only when given, so an empty argument
    // leaves those fields null. A failed ASSERT here returns from this helper only; the calling
    // test goes on.
    void AddPerson(TTable &people, int code, const QString &first, const QString &surname, bool male,
                   const QString &birth = QString(), const QString &birthPlace = QString())
    {
        ASSERT_TRUE(people.Insert());
        people.SetValue(u"Code"_qs, code);
        people.SetValue(u"Firstnames"_qs, first);
        people.SetValue(u"Surname"_qs, surname);
        people.SetValue(u"Male"_qs, male);
        if (!birth.isEmpty())
            StoreBirth(people, birth);
        if (!birthPlace.isEmpty())
            people.SetValue(u"Birth place"_qs, birthPlace);
        ASSERT_TRUE(people.Post()) << qPrintable(people.LastError());
    }

    // Parses the text with the GEDCOM word tables and stores it in "Birth date" and its
    // companions, with the display text formatted by the user tables. A phrase such as "'in his
    // youth" is accepted too, as DerivedFields relies on.
    void StoreBirth(TTable &people, const QString &text)
    {
        GenDate d;
        QString err;
        ASSERT_TRUE(ParseDate(d, text, err, GedcomQualifierWords(), GedcomDayNames(), GedcomMonthTable(), false,
                              GedcomDateFormat()));
        StoreDateFields(people, u"Birth date"_qs, d,
                        FormatDate(d, 60, UserMonthTable(), false, UserQualifierWords(), UserDayNames(), DateFormat{1, u' ', 0}));
    }

    // In these tests a "P" link puts person PersFam into family ChildMarr as a partner, and an "F"
    // link puts child ChildMarr into family PersFam. Order is compared as a number within one
    // RecType and PersFam.
    void AddLink(TTable &links, const QString &type, int persFam, int childMarr, double order)
    {
        ASSERT_TRUE(links.Insert());
        links.SetValue(u"RecType"_qs, type);
        links.SetValue(u"PersFam"_qs, persFam);
        links.SetValue(u"ChildMarr"_qs, childMarr);
        links.SetValue(u"Order"_qs, order);
        links.SetValue(u"Definite"_qs, true);
        ASSERT_TRUE(links.Post()) << qPrintable(links.LastError());
    }

    // Reads one field from each row in the current index order, within any range set. It stops
    // when First or Next fails or when Eof is set.
    QStringList Walk(TTable &t, const QString &field)
    {
        QStringList out;
        for (bool ok = t.First(); ok && !t.Eof(); ok = t.Next())
            out << t.AsString(field);
        return out;
    }

    QTemporaryDir Dir;
    QString Folder;
    std::shared_ptr<TDatabase> Db;
};

} // namespace

TEST_F(FamilyDb, SchemaMatchesTheTableLayout)
{
    const QStringList names = Db->TableNames();
    for (const TTableDef &want : FamilyTableDefs()) {
        ASSERT_TRUE(names.contains(want.Name)) << qPrintable(want.Name);
        TTableDef got;
        // Each layout read back from the database must match the built-in definition field by
        // field, including type and size, and index by index.
        ASSERT_TRUE(ReadTableDef(*Db, want.Name, got));
        EXPECT_EQ(got.Description, want.Description);
        EXPECT_EQ(got.UserMajor, 3);
        ASSERT_EQ(got.Fields.size(), want.Fields.size()) << qPrintable(want.Name);
        for (size_t i = 0; i < want.Fields.size(); ++i) {
            EXPECT_EQ(got.Fields[i].Name, want.Fields[i].Name);
            EXPECT_EQ(int(got.Fields[i].Type), int(want.Fields[i].Type)) << qPrintable(want.Fields[i].Name);
            EXPECT_EQ(got.Fields[i].Size, want.Fields[i].Size) << qPrintable(want.Fields[i].Name);
        }
        ASSERT_EQ(got.Indexes.size(), want.Indexes.size());
        for (size_t i = 0; i < want.Indexes.size(); ++i) {
            EXPECT_EQ(got.Indexes[i].Name, want.Indexes[i].Name);
            EXPECT_EQ(got.Indexes[i].Fields, want.Indexes[i].Fields);
            EXPECT_EQ(got.Indexes[i].Options, want.Indexes[i].Options);
            // The SQLite index exists with the same uniqueness.
            sqlite3_stmt *s = Db->Prepare(u"SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"_qs);
            TDatabase::Bind(s, 1, want.Name);
            TDatabase::Bind(s, 2, SqlIndexName(want.Name, want.Indexes[i].Name));
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW) << qPrintable(want.Indexes[i].Name);
            EXPECT_EQ(sqlite3_column_int(s, 0) != 0, want.Indexes[i].Unique());
            sqlite3_reset(s);
        }
    }
    TTableDef people, families;
    ReadTableDef(*Db, u"People"_qs, people);
    ReadTableDef(*Db, u"Families"_qs, families);
    // The standard counts are the built-in field counts before any user field is added.
    EXPECT_EQ(int(people.Fields.size()), PeopleStandardFieldCount);
    EXPECT_EQ(int(families.Fields.size()), FamiliesStandardFieldCount);
    // Positions are fixed: "Birth date" at 5 and its ~B companion at 8, with ~D and ~J at 6 and 7,
    // the same D, J, B order that a user date field gets later.
    EXPECT_EQ(people.Fields[5].Name, u"Birth date"_qs);
    EXPECT_EQ(people.Fields[8].Name, u"Birth date~B"_qs);
    EXPECT_EQ(people.Fields[8].Size, 70);
    // Creating again keeps what is there.
    TTable t(Db, u"Layers"_qs);
    ASSERT_TRUE(t.Open());
    t.Insert();
    t.SetValue(u"Code"_qs, 1);
    ASSERT_TRUE(t.Post());
    CreateFamilyDatabase(Folder);
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_TRUE(FamilyDatabaseExists(Folder));
    EXPECT_FALSE(FamilyDatabaseExists(Dir.filePath(u"nothing"_qs)));
}

// The companions of every date field in every table are found where the name says, and a
// field without companions has none.
TEST_F(FamilyDb, DateCompanionsOfEveryTable)
{
    int dates = 0;
    for (const TTableDef &def : FamilyTableDefs()) {
        TTable t(Db, def.Name);
        ASSERT_TRUE(t.Open()) << qPrintable(def.Name);
        for (const TFieldDef &f : def.Fields) {
            // This also covers fields that are not dates: there, DateCompanionIndex and FieldIndex
            // of "name~kind" must both give -1.
            for (const char kind : {'D', 'J', 'B'})
                EXPECT_EQ(DateCompanionIndex(t, f.Name, kind), t.FieldIndex(f.Name + u'~' + QLatin1Char(kind)))
                    << qPrintable(def.Name + u'.' + f.Name) << kind;
            dates += f.Type == TFieldType::Date;
        }
    }
    // Counting date fields shows the loop did check companions that exist, not only absent ones.
    EXPECT_GT(dates, 5);
    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    EXPECT_EQ(DateCompanionIndex(people, u"Surname"_qs, 'D'), -1);
    // The plain field name is matched case-blind before the companion suffix is added.
    EXPECT_EQ(DateCompanionIndex(people, u"birth DATE"_qs, 'J'), people.FieldIndex(u"Birth date~J"_qs)); // names are case-blind
}

TEST_F(FamilyDb, CaseInsensitiveIndexesFoldWindows1252Letters)
{
    EXPECT_EQ(CompareCaseInsensitive("\xc3\x89mile", 6, "\xc3\xa9MILE", 6), 0); // Émile
    EXPECT_EQ(CompareCaseInsensitive("\xc5\x92uvre", 6, "\xc5\x93UVRE", 6), 0); // Œ/œ
    EXPECT_LT(CompareCaseInsensitive("abc", 3, "ABD", 3), 0);
    // When one text is a prefix of the other, the shorter one sorts first.
    EXPECT_LT(CompareCaseInsensitive("ab", 2, "AB\xc3\xa9", 4), 0);
    // Texts that share their first bytes, a character cut in two or a lead byte standing
    // alone: the comparison goes back to where the character begins.
    struct
    {
        const char *A, *B;
        int Sign;
    } cases[] = {
        {"abc\xc3\x89", "abc\xc3\xa9", 0},                   // É and é after a shared "abc\xc3"
        {"M\xc3\xbcller", "M\xc3\x9cller", 0},               // ü and Ü
        {"Smithson-\xc3\x89vans", "Smithson-\xc3\xa9vant", -1}, // past the 8-byte steps
        {"\xc3", "\xc3\x80", 1},                              // a lone Ã (ã) after À (à)
        {"\xc3" "A", "\xc3\xa9", -1},                          // Ã before 'A' stands alone: ã before é
        {"same text", "same text", 0},
        {"same text", "same text!", -1},
    };
    // Only the sign of the result is compared, since the comparison is not bound to return -1, 0
    // or 1.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const auto &c : cases) {
        const int la = int(strlen(c.A)), lb = int(strlen(c.B));
        EXPECT_EQ(sign(CompareCaseInsensitive(c.A, la, c.B, lb)), c.Sign) << c.A << " / " << c.B;
        // Swapping the arguments must flip the sign, so each case checks both orders.
        EXPECT_EQ(sign(CompareCaseInsensitive(c.B, lb, c.A, la)), -c.Sign) << c.B << " / " << c.A;
    }

    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    AddPerson(people, 1, u"Zoe"_qs, u"smith"_qs, false);
    AddPerson(people, 2, u"Ann"_qs, u"ÉCLAIR"_qs, false);
    AddPerson(people, 3, u"Bob"_qs, u"Smith"_qs, true);
    AddPerson(people, 4, u"Cy"_qs, u"éclair"_qs, true);
    AddPerson(people, 5, u"Al"_qs, u"Adams"_qs, true);
    ASSERT_TRUE(people.SetIndex(u"IdxSurname"_qs));
    // Equal surnames in any case sit together, ordered by first names.
    EXPECT_EQ(Walk(people, u"Firstnames"_qs), (QStringList{u"Al"_qs, u"Bob"_qs, u"Zoe"_qs, u"Ann"_qs, u"Cy"_qs}));
    // A key shorter than the index matches on its leading field only and lands on the first such
    // row, here Bob.
    ASSERT_TRUE(people.FindKey({u"SMITH"_qs}));
    EXPECT_EQ(people.AsString(u"Firstnames"_qs), u"Bob"_qs);
    ASSERT_TRUE(people.FindKey({u"Éclair"_qs, u"CY"_qs}));
    EXPECT_EQ(people.AsInteger(u"Code"_qs), 4);
    // FindNearest goes to the first key not below "b": nothing starts at or after "b" before the
    // Smiths, so it lands on Bob Smith.
    ASSERT_TRUE(people.FindNearest({u"b"_qs}));
    EXPECT_EQ(people.AsString(u"Firstnames"_qs), u"Bob"_qs);
    // Bounds that differ only in case still enclose both Smiths, because the range uses the same
    // case-blind comparison.
    ASSERT_TRUE(people.SetRange({u"SMITH"_qs}, {u"smith"_qs}));
    EXPECT_EQ(Walk(people, u"Firstnames"_qs), (QStringList{u"Bob"_qs, u"Zoe"_qs}));
    ASSERT_TRUE(people.FindKey({u"Smith"_qs, u"zoe"_qs}));
    EXPECT_EQ(people.AsInteger(u"Code"_qs), 1);
    people.CancelRange();

    // A unique case-insensitive index refuses a second spelling.
    TTable layers(Db, u"Layers"_qs);
    ASSERT_TRUE(layers.Open());
    layers.Insert();
    layers.SetValue(u"Code"_qs, 1);
    layers.SetValue(u"Description"_qs, u"Älter"_qs);
    ASSERT_TRUE(layers.Post());
    layers.Insert();
    layers.SetValue(u"Code"_qs, 2);
    layers.SetValue(u"Description"_qs, u"äLTER"_qs);
    // The second Description differs from the first only in case, so the unique case-insensitive
    // index on Layers refuses the post and sets LastError.
    EXPECT_FALSE(layers.Post());
    EXPECT_FALSE(layers.LastError().isEmpty());
    // Cancel drops the refused insert, so only the first row stays.
    layers.Cancel();
    EXPECT_EQ(layers.RecordCount(), 1);
}

TEST_F(FamilyDb, CursorWalksSeeksAndRanges)
{
    TTable links(Db, u"Links"_qs);
    ASSERT_TRUE(links.Open());
    AddLink(links, u"F"_qs, 7, 30, 20);
    AddLink(links, u"F"_qs, 7, 10, 10);
    AddLink(links, u"F"_qs, 7, 20, 30);
    AddLink(links, u"F"_qs, 8, 40, 10);
    AddLink(links, u"P"_qs, 1, 7, 10);
    ASSERT_TRUE(links.SetIndex(u"OrderIdx"_qs));
    // OrderIdx keys on RecType, PersFam and Order. The range on the first two fields keeps family
    // 7's three child links, and the walk follows Order: 10, 20, 30 give ChildMarr 10, 30 and 20.
    ASSERT_TRUE(links.SetRange({u"F"_qs, 7}, {u"F"_qs, 7}));
    EXPECT_EQ(Walk(links, u"ChildMarr"_qs), (QStringList{u"10"_qs, u"30"_qs, u"20"_qs}));
    EXPECT_EQ(links.RecordCount(), 3);
    // Last both shows the final row and reports Eof, so the backward loop below stops on Bof
    // instead.
    ASSERT_TRUE(links.Last());
    EXPECT_TRUE(links.Eof());
    EXPECT_EQ(links.AsInteger(u"ChildMarr"_qs), 20);
    QStringList backwards;
    for (bool ok = links.Last(); ok && !links.Bof(); ok = links.Prior())
        backwards << links.AsString(u"ChildMarr"_qs);
    EXPECT_EQ(backwards, (QStringList{u"20"_qs, u"30"_qs, u"10"_qs}));
    links.CancelRange();
    EXPECT_EQ(links.RecordCount(), 5);

    // A seek that fails leaves the cursor where it was; one that succeeds walks on from there.
    ASSERT_TRUE(links.FindKey({u"F"_qs, 8}));
    // The failed seek for family 99 leaves the cursor on the row found for family 8.
    EXPECT_FALSE(links.FindKey({u"F"_qs, 99}));
    EXPECT_EQ(links.AsInteger(u"PersFam"_qs), 8);
    ASSERT_TRUE(links.Next());
    // "P" sorts after "F", so the row after family 8's link is the only "P" link, and the next
    // move fails at the end.
    EXPECT_EQ(links.AsString(u"RecType"_qs), u"P"_qs);
    EXPECT_FALSE(links.Next());
    EXPECT_TRUE(links.Eof());
    // No key (F, 7, 25) exists, so the cursor lands on the next one, Order 30, which is ChildMarr
    // 20.
    ASSERT_TRUE(links.FindNearest({u"F"_qs, 7, 25}));
    EXPECT_EQ(links.AsInteger(u"ChildMarr"_qs), 20);

    // Editing a key moves the row; the cursor follows it.
    ASSERT_TRUE(links.FindKey({u"F"_qs, 7, 10}));
    // Order goes from 10 to 40, so this row moves to the end of family 7. Prior from it reaches
    // Order 30, which is ChildMarr 20.
    ASSERT_TRUE(links.Edit());
    links.SetValue(u"Order"_qs, 40.0);
    ASSERT_TRUE(links.Post());
    ASSERT_TRUE(links.Prior());
    EXPECT_EQ(links.AsInteger(u"ChildMarr"_qs), 20);

    // Deleting during a walk moves to the next row.
    links.SetRange({u"F"_qs, 7}, {u"F"_qs, 7});
    // First is now Order 20 (ChildMarr 30). Delete removes it and leaves the cursor on Order 30
    // (ChildMarr 20) without a Next.
    ASSERT_TRUE(links.First());
    ASSERT_TRUE(links.Delete());
    EXPECT_EQ(links.AsInteger(u"ChildMarr"_qs), 20);
    EXPECT_EQ(links.RecordCount(), 2);

    // A second cursor on the same table sees rows the first adds during its walk.
    TTable other(Db, u"Links"_qs);
    ASSERT_TRUE(other.Open());
    other.SetIndex(u"CFMIdx"_qs);
    ASSERT_TRUE(other.First());
    int seen = 0;
    bool added = false;
    for (bool ok = true; ok && !other.Eof(); ok = other.Next()) {
        ++seen;
        if (!added) {
            AddLink(links, u"P"_qs, 99, 99, 10);
            added = true;
        }
    }
    EXPECT_EQ(seen, 5);
}

TEST_F(FamilyDb, NullKeysSortFirstAndStringsAreCut)
{
    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    AddPerson(people, 1, u"A"_qs, u"X"_qs, true, u"1900"_qs);
    AddPerson(people, 2, u"B"_qs, u"X"_qs, true);
    AddPerson(people, 3, u"C"_qs, u"X"_qs, true, u"1800"_qs);
    people.SetIndex(u"IdxBirthDate"_qs);
    // The row with no birth date (code 2) sorts before 1800 (code 3) and 1900 (code 1).
    EXPECT_EQ(Walk(people, u"Code"_qs), (QStringList{u"2"_qs, u"3"_qs, u"1"_qs}));
    // An invalid QVariant in a key seeks the null value.
    ASSERT_TRUE(people.FindKey({QVariant()}));
    EXPECT_EQ(people.AsInteger(u"Code"_qs), 2);

    people.Insert();
    people.SetValue(u"Code"_qs, 4);
    people.SetValue(u"Surname"_qs, QString(70, u'x'));
    ASSERT_TRUE(people.Post());
    // A 70-character surname is stored cut to 60 characters.
    EXPECT_EQ(people.AsString(u"Surname"_qs).size(), 60);
    // Field names are matched in any case.
    EXPECT_EQ(people.FieldIndex(u"FirstNames"_qs), people.FieldIndex(u"Firstnames"_qs));
}

// A row is read as stored and its fields are made on demand: a seek and a walk give the values
// SQLite gives, of the same types, empty texts and blobs kept apart from missing ones.
TEST_F(FamilyDb, RowsReadBySeekAndByWalkAreTheStoredValues)
{
    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    AddPerson(people, 1, u"Zo\u00eb"_qs, u"\u00c5berg"_qs, false, u"12 MAR 1901"_qs);
    ASSERT_TRUE(people.Insert());
    people.SetValue(u"Code"_qs, 2);
    // Row 2 holds an empty but non-null surname, an empty blob and a blob that starts with a zero
    // byte, so empty must stay apart from null and bytes must not stop at zero.
    people.SetValue(u"Surname"_qs, QString(u""_qs));
    people.SetValue(u"Death date~B"_qs, QByteArray(""));
    people.SetValue(u"Burial date~B"_qs, QByteArray("\0\1\2", 3));
    ASSERT_TRUE(people.Post());

    // Reads the row directly through SQLite with TDatabase::Column, giving the values the cursor
    // must match.
    auto stored = [&](int code) {
        std::vector<QVariant> v;
        sqlite3_stmt *s = Db->Prepare(u"SELECT * FROM \"People\" WHERE \"Code\" = ?"_qs);
        sqlite3_bind_int(s, 1, code);
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                v.push_back(TDatabase::Column(s, i));
        sqlite3_reset(s);
        return v;
    };
    auto expectStored = [&](const std::vector<QVariant> &want) {
        ASSERT_EQ(want.size(), people.Fields().size());
        for (size_t i = 0; i < want.size(); ++i) {
            // Beside equality, the type and the null-ness of both the byte and the text view are
            // compared, so an empty text cannot pass for a null one.
            const QVariant got = people.Value(int(i));
            EXPECT_EQ(got, want[i]) << i;
            EXPECT_EQ(got.typeId(), want[i].typeId()) << i;
            EXPECT_EQ(got.toByteArray().isNull(), want[i].toByteArray().isNull()) << i;
            EXPECT_EQ(got.toString().isNull(), want[i].toString().isNull()) << i;
        }
    };
    for (int code : {1, 2}) {
        SCOPED_TRACE(code);
        const std::vector<QVariant> want = stored(code);
        ASSERT_TRUE(people.FindKey({code}));
        expectStored(want);
        // The same row is then reached by a walk from First instead of a seek, to compare the two
        // ways of loading.
        ASSERT_TRUE(people.First());
        while (people.AsInteger(u"Code"_qs) != code)
            ASSERT_TRUE(people.Next());
        expectStored(want);
    }

    // An edit starts from every field of the row.
    ASSERT_TRUE(people.FindKey({1}));
    ASSERT_TRUE(people.Edit());
    people.SetValue(u"Birth place"_qs, u"Ely"_qs);
    ASSERT_TRUE(people.Post());
    // Moving to another row and back forces row 1 to be read again from the database after the
    // edit.
    ASSERT_TRUE(people.FindKey({2}));
    ASSERT_TRUE(people.FindKey({1}));
    expectStored(stored(1));
    EXPECT_EQ(people.AsString(u"Birth place"_qs), u"Ely"_qs);
    EXPECT_EQ(people.AsString(u"Firstnames"_qs), u"Zo\u00eb"_qs);

    // A reader of a few fields: the others read as null, a walk still goes on in index order.
    std::vector<bool> few(people.Fields().size(), false);
    few[size_t(people.FieldIndex(u"Surname"_qs))] = true;
    people.SetLoadedFields(few);
    ASSERT_TRUE(people.FindKey({1}));
    EXPECT_EQ(people.AsString(u"Surname"_qs), u"\u00c5berg"_qs);
    EXPECT_FALSE(people.Value(u"Firstnames"_qs).isValid());
    EXPECT_EQ(people.AsInteger(u"Code"_qs), 1);
    ASSERT_TRUE(people.Next());
    EXPECT_EQ(people.AsInteger(u"Code"_qs), 2);
    EXPECT_FALSE(people.Value(u"Burial date~B"_qs).isValid());
    // An empty list brings back loading of every field, shown by the full comparison after it.
    people.SetLoadedFields({});
    ASSERT_TRUE(people.FindKey({1}));
    expectStored(stored(1));
}

TEST_F(FamilyDb, NextCodeAndSourceNumbers)
{
    // An empty People table starts its codes at 1.
    EXPECT_EQ(NextCode(*Db, TCodeKind::People), 1);
    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    AddPerson(people, 41, u"A"_qs, u"B"_qs, true);
    AddPerson(people, 7, u"A"_qs, u"B"_qs, true);
    // The next code is the highest stored, 41, plus 1, whatever the order of posting.
    EXPECT_EQ(NextCode(*Db, TCodeKind::People), 42);

    // A citation posted without an Order gets the highest one plus 1.
    TTable sources(Db, u"Sources"_qs);
    ASSERT_TRUE(sources.Open());
    sources.Insert();
    // Order 17 is stored, then a row posted without Order gets 17 + 1 = 18, and NextCode for
    // Sources goes on to 19.
    sources.SetValue(u"Order"_qs, 17);
    ASSERT_TRUE(sources.Post());
    sources.Insert();
    sources.SetValue(u"RecordType"_qs, u"P"_qs);
    ASSERT_TRUE(sources.Post());
    EXPECT_EQ(sources.AsInteger(u"Order"_qs), 18);
    EXPECT_EQ(NextCode(*Db, TCodeKind::Sources), 19);
    EXPECT_EQ(NextCode(*Db, TCodeKind::Pictures), 1);

    // AutoInc fields number themselves.
    TTable notes(Db, u"Notes"_qs);
    ASSERT_TRUE(notes.Open());
    notes.Insert();
    notes.SetValue(u"RecordType"_qs, u"P"_qs);
    notes.SetValue(u"RecordCode"_qs, 1);
    ASSERT_TRUE(notes.Post());
    const qint64 first = notes.AsInteger(u"Code"_qs);
    notes.Insert();
    notes.SetValue(u"RecordType"_qs, u"P"_qs);
    notes.SetValue(u"RecordCode"_qs, 1);
    ASSERT_TRUE(notes.Post());
    EXPECT_EQ(notes.AsInteger(u"Code"_qs), first + 1);
    // The number the cursor shows is the one stored.
    EXPECT_GT(first, 0);
    // A separate cursor reads the last note, so the code shown after Post is the one in the table.
    TTable reread(Db, u"Notes"_qs);
    ASSERT_TRUE(reread.Open());
    ASSERT_TRUE(reread.Last());
    EXPECT_EQ(reread.AsInteger(u"Code"_qs), first + 1);
}

TEST_F(FamilyDb, PartnersParentsAndChildren)
{
    TTable people(Db, u"People"_qs), links(Db, u"Links"_qs);
    ASSERT_TRUE(people.Open());
    ASSERT_TRUE(links.Open());
    AddPerson(people, 1, u"John"_qs, u"Smith"_qs, true);
    AddPerson(people, 2, u"Mary"_qs, u"Jones"_qs, false);
    AddPerson(people, 3, u"Tom"_qs, u"Smith"_qs, true);
    AddPerson(people, 4, u"Ann"_qs, u"Smith"_qs, false);
    // Both partners link to family 7, wife first. Children 3 and 4 link to it with Orders 10 and
    // 20.
    AddLink(links, u"P"_qs, 2, 7, 10);
    AddLink(links, u"P"_qs, 1, 7, 10);
    AddLink(links, u"F"_qs, 7, 3, 10);
    AddLink(links, u"F"_qs, 7, 4, 20);
    links.SetIndex(u"OrderIdx"_qs);

    // The flag picks the male or the female partner: John (1) as husband, Mary (2) as wife. Family
    // 8 has no partners and gives 0.
    EXPECT_EQ(FindPartner(7, true, people, links), 1);
    EXPECT_EQ(FindPartner(7, false, people, links), 2);
    EXPECT_EQ(FindPartner(8, true, people, links), 0);
    EXPECT_EQ(links.IndexName(), u"OrderIdx"_qs); // restored
    EXPECT_EQ(FindParentFamily(4, links), 7);
    EXPECT_EQ(FindParentFamily(1, links), 0);
    EXPECT_EQ(CountChildren(links, 7), 2);
    // The highest child Order in family 7 is 20, so the next is 30. A family with no children
    // starts at 10.
    EXPECT_EQ(NextLinkOrder(*Db, u"F"_qs, 7), 30.0);
    EXPECT_EQ(NextLinkOrder(*Db, u"F"_qs, 8), 10.0);
    EXPECT_EQ(CountChildren(links, 1), 0);

    // Equal CFMIdx keys come in person order.
    links.SetIndex(u"CFMIdx"_qs);
    links.SetRange({u"P"_qs, 7}, {u"P"_qs, 7});
    // The equal keys ("P", 7) come in person order, 1 then 2, although person 2 was linked first.
    EXPECT_EQ(Walk(links, u"PersFam"_qs), (QStringList{u"1"_qs, u"2"_qs}));

    // Held in memory for a generation: partners and a child's family in the order of CFMIdx,
    // as FindPartner and FindParentFamily find them, whatever the order of the rows.
    links.CancelRange();
    // Child 5 joins family 9 and family 7, and person 3 becomes family 9's partner. TFamilyLinks
    // must then pick family 7 for child 5, as FindParentFamily does.
    AddLink(links, u"F"_qs, 9, 5, 10);
    AddLink(links, u"F"_qs, 7, 5, 30);
    AddLink(links, u"P"_qs, 3, 9, 10);
    TFamilyLinks held;
    held.Load(*Db);
    EXPECT_EQ(std::vector<int32_t>(held.Partners(7).begin(), held.Partners(7).end()),
              (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(std::vector<int32_t>(held.Partners(9).begin(), held.Partners(9).end()), (std::vector<int32_t>{3}));
    EXPECT_EQ(held.ParentFamily(4), 7);
    EXPECT_EQ(held.ParentFamily(5), 7);
    EXPECT_EQ(held.ParentFamily(5), FindParentFamily(5, links));
    EXPECT_EQ(held.ParentFamily(1), 0);
    // Spouse gives the other partner of the family, in either direction.
    EXPECT_EQ(held.Spouse(7, 1), 2);
    EXPECT_EQ(held.Spouse(7, 2), 1);
}

TEST_F(FamilyDb, DerivedFields)
{
    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    AddPerson(people, 12, u"John"_qs, u"Smith"_qs, true, u"1 JAN 1850"_qs, u"London"_qs);
    ASSERT_TRUE(people.FindKey({12}));
    SetSearchDate(people);
    SetPersonDescription(people);
    ASSERT_TRUE(people.Post());
    // The description is "[P" code "] " names, then "b. " with the birth date and place. The
    // search date copies the birth date's ~D, ~J and ~B.
    EXPECT_EQ(people.AsString(u"Description"_qs), u"[P12] John Smith b. 1 Jan 1850, London"_qs);
    EXPECT_EQ(people.AsString(u"Search place"_qs), u"London (b)"_qs);
    EXPECT_EQ(people.AsString(u"Search date~D"_qs), u"1 Jan 1850"_qs);
    EXPECT_EQ(people.AsInteger(u"Search date~J"_qs), people.AsInteger(u"Birth date~J"_qs));
    EXPECT_EQ(people.AsBytes(u"Search date~B"_qs), people.AsBytes(u"Birth date~B"_qs));

    // Only a christening place: the place with "(c)" and no search date.
    ASSERT_TRUE(people.Insert());
    people.SetValue(u"Code"_qs, 13);
    people.SetValue(u"Firstnames"_qs, u"Ann"_qs);
    people.SetValue(u"Surname"_qs, u"Smith"_qs);
    people.SetValue(u"Christening place"_qs, u"York"_qs);
    // A stale ~J value of 5 is cleared because the person has no birth date to copy.
    people.SetValue(u"Search date~J"_qs, 5);
    SetSearchDate(people);
    SetPersonDescription(people);
    ASSERT_TRUE(people.Post());
    EXPECT_EQ(people.AsString(u"Search place"_qs), u"York (c)"_qs);
    EXPECT_TRUE(people.IsNull(u"Search date~J"_qs));
    EXPECT_TRUE(people.IsNull(u"Search date~B"_qs));
    EXPECT_EQ(people.AsString(u"Description"_qs), u"[P13] Ann Smith c. York"_qs);

    // A phrase date keeps "~J" empty and its record says 2147483647.
    ASSERT_TRUE(people.FindKey({13}));
    people.Edit();
    StoreBirth(people, u"'in his youth"_qs);
    SetSearchDate(people);
    ASSERT_TRUE(people.Post());
    EXPECT_TRUE(people.IsNull(u"Birth date~J"_qs));
    GenDate d;
    ASSERT_TRUE(ReadDateField(people, u"Birth date"_qs, d));
    EXPECT_EQ(d.DayNumber, NoDateValue);
    // After a phrase birth date, the birth is the search event even with no birth place, so the
    // christening place no longer shows: the text is " (b)".
    EXPECT_EQ(people.AsString(u"Search place"_qs), u" (b)"_qs);

    // A family without a husband.
    TTable families(Db, u"Families"_qs), links(Db, u"Links"_qs);
    ASSERT_TRUE(families.Open());
    ASSERT_TRUE(links.Open());
    AddLink(links, u"P"_qs, 13, 7, 10);
    families.Insert();
    families.SetValue(u"Code"_qs, 7);
    families.SetValue(u"Marriage place"_qs, u"Leeds"_qs);
    SetFamilyDescription(families);
    ASSERT_TRUE(families.Post());
    // With no husband linked yet, the husband part is the empty "[]" and Ann's description stands
    // for the wife.
    EXPECT_EQ(families.AsString(u"Description"_qs), u"[F7] - [] = [P13] Ann Smith c. York m. Leeds"_qs);
    // John becomes a partner with Order 20, and rebuilding the description puts him in as husband.
    AddLink(links, u"P"_qs, 12, 7, 20);
    families.Edit();
    SetFamilyDescription(families);
    families.Post();
    EXPECT_TRUE(families.AsString(u"Description"_qs).startsWith(u"[F7] - [P12] John Smith b. 1 Jan 1850, London = [P13]"_qs))
        << qPrintable(families.AsString(u"Description"_qs));
}

TEST_F(FamilyDb, PartnersOfFamiliesReadTogetherMatchThoseReadOneByOne)
{
    TTable people(Db, u"People"_qs), links(Db, u"Links"_qs);
    ASSERT_TRUE(people.Open());
    ASSERT_TRUE(links.Open());
    // Code, male, and the description that a family's text takes.
    const std::tuple<int, bool, const char *> persons[] = {{1, false, "W1"}, {2, false, "W2"},
                                                           {3, true, "M3"},  {4, true, "M4"},
                                                           {5, false, "W5"}, {6, true, "M6"}};
    for (const auto &[code, male, description] : persons) {
        ASSERT_TRUE(people.Insert());
        people.SetValue(u"Code"_qs, code);
        people.SetValue(u"Male"_qs, male);
        people.SetValue(u"Description"_qs, QString::fromLatin1(description));
        ASSERT_TRUE(people.Post()) << qPrintable(people.LastError());
    }
    // Family 7 has two men and two women, linked out of code order; 8 a wife and a child; 9
    // lies outside the range asked for.
    for (const int person : {4, 2, 3, 1})
        AddLink(links, u"P"_qs, person, 7, 10);
    AddLink(links, u"P"_qs, 5, 8, 10);
    AddLink(links, u"F"_qs, 8, 6, 10);
    AddLink(links, u"P"_qs, 6, 9, 10);

    // Families 7 to 8 are read together. Family 9 lies outside and is left out, so the map has two
    // entries.
    const auto partners = FamilyPartnersBetween(*Db, 7, 8);
    ASSERT_EQ(partners.size(), 2u);
    // Of the two men and two women, the chosen partners are the lower codes, M3 and W1, although 4
    // and 2 were linked first.
    EXPECT_EQ(partners.at(7).Husband, u"M3"_qs);
    EXPECT_EQ(partners.at(7).Wife, u"W1"_qs);
    // Family 8 has only a wife. Its child 6 is male but is not taken as husband, so the text keeps
    // the empty "[]".
    EXPECT_FALSE(partners.at(8).HaveHusband);
    EXPECT_EQ(FamilyDescription(8, partners.at(8), u"1900"_qs, u"Leeds"_qs),
              u"[F8] - [] = W5 m. 1900, Leeds"_qs);
    // The text built from the batch result must equal the one the per-family query builds.
    for (const int family : {7, 8})
        EXPECT_EQ(FamilyDescription(family, partners.at(family), QString(), u"York"_qs),
                  FamilyDescription(*Db, family, QString(), u"York"_qs));
}

TEST_F(FamilyDb, FieldVisibilityAndUserFields)
{
    QString err;
    // A date user field with the GEDCOM tags BAPM and DATE. The next name holds a quote and a
    // semicolon, to check that field names are quoted in SQL.
    ASSERT_TRUE(AddUserField(*Db, u"P"_qs, u"Baptism"_qs, true, 0, {u"BAPM"_qs, u"DATE"_qs}, err)) << qPrintable(err);
    ASSERT_TRUE(AddUserField(*Db, u"P"_qs, u"Odd\"Name; DROP"_qs, false, 30, {u"OCCU"_qs}, err)) << qPrintable(err);
    // These are refused: a name starting with a digit, a name holding "~", a name equal to a
    // standard field in another case, and a size of 256.
    EXPECT_FALSE(AddUserField(*Db, u"P"_qs, u"1st"_qs, false, 10, {}, err));
    EXPECT_FALSE(AddUserField(*Db, u"P"_qs, u"A~B"_qs, false, 10, {}, err));
    EXPECT_FALSE(AddUserField(*Db, u"P"_qs, u"surname"_qs, false, 10, {}, err));
    EXPECT_FALSE(AddUserField(*Db, u"P"_qs, u"Big"_qs, false, 256, {}, err));
    EXPECT_EQ(UserFieldNames(*Db, u"P"_qs), (QStringList{u"Baptism"_qs, u"Odd\"Name; DROP"_qs}));

    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    // Five more fields: Baptism with its three date companions, and the text field.
    EXPECT_EQ(people.Fields().size(), size_t(PeopleStandardFieldCount + 5));
    AddPerson(people, 1, u"A"_qs, u"B"_qs, true);
    people.Edit();
    people.SetValue(u"Odd\"Name; DROP"_qs, u"baker"_qs);
    ASSERT_TRUE(people.Post());

    TTable ufields(Db, u"UFields"_qs);
    ASSERT_TRUE(ufields.Open());
    ASSERT_TRUE(ufields.FindKey({u"P"_qs, u"Baptism"_qs}));
    EXPECT_EQ(ufields.AsString(u"GEDTag1"_qs), u"BAPM"_qs);
    ufields.Edit();
    ufields.SetValue(u"PrivacyLevel"_qs, 2);
    ufields.Post();
    ufields.SetIndex(u"GEDIdx"_qs);
    // With PrivacyLevel 2, Baptism is hidden at level 1 and shown at level 2. The standard Surname
    // field is shown at level 0.
    EXPECT_FALSE(FieldIsVisible(ufields, u"P"_qs, u"Baptism"_qs, 1));
    EXPECT_TRUE(FieldIsVisible(ufields, u"P"_qs, u"Baptism"_qs, 2));
    EXPECT_TRUE(FieldIsVisible(ufields, u"P"_qs, u"Surname"_qs, 0));
    // FieldIsVisible leaves the index that was set on ufields.
    EXPECT_EQ(ufields.IndexName(), u"GEDIdx"_qs);

    TTable sources(Db, u"Sources"_qs);
    ASSERT_TRUE(sources.Open());
    // A citation on Baptism, which the removal below must delete.
    sources.Insert();
    sources.SetValue(u"RecordType"_qs, u"P"_qs);
    sources.SetValue(u"FieldName"_qs, u"Baptism"_qs);
    ASSERT_TRUE(sources.Post());

    // The cursor is closed before the table is rebuilt, then opened again to see the new layout.
    people.Close();
    ASSERT_TRUE(RemoveUserField(*Db, u"P"_qs, u"Baptism"_qs, err)) << qPrintable(err);
    EXPECT_FALSE(RemoveUserField(*Db, u"P"_qs, u"Surname"_qs, err));
    ASSERT_TRUE(people.Open());
    EXPECT_EQ(people.Fields().size(), size_t(PeopleStandardFieldCount + 1));
    ASSERT_TRUE(people.FindKey({1}));
    EXPECT_EQ(people.AsString(u"Odd\"Name; DROP"_qs), u"baker"_qs);
    // Indexes survive the rebuild.
    ASSERT_TRUE(people.SetIndex(u"IdxSurname"_qs));
    ASSERT_TRUE(people.FindKey({u"b"_qs}));
    sources.First();
    EXPECT_EQ(sources.RecordCount(), 0);
    // The removed field's UFields row is gone too.
    ufields.SetIndex(QString());
    EXPECT_FALSE(ufields.FindKey({u"P"_qs, u"Baptism"_qs}));

    // Renaming keeps the data (cut to the new size) and moves the citations along.
    sources.Insert();
    sources.SetValue(u"RecordType"_qs, u"P"_qs);
    sources.SetValue(u"FieldName"_qs, u"Odd\"Name; DROP"_qs);
    ASSERT_TRUE(sources.Post());
    people.Close();
    // Renaming to an existing standard name is refused.
    EXPECT_FALSE(ChangeUserField(*Db, u"P"_qs, u"Odd\"Name; DROP"_qs, u"Surname"_qs, false, 10, {}, err));
    // With the new size 3, "baker" is kept as "bak", and the citation's FieldName follows the
    // rename to "Trade".
    ASSERT_TRUE(ChangeUserField(*Db, u"P"_qs, u"Odd\"Name; DROP"_qs, u"Trade"_qs, false, 3, {u"OCCU"_qs}, err)) << qPrintable(err);
    people.SetIndex(QString());
    ASSERT_TRUE(people.Open());
    ASSERT_TRUE(people.FindKey({1}));
    EXPECT_EQ(people.AsString(u"Trade"_qs), u"bak"_qs);
    ASSERT_TRUE(sources.First());
    EXPECT_EQ(sources.AsString(u"FieldName"_qs), u"Trade"_qs);
    // Becoming a date brings the companions; the text cannot follow.
    people.Close();
    // Becoming a date adds the ~D, ~J and ~B companions after the field. The old text is not
    // converted, so the field reads null.
    ASSERT_TRUE(ChangeUserField(*Db, u"P"_qs, u"Trade"_qs, u"Trade"_qs, true, 0, {u"OCCU"_qs, u"DATE"_qs}, err)) << qPrintable(err);
    ASSERT_TRUE(people.Open());
    EXPECT_EQ(people.FieldNames().mid(PeopleStandardFieldCount),
              (QStringList{u"Trade"_qs, u"Trade~D"_qs, u"Trade~J"_qs, u"Trade~B"_qs}));
    ASSERT_TRUE(people.FindKey({1}));
    EXPECT_TRUE(people.IsNull(u"Trade"_qs));
    EXPECT_EQ(UserFieldNames(*Db, u"P"_qs), QStringList{u"Trade"_qs});
}

TEST_F(FamilyDb, ComponentsAndTheTemporaryDatabase)
{
    QString err;
    // A user field is added before opening, to check that clearing the temporary database keeps
    // the layout.
    ASSERT_TRUE(AddUserField(*Db, u"P"_qs, u"Occupation"_qs, false, 40, {u"OCCU"_qs}, err));
    TFamilyTables tables;
    // The second argument set to true opens the set with each table active and its index chosen.
    ASSERT_TRUE(tables.SetDatabaseAlias(Folder, true)) << qPrintable(tables.LastError());
    EXPECT_TRUE(tables.PersonTable.Active());
    EXPECT_EQ(tables.LinksTable.IndexName(), u"OrderIdx"_qs);
    EXPECT_EQ(tables.CitnTable.IndexName(), u"RecordIdx"_qs);
    AddPerson(tables.PersonTable, 1, u"A"_qs, u"B"_qs, true);
    AddLink(tables.LinksTable, u"P"_qs, 1, 1, 10);

    // Pictures gets a file, a subfolder, and a symbolic link to a file kept outside the database
    // folder.
    const QString pictures = QDir(Folder).filePath(u"Pictures"_qs);
    QDir().mkpath(pictures + u"/sub"_qs);
    QFile f(pictures + u"/a.jpg"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString outside = Dir.filePath(u"keep.txt"_qs);
    QFile k(outside);
    ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    k.close();
    QFile::link(outside, pictures + u"/link.txt"_qs);

    // Clearing empties the tables but keeps the user field and its UFields row. It deletes the
    // loose picture file, while the link's target outside and the subfolder stay.
    ASSERT_TRUE(tables.ClearTempDatabase()) << qPrintable(tables.LastError());
    EXPECT_EQ(tables.PersonTable.RecordCount(), 0);
    EXPECT_EQ(tables.LinksTable.RecordCount(), 0);
    EXPECT_TRUE(tables.PersonTable.HasField(u"Occupation"_qs));
    ASSERT_TRUE(tables.FieldsTable.FindKey({u"P"_qs, u"Occupation"_qs}));
    EXPECT_FALSE(QFile::exists(pictures + u"/a.jpg"_qs));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QDir(pictures + u"/sub"_qs).exists());

    // A linked database is opened read-only, and a missing one is not created.
    TFamilyTables linked;
    const QString missing = Dir.filePath(u"missing"_qs);
    // With the second argument false, a missing folder fails without being created, and an
    // existing one opens without accepting inserts or a clear.
    EXPECT_FALSE(linked.SetDatabaseAlias(missing, false));
    EXPECT_FALSE(QDir(missing).exists());
    ASSERT_TRUE(linked.SetDatabaseAlias(Folder, false));
    EXPECT_FALSE(linked.PersonTable.Insert());
    EXPECT_FALSE(linked.ClearTempDatabase());
}

// Walks longer than one loading window, checked against an order computed here.
TEST_F(FamilyDb, LongWalksMatchTheIndexOrder)
{
    struct Row
    {
        int Code;
        QString Surname, First;
        std::optional<int> Search;
    };
    const char *const surnames[] = {"smith", "Smith", "Ödegaard", "ödegaard", "Zed", "adams", "ÉVANS", "evans"};
    std::vector<Row> rows;
    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    {
        TTransaction tx(*Db);
        // Writes 700 rows in one transaction. For example, i = 5 takes surnames[35 % 8] =
        // "ödegaard", first name "F14" (65 % 17), and no search date because 5 % 5 is 0.
        for (int i = 1; i <= 700; ++i) {
            Row r{i, QString::fromUtf8(surnames[(i * 7) % 8]), QStringLiteral("F%1").arg((i * 13) % 17), std::nullopt};
            if (i % 5)
                r.Search = (i * 31) % 97;
            people.Insert();
            people.SetValue(u"Code"_qs, r.Code);
            people.SetValue(u"Surname"_qs, r.Surname);
            people.SetValue(u"Firstnames"_qs, r.First);
            if (r.Search)
                people.SetValue(u"Search date~J"_qs, *r.Search);
            ASSERT_TRUE(people.Post());
            rows.push_back(r);
        }
        tx.Commit();
    }
    auto ci = [](const QString &a, const QString &b) {
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        return CompareCaseInsensitive(x.constData(), int(x.size()), y.constData(), int(y.size()));
    };
    // Sorts the same way IdxSurname is expected to: surname, then first names, both case-blind,
    // then search date with empty first, then code.
    std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (int c = ci(a.Surname, b.Surname))
            return c < 0;
        if (int c = ci(a.First, b.First))
            return c < 0;
        if (a.Search != b.Search)
            return a.Search < b.Search; // an empty optional sorts first, as NULL does
        return a.Code < b.Code;
    });
    QStringList expected;
    for (const Row &r : rows)
        expected << QString::number(r.Code);

    ASSERT_TRUE(people.SetIndex(u"IdxSurname"_qs));
    // An open range loads the whole table at once; after CancelRange the walk loads in windows.
    // Both must give the computed order.
    people.SetRange({}, {});
    EXPECT_EQ(Walk(people, u"Code"_qs), expected);
    people.CancelRange();
    // Loaded in windows, and loaded whole through an open range: the same order.
    EXPECT_EQ(Walk(people, u"Code"_qs), expected);

    // From a row found by key to the end, and back to the start.
    const int mid = 350;
    // The key may match several rows, so the walk's start is found from the code that the seek
    // returns, not from position 350.
    ASSERT_TRUE(people.FindKey({rows[mid].Surname, rows[mid].First, rows[mid].Search ? QVariant(*rows[mid].Search) : QVariant()}));
    const qsizetype at = expected.indexOf(people.AsString(u"Code"_qs));
    ASSERT_GE(at, 0);
    QStringList tail{people.AsString(u"Code"_qs)};
    while (people.Next())
        tail << people.AsString(u"Code"_qs);
    EXPECT_EQ(tail, expected.mid(at));
    ASSERT_TRUE(people.FindKey({rows[mid].Surname, rows[mid].First, rows[mid].Search ? QVariant(*rows[mid].Search) : QVariant()}));
    QStringList head{people.AsString(u"Code"_qs)};
    while (people.Prior())
        head.prepend(people.AsString(u"Code"_qs));
    EXPECT_EQ(head, expected.mid(0, at + 1));

    // Deleting every third row during a walk visits each row once and deletes the right ones.
    QStringList visited, kept;
    int n = 0;
    // Every third row in walk order is deleted, starting with the first. After Delete the cursor
    // already stands on the next row, so only kept rows call Next.
    for (bool ok = people.First(); ok && !people.Eof();) {
        visited << people.AsString(u"Code"_qs);
        if (n++ % 3 == 0) {
            ASSERT_TRUE(people.Delete());
            ok = people.HasRecord() && !people.Eof();
            if (people.Eof())
                break;
        } else {
            kept << people.AsString(u"Code"_qs);
            ok = people.Next();
        }
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(Walk(people, u"Code"_qs), kept);
    EXPECT_EQ(people.RecordCount(), kept.size());
}

TEST(FamilyDbLinked, ReadsAnotherDatabaseWithoutWriting)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"linked"_qs);
    {
        CreateFamilyDatabase(folder);
        auto db = TDatabase::Open(folder, false, false);
        TTable people(db, u"People"_qs);
        ASSERT_TRUE(people.Open());
        people.Insert();
        people.SetValue(u"Code"_qs, 5);
        people.SetValue(u"Surname"_qs, u"Ward"_qs);
        ASSERT_TRUE(people.Post());
    } // the writing connection is gone
    TFamilyTables tables;
    // A relative folder is refused.
    EXPECT_FALSE(tables.SetDatabaseAlias(u"relative/folder"_qs, false));
    ASSERT_TRUE(tables.SetDatabaseAlias(folder, false)) << qPrintable(tables.LastError());
    EXPECT_TRUE(tables.Database()->ReadOnly());
    ASSERT_TRUE(tables.PersonTable.FindKey({5}));
    EXPECT_EQ(tables.PersonTable.AsString(u"Surname"_qs), u"Ward"_qs);
    EXPECT_FALSE(tables.PersonTable.Edit());
    // A write through the read-only connection throws TDatabaseError.
    EXPECT_THROW(tables.Database()->Exec(u"DELETE FROM \"People\""_qs), TDatabaseError);
}

namespace {

TEST_F(FamilyDb, TextKeepsEveryCharacterThroughTheDatabase)
{
    TTable people(Db, u"People"_qs);
    ASSERT_TRUE(people.Open());
    // Covers accented letters, a dash, a character outside the basic plane, and a null QString.
    const QString texts[] = {u"Plain"_qs, u"Évans Müller"_qs, u"Łódź — ½"_qs, QString::fromUtf8("\xf0\x9f\x98\x80 Smile"), QString()};
    int code = 100;
    for (const QString &t : texts)
        AddPerson(people, ++code, t, u"x"_qs, true);
    // An unpaired surrogate is stored as the replacement character, as Qt converts it.
    AddPerson(people, 200, QString(QChar(0xD800)) + u"a"_qs, u"x"_qs, true);
    TTable read(Db, u"People"_qs);
    ASSERT_TRUE(read.Open());
    code = 100;
    for (const QString &t : texts) {
        ASSERT_TRUE(read.FindKey({++code}));
        EXPECT_EQ(read.AsString(u"Firstnames"_qs), t);
    }
    ASSERT_TRUE(read.FindKey({200}));
    EXPECT_EQ(read.AsString(u"Firstnames"_qs), QString(QChar(0xFFFD)) + u"a"_qs);
}

} // namespace

namespace {

// Case-insensitive indexes hold folded text and compare it byte by byte; that order must be the
// collation's, for every text, malformed UTF-8 included.
TEST(CaseInsensitiveKeys, FoldedBytesOrderAsTheCollation)
{
    // The pieces include lone lead bytes, a stray continuation byte and an invalid byte, so
    // malformed UTF-8 is folded and compared too.
    const std::string pieces[] = {"a", "A", "z", "Z", "\xc3\xa9", "\xc3\x89", "\xc5\x93", "\xc5\x92", "\xc3\x9f", "\xe2\x82\xac",
                                  "\xf0\x9f\x98\x80", "\xc3", "\x80", "\xff", " ", "1", "@", "\xc3\xbf", "\xc5\xb8"};
    // A linear congruential generator with a fixed seed gives the same 20000 pairs on every run.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    std::string fa, fb;
    for (int round = 0; round < 20000; ++round) {
        std::string a, b;
        // Both texts share zero to three pieces, then each gets zero to two more, so cuts inside a
        // shared start come up often.
        const int shared = int(next() % 4);
        for (int k = 0; k < shared; ++k)
            a += pieces[next() % std::size(pieces)];
        b = a;
        for (int k = int(next() % 3); k > 0; --k)
            a += pieces[next() % std::size(pieces)];
        for (int k = int(next() % 3); k > 0; --k)
            b += pieces[next() % std::size(pieces)];
        // Folding each text and comparing the bytes with std::string::compare must give the same
        // sign as the collation.
        FoldCaseInsensitive(a.data(), int(a.size()), fa);
        FoldCaseInsensitive(b.data(), int(b.size()), fb);
        const int byCollation = sign(CompareCaseInsensitive(a.data(), int(a.size()), b.data(), int(b.size())));
        ASSERT_EQ(sign(fa.compare(fb)), byCollation) << a << " / " << b;
    }
}

} // namespace

// The engine built from third_party, with its options, not a system library that happens to
// come first: the header and the library agree, and loading extensions is not compiled in.
TEST(SqliteEngine, IsTheOneBuiltWithTheProgram)
{
    // The header version and the linked library version must match.
    EXPECT_EQ(sqlite3_libversion_number(), SQLITE_VERSION_NUMBER);
    EXPECT_GE(sqlite3_libversion_number(), 3052000);
    // Both compile options must be reported as used by the linked engine.
    EXPECT_TRUE(sqlite3_compileoption_used("OMIT_LOAD_EXTENSION"));
    EXPECT_TRUE(sqlite3_compileoption_used("SECURE_DELETE"));
}

// Layouts are kept between opens; every way the schema can change under them is noticed: a
// field added through the program, a table made and rolled back, and a change the program was
// not told of (another tool's ALTER TABLE).
TEST_F(FamilyDb, KeptTableLayoutsFollowTheSchema)
{
    TTableDef def;
    ASSERT_TRUE(ReadTableDef(*Db, u"People"_qs, def));
    const size_t fields = def.Fields.size();

    // The new field is seen, and the table name is matched case-blind when the layout is read
    // back.
    AddFields(*Db, u"People"_qs, {{u"Nickname"_qs, TFieldType::String, 40}});
    ASSERT_TRUE(ReadTableDef(*Db, u"people"_qs, def));
    EXPECT_EQ(def.Fields.size(), fields + 1);

    // A column added by direct SQL, bypassing the program, is still found in the next layout read.
    Db->Exec(u"ALTER TABLE \"People\" ADD COLUMN \"Quiet\" TEXT"_qs);
    ASSERT_TRUE(ReadTableDef(*Db, u"People"_qs, def));
    EXPECT_EQ(def.Fields.size(), fields + 2);

    TTableDef scratch;
    scratch.Name = u"Scratch"_qs;
    scratch.Fields = {{u"Code"_qs, TFieldType::Integer}};
    scratch.Indexes = {{u"Primary"_qs, {u"Code"_qs}, IxPrimary}};
    // The table made inside the transaction is gone after the rollback, and so is its layout.
    Db->Begin();
    CreateTable(*Db, scratch);
    ASSERT_TRUE(ReadTableDef(*Db, u"Scratch"_qs, def));
    EXPECT_EQ(def.Indexes.size(), 1u);
    Db->Rollback();
    EXPECT_FALSE(ReadTableDef(*Db, u"Scratch"_qs, def));

    // Made again with another index list: the records of the first one are not reused.
    scratch.Indexes.push_back({u"ByCode"_qs, {u"Code"_qs}, IxNone});
    // Made again with two indexes, the table reads back with both and opens.
    CreateTable(*Db, scratch);
    ASSERT_TRUE(ReadTableDef(*Db, u"Scratch"_qs, def));
    EXPECT_EQ(def.Indexes.size(), 2u);
    TTable table(Db, u"Scratch"_qs);
    EXPECT_TRUE(table.Open()) << qPrintable(table.LastError());
}
