#pragma once
// A table component: one table of a family database walked in the order of a named index,
// with seeks, ranges, and edit/insert buffers that are posted as single statements.
//
// The cursor keeps the ordered row ids of its current view (index and range) and builds that
// list only when it is walked; seeks by key and edits by key never build it. Changes made
// through any cursor of the same database are noticed at the next move.
#include "data/FieldNames.h"
#include "data/TableSchema.h"

#include <QVariant>
#include <QVariantList>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

class TTable
{
public:
    enum TState { Inactive, Browse, Editing, Inserting };

    TTable() = default;
    TTable(std::shared_ptr<TDatabase> db, const QString &table);
    ~TTable();
    TTable(const TTable &) = delete;
    TTable &operator=(const TTable &) = delete;

    // Changing the database or table closes the cursor.
    void SetDatabase(std::shared_ptr<TDatabase> db);
    const std::shared_ptr<TDatabase> &Database() const { return Db; }
    void SetTableName(const QString &table);
    const QString &TableName() const { return Name; }

    // False (with LastError) when the table does not exist or cannot be read.
    bool Open();
    void Close();
    // A read-only cursor refuses every change, whatever the database allows.
    void SetReadOnly(bool readOnly) { ReadOnlyCursor = readOnly; }
    bool ReadOnly() const { return ReadOnlyCursor || (Db && Db->ReadOnly()); }
    bool Active() const { return CurState != Inactive; }
    TState State() const { return CurState; }
    const QString &LastError() const { return Error; }

    const TTableDef &Def() const { return Layout; }
    const std::vector<TFieldDef> &Fields() const { return Layout.Fields; }
    int FieldIndex(const QString &name) const; // -1 when absent; names are case-insensitive
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    QStringList FieldNames() const;
    // The indexes of a list's names in this table (-1 for a name it lacks), worked out on
    // first use after each Open; they stay valid until the table is opened again.
    std::span<const int> Resolve(const TFieldNames &names) const
    {
        const size_t id = size_t(names.Id());
        if (id < Resolved.size() && !Resolved[id].empty())
            return Resolved[id];
        return ResolveNames(names);
    }

    // "" selects the primary index (or row order when there is none).
    bool SetIndex(const QString &indexName);
    const QString &IndexName() const { return Index; }
    QStringList IndexFields() const;

    // Limits the view to keys between start and end over the first fields of the index.
    bool SetRange(const QVariantList &start, const QVariantList &end);
    void CancelRange();

    bool First();
    bool Last();
    bool Next();
    bool Prior();
    bool Eof() const { return AtEof; }
    bool Bof() const { return AtBof; }
    bool HasRecord() const { return CurRowId != 0 || HaveRow; }
    qint64 RowId() const { return CurRowId; }
    // The first row of the view whose leading index fields equal key.
    bool FindKey(const QVariantList &key);
    // The first row of the view whose key is at least key.
    bool FindNearest(const QVariantList &key);
    qint64 RecordCount();

    // Reads only the marked fields (and those of the current index) of the rows met from now
    // on; the others read as null. An empty list, as after Open, reads every field. For a
    // reader that wants a few fields of a wide table; the current row keeps what it holds.
    void SetLoadedFields(const std::vector<bool> &fields);

    // Values of the current row, or of the edit buffer while editing or inserting.
    QVariant Value(int field) const;
    QVariant Value(const QString &field) const;
    QVariant Value(const TFieldNames &names, int which) const
    {
        return Value(Resolve(names)[size_t(which)]);
    }
    QString AsString(const TFieldNames &names, int which) const
    {
        return Value(names, which).toString();
    }
    QString AsString(const QString &field) const { return Value(field).toString(); }
    qint64 AsInteger(const QString &field) const { return Value(field).toLongLong(); }
    bool AsBoolean(const QString &field) const { return Value(field).toLongLong() != 0; }
    double AsFloat(const QString &field) const { return Value(field).toDouble(); }
    QByteArray AsBytes(const QString &field) const { return Value(field).toByteArray(); }
    bool IsNull(const QString &field) const;

    bool Edit();
    bool Insert();
    bool Append() { return Insert(); }
    // Strings are cut to the field's size; booleans are stored as 0 and 1.
    bool SetValue(const QString &field, const QVariant &value);
    bool SetValue(int field, const QVariant &value);
    bool SetValue(const TFieldNames &names, int which, const QVariant &value);
    bool Post();
    void Cancel();
    // Deletes the current row; the cursor moves to the row that followed it.
    bool Delete();

private:
    struct TOrderColumn
    {
        int Field;
        bool Collate;
    };
    bool Fail(const QString &message);
    bool CheckActive();
    QString ColumnExpr(const TOrderColumn &c) const;
    QString ParamExpr(const TOrderColumn &c) const;
    QString OrderBy(bool descending, qsizetype fixed = 0) const;
    qsizetype RangeFixedPrefix() const;
    QString ViewWhere(QVariantList &binds) const;
    bool BuildRows();
    bool WindowUsable() const;
    bool BuildWindow(bool fromStart);
    bool FetchMore();
    bool Locate();
    bool EnsureRows();
    bool IsStale() const;
    bool LoadRow(qint64 rowid);
    void ReadRow(sqlite3_stmt *s, int first);
    void UpdateReadFields();
    QString RowColumns() const;
    bool MoveTo(qsizetype pos);
    void ClearPosition();
    bool FindFirstWhere(const QString &condition, const QVariantList &binds, qsizetype fixed = 0);
    bool RunFind(TStatementRef &statement, const QVariantList &binds);
    QVariant Coerce(int field, const QVariant &value) const;

    std::shared_ptr<TDatabase> Db;
    QString Name;
    TState CurState = Inactive;
    bool ReadOnlyCursor = false;
    QString Error;
    TTableDef Layout;
    std::unordered_map<QString, int> FieldByName; // lower-case names
    // Names as declared, looked up first: open addressing over a small power-of-two table.
    std::vector<int> FieldSlots;
    static size_t NameHash(const QString &name);
    mutable std::vector<std::vector<int>> Resolved; // by TFieldNames::Id; empty until asked for
    std::span<const int> ResolveNames(const TFieldNames &names) const;
    bool SetNamedValue(int field, const QString &name, const QVariant &value);
    TDatabase::TTableState *TableState = nullptr;       // owned by the database, stable
    int AutoIncField = -1;    // the row id under its field name: the database numbers rows without one
    int AutoNumberField = -1; // numbered by a trigger when posted without one
    struct TPostStatement
    {
        std::vector<uint8_t> Mask; // the fields written, 1 each
        uint64_t Signature = 0;    // the mask folded into 64 bits: most masks differ in it
        std::vector<int> Fields; // the same, in parameter order
        TStatementRef Statement;
    };
    std::vector<TPostStatement> InsertSql, UpdateSql; // by the set of fields written
    TStatementRef SelectRow, DeleteRow;
    std::vector<uint8_t> PostMask;        // scratch for Post
    std::vector<std::string> BindScratch; // text bound without a copy lives here until the step
    void BindFields(sqlite3_stmt *stmt, const std::vector<int> &fields);
    QString Index;
    std::vector<TOrderColumn> KeyColumns;   // the index's own fields
    std::vector<TOrderColumn> OrderColumns; // plus the fields that order equal keys
    QVariantList RangeStart, RangeEnd;
    bool HasRange = false;
    std::array<TStatementRef, 8> FindSql; // seek statements by key length, for the current index

    std::vector<qint64> Rows;
    bool RowsBuilt = false;
    // Walks load the order in windows: from the first row, or from a row found by a seek.
    bool Partial = false, WindowFromStart = false, WindowMore = false;
    int ChunkSize = 64;
    uint64_t SnapRowSet = 0, SnapEdit = 0, SnapSchema = 0;
    qsizetype Pos = -1; // -1: current row not located in Rows yet
    qint64 CurRowId = 0;
    bool HaveRow = false;
    bool AtEof = true, AtBof = true;
    // The current row. A row is read as it is stored (numbers, and the bytes of texts and
    // blobs in one buffer) and a field becomes a QVariant when it is first asked for: most
    // readers want a few fields of a wide row.
    struct TRawCell
    {
        int Type = 0; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
        bool NoData = false; // a text or blob that SQLite gave as a null pointer
        qint64 Integer = 0;
        double Real = 0;
        size_t Offset = 0, Size = 0;
    };
    std::vector<bool> LoadedFields; // as asked for; empty: every field
    std::vector<int> ReadFields;    // the fields the row statements give, in order; empty: all
    std::vector<TRawCell> RawCells;
    std::string RawBytes;
    mutable std::vector<QVariant> Values;
    mutable std::vector<uint8_t> Undecoded; // 1 where Values still waits for RawCells
    const QVariant &Cell(int field) const;
    void DecodeAll() const;
    void ResetValues();
    std::vector<QVariant> Buffer;
    std::vector<uint8_t> Dirty; // 1 for a field given a value since Edit or Insert
};
