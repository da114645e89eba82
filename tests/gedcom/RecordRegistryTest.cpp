#include "gedcom/RecordRegistry.h"

#include <gtest/gtest.h>

namespace {

// Thousands of records under a few tags: every one is found with its code through the table's
// growth, the same identifier under another tag is another record, and setting a record again
// gives it the new code without adding it twice.
TEST(RecordRegistry, FindsEveryRecordByTagAndIdentifier)
{
    TRecordRegistry r;
    EXPECT_EQ(r.Find(QStringLiteral("INDI"), QStringLiteral("I1")), nullptr);
    const int n = 5000;
    for (int i = 1; i <= n; ++i) {
        r.Set(QStringLiteral("INDI"), QStringLiteral("X%1").arg(i), i);
        r.Set(QStringLiteral("FAM"), QStringLiteral("X%1").arg(i), -i);
    }
    for (int i = 1; i <= n; ++i) {
        const int *person = r.Find(QStringLiteral("INDI"), QStringLiteral("X%1").arg(i));
        const int *family = r.Find(QStringLiteral("FAM"), QStringLiteral("X%1").arg(i));
        ASSERT_TRUE(person && family) << i;
        EXPECT_EQ(*person, i);
        EXPECT_EQ(*family, -i);
    }
    EXPECT_EQ(r.Find(QStringLiteral("SOUR"), QStringLiteral("X1")), nullptr);
    EXPECT_EQ(r.Find(QStringLiteral("INDI"), QStringLiteral("X0")), nullptr);

    r.Set(QStringLiteral("INDI"), QStringLiteral("X7"), 70);
    EXPECT_EQ(*r.Find(QStringLiteral("INDI"), QStringLiteral("X7")), 70);
    ASSERT_EQ(r.Size(), size_t(2 * n));
    EXPECT_EQ(r.Entries()[12].Code, 70); // in the order added, with the code it has now
    EXPECT_EQ(r.Entries()[13].Tag, QStringLiteral("FAM"));
}

} // namespace
