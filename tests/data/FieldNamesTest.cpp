/*
 * Checks that a TFieldNames list, resolved against an open TTable, maps each listed name to that
 * table's column index, or to -1 when the column is absent, and that the mapping is redone each
 * time the table is opened. Values can then be set and read by position in the list instead of by
 * name.
 */
#include "data/TableCursor.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldNamesTest, IndexesFollowTheLayoutOfEachOpen)
{
    auto db = TDatabase::OpenInMemory();
    db->Exec(u"CREATE TABLE \"A\" (\"Code\" INTEGER, \"Name\" TEXT)"_qs);
    db->Exec(u"CREATE TABLE \"B\" (\"Extra\" TEXT, \"name\" TEXT, \"Code\" INTEGER)"_qs);
    // The enum order must match the order of the names in fields, since SetValue, AsString and
    // Value take a position in that list.
    enum { Code, Name, Missing };
    static const TFieldNames fields{"Code", "Name", "Missing"};

    TTable t(db, u"A"_qs);
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(std::vector<int>(t.Resolve(fields).begin(), t.Resolve(fields).end()),
              (std::vector<int>{0, 1, -1}));
    ASSERT_TRUE(t.Insert());
    EXPECT_TRUE(t.SetValue(fields, Name, u"Ann"_qs));
    EXPECT_EQ(t.AsString(fields, Name), u"Ann"_qs);
    // A name the layout lacks fails as it does when set by name.
    EXPECT_FALSE(t.SetValue(fields, Missing, 1));
    EXPECT_EQ(t.LastError(), u"Field Missing not found"_qs);
    t.Cancel();

    // Another table (names are matched whatever their case), and the same table restructured.
    t.SetTableName(u"B"_qs);
    ASSERT_TRUE(t.Open());
    // In B, "Code" is the third column and "Name" matches "name" at index 1, so the expected
    // indexes are 2, 1 and -1.
    EXPECT_EQ(std::vector<int>(t.Resolve(fields).begin(), t.Resolve(fields).end()),
              (std::vector<int>{2, 1, -1}));
    db->Exec(u"ALTER TABLE \"B\" ADD COLUMN \"Missing\" INTEGER"_qs);
    db->NoteSchemaChanged(u"B"_qs);
    // The table is opened again after the schema note so that "Missing" resolves to the new column
    // and setting it by position succeeds.
    ASSERT_TRUE(t.Open());
    ASSERT_TRUE(t.Insert());
    EXPECT_TRUE(t.SetValue(fields, Missing, 7));
    EXPECT_TRUE(t.SetValue(fields, Code, 3));
    ASSERT_TRUE(t.Post()) << qPrintable(t.LastError());
    EXPECT_EQ(t.Value(u"Missing"_qs).toInt(), 7);
    EXPECT_EQ(t.Value(fields, Code).toInt(), 3);
}

} // namespace
