// The next free record code stops at the largest 32-bit code instead of wrapping round.
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(NextCode, StopsAtTheLargestCode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CreateFamilyDatabase(dir.path());
    auto db = TDatabase::Open(dir.path(), false, false);

    db->Exec(QStringLiteral("INSERT INTO \"People\" (\"Code\") VALUES (2147483646)"));
    EXPECT_EQ(NextCode(*db, TCodeKind::People), 2147483647);
    db->Exec(QStringLiteral("INSERT INTO \"People\" (\"Code\") VALUES (2147483647)"));
    EXPECT_THROW(NextCode(*db, TCodeKind::People), TDatabaseError);

    // Citations are numbered by their Order.
    db->Exec(QStringLiteral("INSERT INTO \"Sources\" (\"Order\", \"RecordType\") VALUES (2147483647, 'P')"));
    EXPECT_THROW(NextCode(*db, TCodeKind::Sources), TDatabaseError);
    EXPECT_EQ(NextCode(*db, TCodeKind::Families), 1);
}
