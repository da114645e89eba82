#pragma once
// Loading many rows into tables at once. Keeping an index up to date row by row costs a
// search through it for every row; building it over the finished table is one sorted pass.
// While a bulk load runs, the indexes of its tables that do not keep keys unique are left
// out; Finish builds them again. Cursors keep working meanwhile: they name their order in
// their queries, so a walk in a missing index's order is only slower.
//
// Run it inside the transaction that loads the rows, so that a rollback restores the
// indexes with the rows.
#include "data/SqliteDatabase.h"

#include <QStringList>
#include <utility>
#include <vector>

class TBulkLoad
{
public:
    TBulkLoad(TDatabase &db, const QStringList &tables);
    // Builds what Finish did not; errors are lost here, so call Finish.
    ~TBulkLoad();
    TBulkLoad(const TBulkLoad &) = delete;
    TBulkLoad &operator=(const TBulkLoad &) = delete;

    // Builds the indexes left out; throws TDatabaseError when one cannot be built.
    void Finish();
    int LeftOut() const { return int(Dropped.size()); }

private:
    TDatabase &Db;
    std::vector<std::pair<QString, QString>> Dropped; // index name, the statement that makes it
};
