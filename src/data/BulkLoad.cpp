#include "data/BulkLoad.h"

#include <sqlite3.h>

TBulkLoad::TBulkLoad(TDatabase &db, const QStringList &tables) : Db(db)
{
    sqlite3_stmt *s = Db.Prepare(QStringLiteral("SELECT \"name\", \"sql\" FROM sqlite_master WHERE \"type\" = 'index' "
                                                "AND \"tbl_name\" = ? COLLATE NOCASE AND \"sql\" IS NOT NULL ORDER BY rowid"));
    std::vector<std::pair<QString, QString>> found;
    for (const QString &table : tables) {
        TDatabase::Bind(s, 1, table);
        while (sqlite3_step(s) == SQLITE_ROW) {
            const QString sql = TDatabase::Column(s, 1).toString();
            if (!sql.startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive))
                found.emplace_back(TDatabase::Column(s, 0).toString(), sql);
        }
        sqlite3_reset(s);
    }
    try {
        for (auto &index : found) {
            Db.Exec(QStringLiteral("DROP INDEX ") + QuoteIdentifier(index.first));
            Dropped.push_back(std::move(index));
        }
    } catch (const TDatabaseError &) {
        // Nothing half done: the indexes already dropped come back before the error goes on.
        try {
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
    // In the order they were made; an index that fails stays on the list with those after it.
    while (!Dropped.empty()) {
        Db.Exec(Dropped.front().second);
        Dropped.erase(Dropped.begin());
    }
}
