#pragma once
// One family database: a folder holding the SQLite file "family.db". Connections are shared
// per folder so that every table cursor on it sees the same data, transaction and change
// counters. SQL text is built only from quoted identifiers and "?" placeholders.
// A connection and its cursors belong to one thread at a time; SQLite does not lock for them.
#include "data/SqliteTextOrder.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TDatabaseError : public std::runtime_error
{
public:
    explicit TDatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromStdString(what()); }
};

QString QuoteIdentifier(const QString &name);

class TDatabase
{
public:
    static constexpr const char *FileName = "family.db";

    // The shared connection for a folder. A read-only database must exist; otherwise the file
    // is created when create is set. Throws TDatabaseError when it cannot be opened.
    static std::shared_ptr<TDatabase> Open(const QString &folder, bool readOnly, bool create);
    static bool Exists(const QString &folder);
    // A private database in memory, gone with its last owner (fuzzing, tests); its folder is
    // empty. Throws TDatabaseError.
    static std::shared_ptr<TDatabase> OpenInMemory();
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    const QString &Folder() const { return FolderPath; }
    bool ReadOnly() const { return IsReadOnly; }
    sqlite3 *Handle() const { return Db; }

    // Prepared statements are cached by their text and reset before they are handed out.
    sqlite3_stmt *Prepare(const QString &sql);
    void Exec(const QString &sql);
    QString ErrorMessage() const;
    bool TableExists(const QString &table);
    QStringList TableNames();

    void Begin();
    void Commit();
    void Rollback();
    bool InTransaction() const;

    // Change counters that let cursors notice when their ordered row list went stale.
    struct TTableState
    {
        uint64_t RowSetVersion = 0;          // inserts and deletes
        uint64_t EditCounter = 0;            // every update
        std::vector<uint64_t> ColumnVersion; // by field position: the counter of its last update
        uint64_t SchemaVersion = 0;
        void NoteColumnsChanged(const std::vector<int> &fields);
        uint64_t ColumnChanged(int field) const { return field < int(ColumnVersion.size()) ? ColumnVersion[field] : 0; }
    };
    TTableState &State(const QString &table);
    void NoteRowsChanged(const QString &table);
    void NoteSchemaChanged(const QString &table);
    // Changes whenever cached statements were thrown away.
    uint64_t StatementGeneration() const { return Generation; }

    // Table layouts read from the schema are kept here by their reader until the schema, its
    // records or a rollback may have changed them.
    std::shared_ptr<void> &LayoutCache() { return Layouts; }
    void ForgetLayouts() { Layouts.reset(); }

    // Binds a value by its type: null, text (UTF-8), blob, integer, boolean or double.
    static void Bind(sqlite3_stmt *stmt, int index, const QVariant &value);
    static QVariant Column(sqlite3_stmt *stmt, int index);

private:
    TDatabase() = default;
    // Opens the connection and sets it up; throws TDatabaseError.
    void Connect(const QByteArray &path, int flags);
    sqlite3 *Db = nullptr;
    QString FolderPath;
    bool IsReadOnly = false;
    bool InMemory = false;
    std::unordered_map<QString, sqlite3_stmt *> Statements;
    std::unordered_map<QString, TTableState> States;
    std::shared_ptr<void> Layouts;
    uint64_t Generation = NewGeneration();
    static uint64_t NewGeneration();
};

// A statement that one owner runs again and again: prepared through the database's cache the
// first time, then handed out without looking its text up until the schema changes. The
// caller binds every parameter each time.
class TStatementRef
{
public:
    TStatementRef() = default;
    explicit TStatementRef(QString sql) : Sql(std::move(sql)) {}
    void SetSql(QString sql)
    {
        Sql = std::move(sql);
        Stmt = nullptr;
    }
    const QString &Text() const { return Sql; }
    bool IsEmpty() const { return Sql.isEmpty(); }
    // Reset and ready to bind; throws TDatabaseError when the text does not compile.
    sqlite3_stmt *Get(TDatabase &db);

private:
    QString Sql;
    sqlite3_stmt *Stmt = nullptr;
    const TDatabase *Owner = nullptr;
    uint64_t Generation = 0;
};

// Runs a statement to completion; throws on error.
void StepDone(TDatabase &db, sqlite3_stmt *stmt);

// Commits on success, rolls back when an exception leaves the scope.
class TTransaction
{
public:
    explicit TTransaction(TDatabase &db);
    ~TTransaction();
    void Commit();

private:
    TDatabase &Db;
    bool Done = false;
};
