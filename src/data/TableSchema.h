#pragma once
// Table layouts: field types as the family database knows them, named indexes with their
// options, and how both map onto SQLite tables, columns and indexes.
#include "data/SqliteDatabase.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

enum class TFieldType { String, Integer, SmallInt, Boolean, Float, Date, Bytes, AutoInc, Memo, Blob, Graphic };

struct TFieldDef
{
    QString Name;
    TFieldType Type = TFieldType::String;
    int Size = 0; // characters for String, bytes for Bytes
};

enum TIndexOption : unsigned {
    IxNone = 0,
    IxPrimary = 1,
    IxUnique = 2,
    IxCaseInsensitive = 4,
};

struct TIndexDef
{
    QString Name;
    QStringList Fields;
    unsigned Options = IxNone;
    bool Unique() const { return Options & (IxPrimary | IxUnique); }
    bool CaseInsensitive() const { return Options & IxCaseInsensitive; }
};

struct TTableDef
{
    QString Name;
    QString Description;
    int UserMajor = 3;
    int UserMinor = 0;
    std::vector<TFieldDef> Fields;
    std::vector<TIndexDef> Indexes;
    // An Integer field that a row posted without it receives as the highest value plus 1.
    QString AutoNumberField;
};

// The SQLite column type that stands for a field type (it keeps the size, so the layout can be
// read back from the file).
QString DeclaredType(const TFieldDef &field);
TFieldDef FieldFromDeclaration(const QString &name, const QString &declaredType, bool primaryKey);
// Index names are per database in SQLite: the table name qualifies them.
QString SqlIndexName(const QString &table, const QString &index);

// Creates the table with its indexes and records its description, versions and index
// definitions. Throws TDatabaseError.
void CreateTable(TDatabase &db, const TTableDef &def);
// Drops the table and everything recorded about it; nothing happens when it does not exist.
void DropTable(TDatabase &db, const QString &table);
// The table's layout as stored: fields in order, the recorded index definitions, description.
bool ReadTableDef(TDatabase &db, const QString &table, TTableDef &def);
// Rebuilds the table with another field list (data kept by name, or from the old name given in
// renamedFrom, in the new order; strings cut to their new size) and the same indexes,
// description and versions, in one transaction owned by the caller.
void RebuildTable(TDatabase &db, const QString &table, const std::vector<TFieldDef> &fields,
                  const std::map<QString, QString> &renamedFrom = {});
// Appends fields with ALTER TABLE ADD COLUMN.
void AddFields(TDatabase &db, const QString &table, const std::vector<TFieldDef> &fields);
