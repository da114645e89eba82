#include "data/BulkLoad.h"
#include "data/FamilyDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QStringList SchemaNames(TDatabase &db, const QString &type, const QString &table)
{
    QStringList names;
    sqlite3_stmt *s = db.Prepare(u"SELECT name FROM sqlite_master WHERE type = ? AND tbl_name = ? AND sql IS NOT NULL ORDER BY name"_qs);
    TDatabase::Bind(s, 1, type);
    TDatabase::Bind(s, 2, table);
    while (sqlite3_step(s) == SQLITE_ROW)
        names << TDatabase::Column(s, 0).toString();
    sqlite3_reset(s);
    return names;
}

QStringList IndexNames(TDatabase &db, const QString &table) { return SchemaNames(db, u"index"_qs, table); }

class BulkLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateFamilyDatabase(Dir.path());
        Db = TDatabase::Open(Dir.path(), false, false);
        Before = IndexNames(*Db, u"People"_qs);
        ASSERT_EQ(Before.size(), 10);
    }
    void Add(TTable &people, int code, const QString &surname)
    {
        ASSERT_TRUE(people.Insert());
        people.SetValue(u"Code"_qs, code);
        people.SetValue(u"Surname"_qs, surname);
        ASSERT_TRUE(people.Post()) << qPrintable(people.LastError());
    }
    QTemporaryDir Dir;
    std::shared_ptr<TDatabase> Db;
    QStringList Before;
};

TEST_F(BulkLoadTest, LeavesOutNonUniqueIndexesAndBuildsThemAgain)
{
    TTable people(Db, u"People"_qs);
    people.SetIndex(u"IdxSurname"_qs);
    ASSERT_TRUE(people.Open());
    TTransaction tx(*Db);
    TBulkLoad bulk(*Db, {u"People"_qs});
    EXPECT_EQ(bulk.LeftOut(), 9);
    EXPECT_EQ(IndexNames(*Db, u"People"_qs), QStringList{u"People.Primary"_qs}); // the unique key stays
    Add(people, 1, u"smith"_qs);
    Add(people, 2, u"Évans"_qs);
    Add(people, 3, u"Adams"_qs);
    // Codes stay unique during the load.
    ASSERT_TRUE(people.Insert());
    people.SetValue(u"Code"_qs, 1);
    EXPECT_FALSE(people.Post());
    people.Cancel();
    // Walks in a left-out index's order still come out in that order.
    QStringList order;
    for (bool ok = people.First(); ok && !people.Eof(); ok = people.Next())
        order << people.AsString(u"Surname"_qs);
    EXPECT_EQ(order, (QStringList{u"Adams"_qs, u"smith"_qs, u"Évans"_qs})); // É folds to é, after the ASCII letters
    bulk.Finish();
    EXPECT_EQ(IndexNames(*Db, u"People"_qs), Before);
    tx.Commit();
    sqlite3_stmt *s = Db->Prepare(u"PRAGMA integrity_check"_qs);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(TDatabase::Column(s, 0).toString(), u"ok"_qs);
    sqlite3_reset(s);
}

// A private database read by its keys alone drops the other orders for good; a walk in one of
// them still comes out in its order.
TEST_F(BulkLoadTest, OrderIndexesDroppedForGoodStillWalkInOrder)
{
    DropOrderIndexes(*Db, {u"People"_qs});
    EXPECT_EQ(IndexNames(*Db, u"People"_qs), QStringList{u"People.Primary"_qs});
    TTable people(Db, u"People"_qs);
    people.SetIndex(u"IdxSurname"_qs);
    ASSERT_TRUE(people.Open());
    Add(people, 1, u"smith"_qs);
    Add(people, 2, u"Adams"_qs);
    QStringList order;
    for (bool ok = people.First(); ok && !people.Eof(); ok = people.Next())
        order << people.AsString(u"Surname"_qs);
    EXPECT_EQ(order, (QStringList{u"Adams"_qs, u"smith"_qs}));
    ASSERT_TRUE(people.SetIndex(QString()));
    ASSERT_TRUE(people.FindKey({1}));
    EXPECT_EQ(people.AsString(u"Surname"_qs), u"smith"_qs);
    EXPECT_EQ(IndexNames(*Db, u"People"_qs), QStringList{u"People.Primary"_qs});
}

TEST_F(BulkLoadTest, RollbackOrEarlyEndRestoresTheIndexes)
{
    {
        TTransaction tx(*Db);
        TBulkLoad bulk(*Db, {u"People"_qs, u"Families"_qs});
        EXPECT_GT(bulk.LeftOut(), 9);
        // No Commit: the transaction rolls back with the indexes dropped.
    }
    EXPECT_EQ(IndexNames(*Db, u"People"_qs), Before);
    {
        TTransaction tx(*Db);
        {
            TBulkLoad bulk(*Db, {u"People"_qs}); // ends without Finish
        }
        tx.Commit();
    }
    EXPECT_EQ(IndexNames(*Db, u"People"_qs), Before);
}

// A loader that numbers its citations itself sets the numbering trigger aside; the trigger
// numbers rows again once the load is finished, and a rollback brings it back too.
TEST_F(BulkLoadTest, TriggersSetAsideComeBack)
{
    const QStringList triggers = SchemaNames(*Db, u"trigger"_qs, u"Sources"_qs);
    ASSERT_FALSE(triggers.isEmpty());
    auto addCitation = [&](const QVariant &order) {
        sqlite3_stmt *s = Db->Prepare(u"INSERT INTO \"Sources\" (\"Order\", \"RecordType\", \"RecordCode\") VALUES (?, 'P', 1)"_qs);
        TDatabase::Bind(s, 1, order);
        StepDone(*Db, s);
        return sqlite3_last_insert_rowid(Db->Handle());
    };
    auto orderOf = [&](qint64 rowid) {
        sqlite3_stmt *s = Db->Prepare(u"SELECT \"Order\" FROM \"Sources\" WHERE rowid = ?"_qs);
        sqlite3_bind_int64(s, 1, rowid);
        EXPECT_EQ(sqlite3_step(s), SQLITE_ROW);
        const QVariant v = TDatabase::Column(s, 0);
        sqlite3_reset(s);
        return v;
    };
    {
        TTransaction tx(*Db);
        TBulkLoad bulk(*Db, {u"Sources"_qs}, TBulkTriggers::SetAside);
        EXPECT_TRUE(SchemaNames(*Db, u"trigger"_qs, u"Sources"_qs).isEmpty());
        addCitation(7);
        bulk.Finish();
        EXPECT_EQ(SchemaNames(*Db, u"trigger"_qs, u"Sources"_qs), triggers);
        EXPECT_EQ(orderOf(addCitation(QVariant())).toInt(), 8);
        tx.Commit();
    }
    {
        TTransaction tx(*Db);
        TBulkLoad bulk(*Db, {u"Sources"_qs}, TBulkTriggers::SetAside);
        // No Commit.
    }
    EXPECT_EQ(SchemaNames(*Db, u"trigger"_qs, u"Sources"_qs), triggers);
    // Without the option they stay.
    TTransaction tx(*Db);
    TBulkLoad bulk(*Db, {u"Sources"_qs});
    EXPECT_EQ(SchemaNames(*Db, u"trigger"_qs, u"Sources"_qs), triggers);
}

// A loader that keeps its keys apart itself may set the unique indexes aside too. They come
// back with the others; rows that break one make Finish fail, and the index stays out.
TEST_F(BulkLoadTest, UniqueIndexesSetAsideComeBackOrFail)
{
    auto addLink = [&](int persFam, int childMarr) {
        sqlite3_stmt *s = Db->Prepare(u"INSERT INTO \"Links\" (\"RecType\", \"PersFam\", \"ChildMarr\", \"Order\") VALUES ('P', ?, ?, 10)"_qs);
        sqlite3_bind_int(s, 1, persFam);
        sqlite3_bind_int(s, 2, childMarr);
        StepDone(*Db, s);
    };
    const QStringList links = IndexNames(*Db, u"Links"_qs);
    ASSERT_TRUE(links.contains(u"Links.Primary"_qs));
    {
        TTransaction tx(*Db);
        TBulkLoad bulk(*Db, {u"Links"_qs}, TBulkTriggers::Keep, TBulkUnique::SetAside);
        EXPECT_TRUE(IndexNames(*Db, u"Links"_qs).isEmpty());
        addLink(1, 2);
        addLink(1, 3);
        bulk.Finish();
        EXPECT_EQ(IndexNames(*Db, u"Links"_qs), links);
        EXPECT_THROW(addLink(1, 2), TDatabaseError); // the key is kept again
        tx.Commit();
    }
    TTransaction tx(*Db);
    TBulkLoad bulk(*Db, {u"Links"_qs}, TBulkTriggers::Keep, TBulkUnique::SetAside);
    addLink(1, 2); // the same key twice
    EXPECT_THROW(bulk.Finish(), TDatabaseError);
    EXPECT_FALSE(IndexNames(*Db, u"Links"_qs).contains(u"Links.Primary"_qs));
}

} // namespace
