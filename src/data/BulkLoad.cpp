/*
 * The constructor reads the creating SQL of the listed tables' indexes, and optionally their
 * triggers, from sqlite_master. It drops each one and records it in Dropped. Finish replays the
 * saved SQL in drop order, the destructor calls Finish and swallows its errors, and
 * DropOrderIndexes clears the list so nothing is rebuilt.
 */
#include "data/BulkLoad.h"

#include <sqlite3.h>

TBulkLoad::TBulkLoad(TDatabase &db, const QStringList &tables, TBulkTriggers triggers,
                     TBulkUnique unique)
    : Db(db)
{
    // Only objects with stored SQL are taken, so indexes SQLite makes itself for PRIMARY KEY or
    // UNIQUE constraints, whose sql is NULL, are never dropped.
    sqlite3_stmt *s = Db.Prepare(QStringLiteral(
        "SELECT \"type\", \"name\", \"sql\" FROM sqlite_master WHERE \"type\" = ? "
        "AND \"tbl_name\" = ? COLLATE NOCASE AND \"sql\" IS NOT NULL ORDER BY rowid"));
    std::vector<TDropped> found;
    auto collect = [&](const QString &type) {
        for (const QString &table : tables) {
            TDatabase::Bind(s, 1, type);
            TDatabase::Bind(s, 2, table);
            while (sqlite3_step(s) == SQLITE_ROW) {
                TDropped d{TDatabase::Column(s, 0).toString(), TDatabase::Column(s, 1).toString(),
                           TDatabase::Column(s, 2).toString()};
                // When unique indexes are kept, any index whose SQL begins CREATE UNIQUE, in any
                // letter case, is skipped.
                if (unique == TBulkUnique::SetAside ||
                    !d.Sql.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive))
                    found.push_back(std::move(d));
            }
            // The reset lets the same statement be rebound for the next table and for the trigger
            // pass.
            sqlite3_reset(s);
        }
    };
    collect(QStringLiteral("index"));
    if (triggers == TBulkTriggers::SetAside)
        collect(QStringLiteral("trigger")); // made again after the indexes
    try {
        for (auto &d : found) {
            Db.Exec(QStringLiteral("DROP %1 %2")
                        .arg(d.Type == QLatin1String("trigger") ? QStringLiteral("TRIGGER")
                                                                : QStringLiteral("INDEX"),
                             QuoteIdentifier(d.Name)));
            Dropped.push_back(std::move(d));
        }
    } catch (const TDatabaseError &) {
        // Nothing half done: what was already dropped comes back before the error goes on.
        try {
            // Dropped holds only what was dropped before the failure, so exactly those are made
            // again.
            Finish();
        } catch (const TDatabaseError &) {
        }
        throw;
    }
}

TBulkLoad::~TBulkLoad()
{
    try {
        Finish();
    } catch (const TDatabaseError &) {
    }
}

void TBulkLoad::Finish()
{
    // In the order they were dropped; one that fails stays on the list with those after it.
    while (!Dropped.empty()) {
        Db.Exec(Dropped.front().Sql);
        // The entry is erased only after Exec succeeds, so a failing statement stays at the front
        // for a later Finish.
        Dropped.erase(Dropped.begin());
    }
}

void DropOrderIndexes(TDatabase &db, const QStringList &tables)
{
    TBulkLoad(db, tables).KeepLeftOut();
}
