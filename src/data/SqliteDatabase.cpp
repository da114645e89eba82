#include "data/SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <map>
#include <sqlite3.h>

namespace {

std::map<QString, std::weak_ptr<TDatabase>> &OpenDatabases()
{
    static std::map<QString, std::weak_ptr<TDatabase>> open;
    return open;
}

} // namespace

QString QuoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

bool TDatabase::Exists(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QLatin1String(FileName))).isFile();
}

std::shared_ptr<TDatabase> TDatabase::Open(const QString &folder, bool readOnly, bool create)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QString key = clean + (readOnly ? QStringLiteral("\n(ro)") : QStringLiteral("\n(rw)"));
    auto &open = OpenDatabases();
    if (auto it = open.find(key); it != open.end())
        if (auto existing = it->second.lock())
            return existing;
    // A writable connection holds its file exclusively; reading the same folder goes through it.
    if (readOnly)
        if (auto it = open.find(clean + QStringLiteral("\n(rw)")); it != open.end())
            if (auto existing = it->second.lock())
                return existing;

    const QString file = QDir(clean).filePath(QLatin1String(FileName));
    if ((readOnly || !create) && !QFileInfo(file).isFile())
        throw TDatabaseError(QStringLiteral("Database file %1 does not exist").arg(file));
    if (!readOnly && create && !QDir().mkpath(clean))
        throw TDatabaseError(QStringLiteral("Cannot create folder %1").arg(clean));

    std::shared_ptr<TDatabase> db(new TDatabase);
    db->FolderPath = clean;
    db->IsReadOnly = readOnly;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    db->Connect(file.toUtf8(), flags | SQLITE_OPEN_NOFOLLOW);
    open[key] = db;
    return db;
}

std::shared_ptr<TDatabase> TDatabase::OpenInMemory()
{
    std::shared_ptr<TDatabase> db(new TDatabase);
    db->InMemory = true;
    db->Connect(QByteArrayLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return db;
}

void TDatabase::Connect(const QByteArray &path, int flags)
{
    // Memory statistics cost a global lock around every allocation; nothing here reads them.
    // Only possible before SQLite starts; afterwards the call is refused and changes nothing.
    static const bool configured = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void)configured;
    TDatabase *db = this;
    const bool readOnly = IsReadOnly;
    // A connection is used by one thread at a time (see the header): no locking per call.
    if (sqlite3_open_v2(path.constData(), &db->Db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const QString msg = db->Db ? QString::fromUtf8(sqlite3_errmsg(db->Db)) : QStringLiteral("out of memory");
        throw TDatabaseError(msg);
    }
    sqlite3_extended_result_codes(db->Db, 1);
    sqlite3_busy_timeout(db->Db, 2000);
    if (orrimber_register_text_order(db->Db, nullptr, nullptr) != SQLITE_OK)
        throw TDatabaseError(QString::fromUtf8(sqlite3_errmsg(db->Db)));
    if (InMemory) {
        // Small data in memory: the pages, and the journal's copies of them, stay small, so
        // none of the file settings below apply.
        db->Exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        return;
    }
    // An import writes every index of a large table in one transaction: keep its pages in
    // memory rather than spilling them to the file before the commit and reading them back.
    db->Exec(QStringLiteral("PRAGMA cache_size=-65536"));
    // Larger pages for a new file: flatter trees, fewer page writes for a table of 100,000
    // people. An existing file keeps the size it has.
    if (!readOnly)
        db->Exec(QStringLiteral("PRAGMA page_size=16384"));
    if (!readOnly) {
        // Only this process uses a database it writes; holding the lock spares a lock call
        // on every statement.
        db->Exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // A rollback journal rather than a write-ahead log: an import fills mostly new pages,
        // which need no journal, and each page reaches the file once instead of twice.
        db->Exec(QStringLiteral("PRAGMA journal_mode=TRUNCATE"));
        db->Exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    // Surfaces a file that is not a database now rather than at the first query.
    db->Exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

TDatabase::~TDatabase()
{
    for (auto &[sql, stmt] : Statements)
        sqlite3_finalize(stmt);
    if (Db)
        sqlite3_close_v2(Db);
}

sqlite3_stmt *TDatabase::Prepare(const QString &sql)
{
    if (auto it = Statements.find(sql); it != Statements.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(Db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        throw TDatabaseError(ErrorMessage());
    Statements.emplace(sql, stmt);
    return stmt;
}

void TDatabase::Exec(const QString &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(Db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : ErrorMessage();
        sqlite3_free(err);
        throw TDatabaseError(msg);
    }
}

QString TDatabase::ErrorMessage() const { return Db ? QString::fromUtf8(sqlite3_errmsg(Db)) : QString(); }

bool TDatabase::TableExists(const QString &table)
{
    sqlite3_stmt *s = Prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"));
    Bind(s, 1, table);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return found;
}

QStringList TDatabase::TableNames()
{
    QStringList names;
    sqlite3_stmt *s = Prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"));
    while (sqlite3_step(s) == SQLITE_ROW)
        names << Column(s, 0).toString();
    sqlite3_reset(s);
    return names;
}

void TDatabase::Begin() { Exec(QStringLiteral("BEGIN IMMEDIATE")); }
void TDatabase::Commit() { Exec(QStringLiteral("COMMIT")); }
void TDatabase::Rollback()
{
    if (InTransaction())
        Exec(QStringLiteral("ROLLBACK"));
    ForgetLayouts();
    // A rollback may undo any change: every cursor rebuilds its order.
    for (auto &[name, st] : States) {
        ++st.RowSetVersion;
        ++st.EditCounter;
    }
}
bool TDatabase::InTransaction() const { return Db && !sqlite3_get_autocommit(Db); }

TDatabase::TTableState &TDatabase::State(const QString &table) { return States[table.toLower()]; }

void TDatabase::NoteRowsChanged(const QString &table) { ++State(table).RowSetVersion; }

void TDatabase::TTableState::NoteColumnsChanged(const std::vector<int> &fields)
{
    ++EditCounter;
    for (const int f : fields) {
        if (f >= int(ColumnVersion.size()))
            ColumnVersion.resize(f + 1, 0);
        ColumnVersion[f] = EditCounter;
    }
}

void TDatabase::NoteSchemaChanged(const QString &table)
{
    ForgetLayouts();
    TTableState &st = State(table);
    ++st.SchemaVersion;
    ++st.RowSetVersion;
    st.ColumnVersion.clear(); // field positions may have moved
    Generation = NewGeneration();
    // Statements compiled against the old layout must not be reused.
    for (auto it = Statements.begin(); it != Statements.end();) {
        sqlite3_finalize(it->second);
        it = Statements.erase(it);
    }
}

void TDatabase::Bind(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::Bool: sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(stmt, index, value.toDouble()); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant TDatabase::Column(sqlite3_stmt *stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, index));
        return QVariant(QString::fromUtf8(t, sqlite3_column_bytes(stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto *b = static_cast<const char *>(sqlite3_column_blob(stmt, index));
        return QVariant(QByteArray(b, sqlite3_column_bytes(stmt, index)));
    }
    default: return QVariant();
    }
}

// Unique over every connection, so a statement kept for one database never passes for another's.
uint64_t TDatabase::NewGeneration()
{
    static std::atomic<uint64_t> next{0};
    return ++next;
}

sqlite3_stmt *TStatementRef::Get(TDatabase &db)
{
    if (Stmt && Owner == &db && Generation == db.StatementGeneration()) {
        sqlite3_reset(Stmt);
        return Stmt;
    }
    Stmt = db.Prepare(Sql);
    Owner = &db;
    Generation = db.StatementGeneration();
    return Stmt;
}

void StepDone(TDatabase &db, sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = db.ErrorMessage();
        sqlite3_reset(stmt);
        throw TDatabaseError(msg);
    }
    sqlite3_reset(stmt);
}

TTransaction::TTransaction(TDatabase &db) : Db(db) { Db.Begin(); }

TTransaction::~TTransaction()
{
    if (!Done) {
        try {
            Db.Rollback();
        } catch (...) {
        }
    }
}

void TTransaction::Commit()
{
    Db.Commit();
    Done = true;
}
