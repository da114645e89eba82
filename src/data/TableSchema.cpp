#include "data/TableSchema.h"

#include <QRegularExpression>
#include <memory>
#include <unordered_map>
#include <sqlite3.h>

namespace {

// DropTable and ReadTableDefFromSchema test for this name with TableExists, while the SQL text
// spells it out literally, so both must change together.
const QString TableInfo = QStringLiteral("~TableInfo");
const QString IndexInfo = QStringLiteral("~IndexInfo");

// Run on every table creation, so a database gains both tables with its first CreateTable.
// ~TableInfo is keyed by name without case; ~IndexInfo by table and index name, and its Position
// column keeps declaration order.
void EnsureMetadata(TDatabase &db)
{
    db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"~TableInfo\" (\"Name\" TEXT PRIMARY KEY COLLATE NOCASE, "
                           "\"Description\" TEXT, \"UserMajor\" INTEGER, \"UserMinor\" INTEGER, \"AutoNumber\" TEXT)"));
    db.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"~IndexInfo\" (\"TableName\" TEXT COLLATE NOCASE, "
                           "\"IndexName\" TEXT COLLATE NOCASE, \"Position\" INTEGER, \"Fields\" TEXT, "
                           "\"Options\" INTEGER, PRIMARY KEY (\"TableName\", \"IndexName\"))"));
}

// Case-insensitive collation and folding apply only to these kinds, and RebuildTable copies data
// between two fields only when both or neither are text.
bool IsText(TFieldType t) { return t == TFieldType::String || t == TFieldType::Memo; }

// Linear search ignoring case; for duplicate names the first wins. The pointer stays valid only
// while fields is unchanged.
const TFieldDef *FindField(const std::vector<TFieldDef> &fields, const QString &name)
{
    for (const TFieldDef &f : fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// RebuildTable drops the trigger by this name before renaming the table, so the name must be
// derivable from the table name alone.
QString AutoNumberTriggerName(const QString &table) { return table + QStringLiteral(".AutoNumber"); }

void CreateIndexes(TDatabase &db, const TTableDef &def)
{
    const TIndexDef *primary = nullptr;
    // When several indexes carry IxPrimary, the last one is used.
    for (const TIndexDef &ix : def.Indexes)
        if (ix.Options & IxPrimary)
            primary = &ix;
    for (const TIndexDef &ix : def.Indexes) {
        QStringList cols = ix.Fields;
        // own counts the declared fields before primary-key fields are appended, and only those
        // may be folded. Example: a non-unique case-insensitive index on Surname with primary key
        // ID gives columns Surname, ID and own = 1, so only Surname is wrapped in
        // CaseInsensitiveKey.
        const qsizetype own = cols.size();
        // Rows with equal keys follow the primary key, so walks over equal keys are repeatable.
        if (!ix.Unique() && primary)
            for (const QString &p : primary->Fields)
                if (!cols.contains(p, Qt::CaseInsensitive))
                    cols << p;
        QStringList parts;
        for (qsizetype k = 0; k < cols.size(); ++k) {
            const TFieldDef *f = FindField(def.Fields, cols[k]);
            // The table itself already exists when this throws, so undoing it is left to the
            // caller's transaction.
            if (!f)
                throw TDatabaseError(QStringLiteral("Index %1 names unknown field %2").arg(ix.Name, cols[k]));
            // The index's own text fields in folded form when it ignores case; the table cursor
            // orders and seeks by the same expressions.
            if (k < own && ix.CaseInsensitive() && IsText(f->Type))
                parts << QLatin1String(CaseInsensitiveKey) + u'(' + QuoteIdentifier(f->Name) + u')';
            else
                parts << QuoteIdentifier(f->Name);
        }
        // Both IxPrimary and IxUnique produce a UNIQUE index, because Unique() tests either bit.
        db.Exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(ix.Unique() ? QStringLiteral("UNIQUE ") : QString(), QuoteIdentifier(SqlIndexName(def.Name, ix.Name)),
                         QuoteIdentifier(def.Name), parts.join(QStringLiteral(", "))));
    }
}

void WriteMetadata(TDatabase &db, const TTableDef &def, const QString &autoNumber)
{
    // Called before any metadata row is written, so the layout cache is dropped whatever the
    // outcome.
    db.ForgetLayouts();
    sqlite3_stmt *s = db.Prepare(QStringLiteral("INSERT OR REPLACE INTO \"~TableInfo\" VALUES (?, ?, ?, ?, ?)"));
    TDatabase::Bind(s, 1, def.Name);
    TDatabase::Bind(s, 2, def.Description);
    TDatabase::Bind(s, 3, def.UserMajor);
    TDatabase::Bind(s, 4, def.UserMinor);
    // An empty name is stored as NULL, so ReadAutoNumber later yields an empty string.
    TDatabase::Bind(s, 5, autoNumber.isEmpty() ? QVariant() : QVariant(autoNumber));
    StepDone(db, s);
    s = db.Prepare(QStringLiteral("DELETE FROM \"~IndexInfo\" WHERE \"TableName\" = ?"));
    TDatabase::Bind(s, 1, def.Name);
    StepDone(db, s);
    // Position numbers indexes from 0 in def.Indexes order; ReadTableDefFromSchema sorts by it to
    // restore that order.
    int pos = 0;
    for (const TIndexDef &ix : def.Indexes) {
        s = db.Prepare(QStringLiteral("INSERT INTO \"~IndexInfo\" VALUES (?, ?, ?, ?, ?)"));
        TDatabase::Bind(s, 1, def.Name);
        TDatabase::Bind(s, 2, ix.Name);
        TDatabase::Bind(s, 3, pos++);
        TDatabase::Bind(s, 4, ix.Fields.join(u';'));
        TDatabase::Bind(s, 5, int(ix.Options));
        StepDone(db, s);
    }
}

QString ReadAutoNumber(TDatabase &db, const QString &table)
{
    sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT \"AutoNumber\" FROM \"~TableInfo\" WHERE \"Name\" = ?"));
    TDatabase::Bind(s, 1, table);
    QString result;
    // No row means no auto-number field: the result stays empty. The reset follows the single
    // step.
    if (sqlite3_step(s) == SQLITE_ROW)
        result = TDatabase::Column(s, 0).toString();
    sqlite3_reset(s);
    return result;
}

void CreateAutoNumberTrigger(TDatabase &db, const QString &table, const QString &field)
{
    // A row posted without this number gets the highest one plus 1.
    const QString t = QuoteIdentifier(table), f = QuoteIdentifier(field);
    // Fires only when the new row's field is NULL. max() skips NULLs, including the new row's own
    // value. Example: existing values 1, 2 and 5 give the new row 6; in an empty table coalesce
    // yields 0, so the first number is 1.
    db.Exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN "
                           "UPDATE %2 SET %3 = (SELECT coalesce(max(%3), 0) + 1 FROM %2) WHERE rowid = NEW.rowid; END")
                .arg(QuoteIdentifier(AutoNumberTriggerName(table)), t, f));
}

void CreateTableWithAutoNumber(TDatabase &db, const TTableDef &def, const QString &autoNumber)
{
    // The order matters: metadata tables, table, indexes, trigger, metadata rows, then notice of
    // the change. An unknown index field throws only after CREATE TABLE has run.
    EnsureMetadata(db);
    QStringList cols;
    int autoIncCount = 0;
    for (const TFieldDef &f : def.Fields) {
        // The counter is bumped only for AutoInc fields, because && short-circuits. AutoInc is
        // declared INTEGER PRIMARY KEY, which a table can carry only once.
        if (f.Type == TFieldType::AutoInc && ++autoIncCount > 1)
            throw TDatabaseError(QStringLiteral("Only one AutoInc field per table"));
        QString col = QuoteIdentifier(f.Name) + u' ' + DeclaredType(f);
        // A text field of a case-insensitive index compares that way everywhere, so that key
        // comparisons in queries can use the index.
        if (IsText(f.Type))
            for (const TIndexDef &ix : def.Indexes)
                if (ix.CaseInsensitive() && ix.Fields.contains(f.Name, Qt::CaseInsensitive)) {
                    // Applied to a text field named in any case-insensitive index, whether or not
                    // it is that index's first field.
                    col += QStringLiteral(" COLLATE ") + QLatin1String(CaseInsensitiveCollation);
                    break;
                }
        cols << col;
    }
    db.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdentifier(def.Name), cols.join(QStringLiteral(", "))));
    CreateIndexes(db, def);
    if (!autoNumber.isEmpty())
        CreateAutoNumberTrigger(db, def.Name, autoNumber);
    WriteMetadata(db, def, autoNumber);
    db.NoteSchemaChanged(def.Name);
}

} // namespace

QString DeclaredType(const TFieldDef &f)
{
    // Sizes are written into the type name. A String of size 30 becomes VARCHAR(30), which
    // FieldFromDeclaration parses back to the same size.
    switch (f.Type) {
    case TFieldType::String: return QStringLiteral("VARCHAR(%1)").arg(f.Size);
    case TFieldType::Integer: return QStringLiteral("INTEGER");
    case TFieldType::SmallInt: return QStringLiteral("SMALLINT");
    case TFieldType::Boolean: return QStringLiteral("BOOLEAN");
    case TFieldType::Float: return QStringLiteral("FLOAT");
    case TFieldType::Date: return QStringLiteral("DATE");
    case TFieldType::Bytes: return QStringLiteral("BYTES(%1)").arg(f.Size);
    // This makes the column SQLite's alias of the rowid.
    case TFieldType::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY");
    case TFieldType::Memo: return QStringLiteral("TEXT");
    case TFieldType::Blob: return QStringLiteral("BLOB");
    case TFieldType::Graphic: return QStringLiteral("GRAPHIC");
    }
    // Reached only for a value outside the enumerators.
    return QStringLiteral("BLOB");
}

TFieldDef FieldFromDeclaration(const QString &name, const QString &declaredType, bool primaryKey)
{
    // Matches an uppercase name followed by a decimal size. Example: "varchar(30)" is trimmed and
    // upper-cased to VARCHAR(30), giving String with size 30. Any unknown base, BLOB included,
    // becomes Blob.
    static const QRegularExpression sized(QStringLiteral("^([A-Z]+)\\((\\d+)\\)$"));
    TFieldDef f;
    f.Name = name;
    const QString t = declaredType.trimmed().toUpper();
    const auto m = sized.match(t);
    const QString base = m.hasMatch() ? m.captured(1) : t;
    const int size = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (base == u"VARCHAR")
        f = {name, TFieldType::String, size};
    else if (base == u"INTEGER")
        f = {name, primaryKey ? TFieldType::AutoInc : TFieldType::Integer, 0};
    else if (base == u"SMALLINT")
        f = {name, TFieldType::SmallInt, 0};
    else if (base == u"BOOLEAN")
        f = {name, TFieldType::Boolean, 0};
    else if (base == u"FLOAT")
        f = {name, TFieldType::Float, 0};
    else if (base == u"DATE")
        f = {name, TFieldType::Date, 0};
    else if (base == u"BYTES")
        f = {name, TFieldType::Bytes, size};
    else if (base == u"TEXT")
        f = {name, TFieldType::Memo, 0};
    else if (base == u"GRAPHIC")
        f = {name, TFieldType::Graphic, 0};
    else
        f = {name, TFieldType::Blob, 0};
    return f;
}

QString SqlIndexName(const QString &table, const QString &index) { return table + u'.' + index; }

void CreateTable(TDatabase &db, const TTableDef &def) { CreateTableWithAutoNumber(db, def, def.AutoNumberField); }

void DropTable(TDatabase &db, const QString &table)
{
    // A missing table is not an error. SQLite drops the table's indexes and triggers together with
    // it.
    if (!db.TableExists(table))
        return;
    db.ForgetLayouts();
    db.Exec(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(table)));
    // EnsureMetadata creates both metadata tables together, so the check on ~TableInfo also covers
    // ~IndexInfo.
    if (db.TableExists(TableInfo)) {
        sqlite3_stmt *s = db.Prepare(QStringLiteral("DELETE FROM \"~TableInfo\" WHERE \"Name\" = ?"));
        TDatabase::Bind(s, 1, table);
        StepDone(db, s);
        s = db.Prepare(QStringLiteral("DELETE FROM \"~IndexInfo\" WHERE \"TableName\" = ?"));
        TDatabase::Bind(s, 1, table);
        StepDone(db, s);
    }
    db.NoteSchemaChanged(table);
}

namespace {

// Layouts already read, valid while the schema cookie stays where it was when they were read;
// the database drops the whole cache on schema changes it is told of and on rollbacks.
struct TLayoutCache
{
    // -1 marks a cache that has not yet been tied to a cookie.
    int64_t SchemaCookie = -1;
    std::unordered_map<QString, TTableDef> Defs; // by lower-case table name
};

int64_t SchemaCookie(TDatabase &db)
{
    sqlite3_stmt *s = db.Prepare(QStringLiteral("PRAGMA schema_version"));
    // SQLite raises schema_version on every schema change, so a changed value invalidates every
    // cached layout at once.
    const int64_t cookie = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    return cookie;
}

bool ReadTableDefFromSchema(TDatabase &db, const QString &table, TTableDef &def)
{
    if (!db.TableExists(table))
        return false;
    def = TTableDef();
    def.Name = table;
    sqlite3_stmt *s = db.Prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
    TDatabase::Bind(s, 1, table);
    while (sqlite3_step(s) == SQLITE_ROW)
        def.Fields.push_back(FieldFromDeclaration(TDatabase::Column(s, 0).toString(), TDatabase::Column(s, 1).toString(),
                                                  TDatabase::Column(s, 2).toInt() == 1));
    sqlite3_reset(s);
    if (db.TableExists(TableInfo)) {
        s = db.Prepare(QStringLiteral("SELECT \"Name\", \"Description\", \"UserMajor\", \"UserMinor\" FROM \"~TableInfo\" WHERE \"Name\" = ?"));
        TDatabase::Bind(s, 1, table);
        // The stored name replaces the requested one and keeps its declared case. A table without
        // metadata keeps the TTableDef defaults, such as UserMajor 3.
        if (sqlite3_step(s) == SQLITE_ROW) {
            def.Name = TDatabase::Column(s, 0).toString();
            def.Description = TDatabase::Column(s, 1).toString();
            def.UserMajor = TDatabase::Column(s, 2).toInt();
            def.UserMinor = TDatabase::Column(s, 3).toInt();
        }
        sqlite3_reset(s);
        def.AutoNumberField = ReadAutoNumber(db, table);
        s = db.Prepare(QStringLiteral("SELECT \"IndexName\", \"Fields\", \"Options\" FROM \"~IndexInfo\" WHERE \"TableName\" = ? ORDER BY \"Position\""));
        TDatabase::Bind(s, 1, table);
        while (sqlite3_step(s) == SQLITE_ROW)
            def.Indexes.push_back({TDatabase::Column(s, 0).toString(),
                                   TDatabase::Column(s, 1).toString().split(u';', Qt::SkipEmptyParts),
                                   unsigned(TDatabase::Column(s, 2).toInt())});
        sqlite3_reset(s);
    }
    return true;
}

} // namespace

bool ReadTableDef(TDatabase &db, const QString &table, TTableDef &def)
{
    const int64_t cookie = SchemaCookie(db);
    auto cache = std::static_pointer_cast<TLayoutCache>(db.LayoutCache());
    // A changed cookie starts a fresh cache, so layouts read under an older schema are never
    // returned.
    if (!cache || cache->SchemaCookie != cookie) {
        cache = std::make_shared<TLayoutCache>();
        cache->SchemaCookie = cookie;
        db.LayoutCache() = cache;
    }
    const QString key = table.toLower();
    // The key is lower case, so lookups ignore case. A table that is not found is never cached.
    if (const auto it = cache->Defs.find(key); it != cache->Defs.end()) {
        def = it->second;
        return true;
    }
    if (!ReadTableDefFromSchema(db, table, def))
        return false;
    cache->Defs.emplace(key, def);
    return true;
}

void AddFields(TDatabase &db, const QString &table, const std::vector<TFieldDef> &fields)
{
    for (const TFieldDef &f : fields) {
        // An AutoInc field later in the list throws after the fields before it have been added.
        // The metadata tables are not touched.
        if (f.Type == TFieldType::AutoInc)
            throw TDatabaseError(QStringLiteral("An AutoInc field cannot be added"));
        db.Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(QuoteIdentifier(table), QuoteIdentifier(f.Name), DeclaredType(f)));
    }
    db.NoteSchemaChanged(table);
}

void RebuildTable(TDatabase &db, const QString &table, const std::vector<TFieldDef> &fields,
                  const std::map<QString, QString> &renamedFrom)
{
    TTableDef old;
    if (!ReadTableDef(db, table, old))
        throw TDatabaseError(QStringLiteral("Table %1 does not exist").arg(table));
    const QString autoNumber = ReadAutoNumber(db, table);
    TTableDef def = old;
    def.Fields = fields;
    QStringList targets, sources;
    for (const TFieldDef &f : fields) {
        // renamedFrom is looked up with the exact new name, but the old field is then matched
        // ignoring case. A new field with no old source starts empty.
        const auto renamed = renamedFrom.find(f.Name);
        const QString from = renamed != renamedFrom.end() ? renamed->second : f.Name;
        if (const TFieldDef *o = FindField(old.Fields, from)) {
            // Data moves only between fields of one kind; a field that changes kind starts empty.
            const bool textOld = IsText(o->Type), textNew = IsText(f.Type);
            // Copies happen only when text-ness and date-ness both match. Example: Integer to
            // Float copies, String to Integer starts empty, and Memo to String copies.
            if (textOld != textNew || (o->Type == TFieldType::Date) != (f.Type == TFieldType::Date))
                continue;
            targets << QuoteIdentifier(f.Name);
            QString src = QuoteIdentifier(o->Name);
            if (f.Type == TFieldType::String && f.Size > 0)
                src = QStringLiteral("substr(%1, 1, %2)").arg(src).arg(f.Size);
            sources << src;
        }
    }

    // Renaming the table keeps its indexes and trigger under their old names, which the new table
    // needs. They are therefore dropped first, and CreateTableWithAutoNumber recreates them from
    // old's definitions.
    for (const TIndexDef &ix : old.Indexes)
        db.Exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QuoteIdentifier(SqlIndexName(old.Name, ix.Name))));
    db.Exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QuoteIdentifier(AutoNumberTriggerName(old.Name))));
    const QString temp = QStringLiteral("~Rebuild ") + old.Name;
    db.Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteIdentifier(old.Name), QuoteIdentifier(temp)));
    // The trigger exists before the copy runs, so a row copied with a NULL auto-number field is
    // numbered by it.
    CreateTableWithAutoNumber(db, def, autoNumber);
    if (!targets.isEmpty())
        db.Exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                    .arg(QuoteIdentifier(def.Name), targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
                         QuoteIdentifier(temp)));
    db.Exec(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(temp)));
    db.NoteSchemaChanged(table);
}
