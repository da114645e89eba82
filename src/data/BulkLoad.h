#pragma once
// Loading many rows into tables at once. Keeping an index up to date row by row costs a
// search through it for every row; building it over the finished table is one sorted pass.
// While a bulk load runs, the indexes of its tables that do not keep keys unique are left
// out; Finish builds them again. Cursors keep working meanwhile: they name their order in
// their queries, so a walk in a missing index's order is only slower.
//
// A loader that gives every row what the tables' triggers would give it (a number the
// trigger would otherwise assign) may set the triggers aside too: while a table has an
// insert trigger, SQLite keeps a statement journal, a copy of every page each insert
// touches. Finish makes them again after the indexes.
//
// A loader that never writes two rows with the same key (it keeps the keys it wrote) may set
// the unique indexes aside as well. They then turn nothing away while it runs: a key that
// was in the table before is not seen, so only do this for tables that start empty. When the
// finished rows break one, Finish fails with SQLite's message, which names its columns.
//
// Run it inside the transaction that loads the rows, so that a rollback restores the
// indexes and triggers with the rows.
#include "data/SqliteDatabase.h"

#include <QStringList>
#include <vector>

enum class TBulkTriggers { Keep, SetAside };
enum class TBulkUnique { Keep, SetAside };

class TBulkLoad
{
public:
    TBulkLoad(TDatabase &db, const QStringList &tables,
              TBulkTriggers triggers = TBulkTriggers::Keep, TBulkUnique unique = TBulkUnique::Keep);
    // Builds what Finish did not; errors are lost here, so call Finish.
    ~TBulkLoad();
    TBulkLoad(const TBulkLoad &) = delete;
    TBulkLoad &operator=(const TBulkLoad &) = delete;

    // Builds the indexes left out and makes the triggers set aside; throws TDatabaseError
    // when one cannot be made.
    void Finish();
    // The transaction it ran in was rolled back, which brought back what it had set aside:
    // nothing is left to build.
    void Abandon() { Dropped.clear(); }
    int LeftOut() const { return int(Dropped.size()); }
    // What was set aside stays out for good: for a database that is never searched in those
    // orders.
    void KeepLeftOut() { Dropped.clear(); }

private:
    struct TDropped
    {
        QString Type; // "index" or "trigger"
        QString Name;
        QString Sql; // the statement that makes it
    };
    TDatabase &Db;
    std::vector<TDropped> Dropped;
};

// Drops the indexes of the tables that do not keep keys unique, for good: a private database
// that one job reads by its keys alone (a chart drawn from a GEDCOM file, say) never needs the
// orders they keep, and building them would be most of the cost of loading it. Cursors in
// those orders still work, only slower.
void DropOrderIndexes(TDatabase &db, const QStringList &tables);
