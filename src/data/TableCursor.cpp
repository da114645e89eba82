/*
 * Implements TTable, a cursor over one table of a shared TDatabase that walks the rows in the
 * order of a chosen index. Open reads the layout and picks the index. Moves keep a list of rowids
 * in that order: either the whole ordered list or forward windows fetched after the current row's
 * key. Each row is loaded by rowid into raw cells that are decoded only when read. The database's
 * per-table change counters, compared with snapshots taken when the list was built, decide when
 * the list must be rebuilt. Changes go through Edit or Insert, then SetValue, then Post or Cancel;
 * Post writes only the given or changed fields, with statements cached per field set.
 */
#include "data/TableCursor.h"
#include "platform/SameText.h"

#include <algorithm>
#include <string>
#include <sqlite3.h>

namespace {

// UTF-16 to UTF-8 into a buffer that keeps its capacity from row to row; unpaired
// surrogates become U+FFFD as QString::toUtf8 makes them.
void ToUtf8(const QString &text, std::string &out)
{
    const qsizetype n = text.size();
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    // A surrogate pair takes two units and writes four bytes, within the six reserved for those
    // units.
    out.resize(size_t(n) * 3); // the most a UTF-16 unit takes; cut to size at the end
    char *d = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        uint32_t c = p[i];
        if (c < 0x80) {
            *d++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
            continue;
        }
        // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // a surrogate without its other half
        *d++ = char(0xE0 | (c >> 12));
        *d++ = char(0x80 | ((c >> 6) & 0x3F));
        *d++ = char(0x80 | (c & 0x3F));
    }
    out.resize(size_t(d - out.data()));
}

bool IsTextField(const TFieldDef &f) { return f.Type == TFieldType::String || f.Type == TFieldType::Memo; }

bool SameValue(const QVariant &a, const QVariant &b)
{
    // Two nulls or invalid values match, a null never matches a value, and two values compare by
    // QVariant equality.
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn;
    return a == b;
}

} // namespace

TTable::TTable(std::shared_ptr<TDatabase> db, const QString &table) : Db(std::move(db)), Name(table) {}

TTable::~TTable() { Close(); }

void TTable::SetDatabase(std::shared_ptr<TDatabase> db)
{
    // A new database or table closes the cursor; Open must be called again.
    Close();
    Db = std::move(db);
}

void TTable::SetTableName(const QString &table)
{
    Close();
    Name = table;
}

// Keeps the message in Error and returns false, so a failing call is written as return Fail(...).
bool TTable::Fail(const QString &message)
{
    Error = message;
    return false;
}

bool TTable::CheckActive()
{
    if (CurState == Inactive)
        return Fail(QStringLiteral("Table %1 is not open").arg(Name));
    // SchemaVersion moves in NoteSchemaChanged. The layout, key columns and statements taken
    // before that no longer fit, so calls that check the cursor refuse until the table is opened
    // again.
    if (TableState && TableState->SchemaVersion != SnapSchema)
        return Fail(QStringLiteral("Table %1 was restructured; open it again").arg(Name));
    return true;
}

bool TTable::Open()
{
    // Close drops the row list, the position and any pending edit before the layout is read again.
    // Resolved goes too, because field positions may differ in the new layout.
    Close();
    Error.clear();
    Resolved.clear();
    if (!Db)
        return Fail(QStringLiteral("No database"));
    try {
        if (!ReadTableDef(*Db, Name, Layout))
            return Fail(QStringLiteral("Table %1 does not exist").arg(Name));
    } catch (const TDatabaseError &e) {
        return Fail(e.Message());
    }
    FieldByName.clear();
    InsertSql.clear();
    UpdateSql.clear();
    AutoIncField = AutoNumberField = -1;
    // The slot count is a power of two, at least 16 and at least four times the field count. With
    // 10 fields, 16 and 32 are below 40, so there are 64 slots. The mask then replaces a modulo,
    // and a probe always reaches a free slot.
    size_t slots = 16;
    while (slots < Layout.Fields.size() * 4)
        slots *= 2;
    FieldSlots.assign(slots, -1);
    for (int i = 0; i < int(Layout.Fields.size()); ++i) {
        FieldByName.emplace(Layout.Fields[i].Name.toLower(), i);
        size_t h = NameHash(Layout.Fields[i].Name) & (slots - 1);
        // Linear probing: a taken slot passes the field on to the next slot, wrapping at the end.
        while (FieldSlots[h] >= 0)
            h = (h + 1) & (slots - 1);
        FieldSlots[h] = i;
        if (Layout.Fields[i].Type == TFieldType::AutoInc)
            AutoIncField = i;
        // The auto-number field is matched by name without regard to case; Post reloads a row that
        // was inserted without a value for it.
        if (!Layout.AutoNumberField.isEmpty() && Layout.Fields[i].Name.compare(Layout.AutoNumberField, Qt::CaseInsensitive) == 0)
            AutoNumberField = i;
    }
    LoadedFields.clear();
    ReadFields.clear();
    // Rows are read with every column until SetLoadedFields narrows them.
    SelectRow.SetSql(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(QuoteIdentifier(Name)));
    DeleteRow.SetSql(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdentifier(Name)));
    // The pointer into the database's per-table map stays valid as other tables are added, because
    // unordered_map keeps its elements in place.
    TableState = &Db->State(Name);
    SnapSchema = TableState->SchemaVersion;
    CurState = Browse;
    // The remembered name is cleared so that SetIndex, now that the cursor is active, treats the
    // index as new and rebuilds its key columns.
    const QString wanted = Index;
    Index.clear();
    FindSql.fill(TStatementRef());
    // An unknown index, or an index naming an unknown field, leaves the table closed with that
    // error.
    if (!SetIndex(wanted)) {
        CurState = Inactive;
        return false;
    }
    // An empty table still opens: a false result from First only means there is no row.
    First();
    return true;
}

void TTable::Close()
{
    // The layout, the index name and the field lookups stay, so a later Open restores the same
    // index.
    CurState = Inactive;
    Rows.clear();
    RowsBuilt = false;
    ClearPosition();
    Buffer.clear();
    Dirty.clear();
}

void TTable::ClearPosition()
{
    Pos = -1;
    CurRowId = 0;
    HaveRow = false;
    // Both ends set together mean the cursor stands on no row.
    AtEof = AtBof = true;
    ResetValues();
}

void TTable::ResetValues()
{
    Values.assign(Layout.Fields.size(), QVariant());
    // Undecoded is cleared, so Cell returns these nulls without reading the RawCells of an earlier
    // row.
    Undecoded.assign(Values.size(), 0);
}

const QVariant &TTable::Cell(int field) const
{
    // Values and Undecoded change inside a const accessor: each field is decoded from the current
    // row's raw cells on first access and kept for later ones.
    QVariant &v = Values[size_t(field)];
    if (!Undecoded[size_t(field)])
        return v;
    Undecoded[size_t(field)] = 0;
    const TRawCell &c = RawCells[size_t(field)];
    static const char empty[1] = {0};
    // NoData, where SQLite gave no pointer, decodes from null. A zero-length value points at a
    // static empty array, so no offset into RawBytes is taken for it.
    const char *data = c.NoData ? nullptr : c.Size == 0 ? empty : RawBytes.data() + c.Offset;
    switch (c.Type) {
    case SQLITE_INTEGER: v = QVariant(qlonglong(c.Integer)); break;
    case SQLITE_FLOAT: v = QVariant(c.Real); break;
    case SQLITE_TEXT: v = QVariant(QString::fromUtf8(data, qsizetype(c.Size))); break;
    case SQLITE_BLOB: v = QVariant(QByteArray(data, qsizetype(c.Size))); break;
    default: v = QVariant(); break;
    }
    return v;
}

void TTable::DecodeAll() const
{
    // Edit calls this before copying Values into Buffer, because Post later compares with that
    // copy and marks every field decoded.
    for (size_t i = 0; i < Undecoded.size(); ++i)
        if (Undecoded[i])
            Cell(int(i));
}

// Length and three characters tell the field names of a table apart well enough.
size_t TTable::NameHash(const QString &name)
{
    const qsizetype n = name.size();
    if (n == 0)
        return 0;
    // For "Name": 4*131 + 'N'(78)*31 + 'm'(109)*7 + 'e'(101) = 524 + 2418 + 763 + 101 = 3806,
    // which is slot 30 of 64. Characters are hashed as they are, so a name spelt in another case
    // usually lands on another chain.
    return size_t(n) * 131 + name[0].unicode() * 31 + name[n / 2].unicode() * 7 + name[n - 1].unicode();
}

int TTable::FieldIndex(const QString &name) const
{
    if (!FieldSlots.empty()) {
        const size_t mask = FieldSlots.size() - 1;
        // The probe ends at the first empty slot, which the load of at most one quarter
        // guarantees.
        for (size_t h = NameHash(name) & mask; FieldSlots[h] >= 0; h = (h + 1) & mask)
            if (SameText(Layout.Fields[FieldSlots[h]].Name, name))
                return FieldSlots[h];
    }
    // Names the probe misses, such as those spelt in another case than the layout, are found
    // through the lower-cased map.
    const auto it = FieldByName.find(name.toLower());
    return it == FieldByName.end() ? -1 : it->second;
}

std::span<const int> TTable::ResolveNames(const TFieldNames &names) const
{
    const size_t id = size_t(names.Id());
    // Each TFieldNames set has its own slot by Id. Its positions are looked up once per Open, and
    // unknown names are kept as -1.
    if (id >= Resolved.size())
        Resolved.resize(id + 1);
    std::vector<int> &indexes = Resolved[id];
    if (indexes.empty()) {
        indexes.reserve(size_t(names.Count()));
        for (int i = 0; i < names.Count(); ++i)
            indexes.push_back(FieldIndex(names.Name(i)));
    }
    return indexes;
}

QStringList TTable::FieldNames() const
{
    QStringList names;
    for (const TFieldDef &f : Layout.Fields)
        names << f.Name;
    return names;
}

bool TTable::SetIndex(const QString &indexName)
{
    if (CurState == Inactive) { // remembered for Open
        Index = indexName;
        return true;
    }
    const TIndexDef *chosen = nullptr, *primary = nullptr;
    for (const TIndexDef &ix : Layout.Indexes) {
        if (ix.Options & IxPrimary)
            primary = &ix;
        if (!indexName.isEmpty() && ix.Name.compare(indexName, Qt::CaseInsensitive) == 0)
            chosen = &ix;
    }
    // No name means the primary index. If there is none, the key columns stay empty and the order
    // is by rowid alone.
    if (indexName.isEmpty())
        chosen = primary;
    else if (!chosen)
        return Fail(QStringLiteral("Index %1 not found for table %2").arg(indexName, Name));

    KeyColumns.clear();
    OrderColumns.clear();
    if (chosen) {
        for (const QString &f : chosen->Fields) {
            const int fi = FieldIndex(f);
            if (fi < 0)
                return Fail(QStringLiteral("Index %1 names unknown field %2").arg(chosen->Name, f));
            // Only the text fields of a case-insensitive index are compared folded; its other
            // fields compare as stored.
            KeyColumns.push_back({fi, chosen->CaseInsensitive() && IsTextField(Layout.Fields[fi])});
        }
        OrderColumns = KeyColumns;
        // A non-unique index is followed by the primary key's fields not already in it, and
        // OrderBy adds rowid, so equal keys always fall in one fixed order. An index on Surname
        // over a primary key on Id orders by Surname, Id, rowid.
        if (!chosen->Unique() && primary)
            for (const QString &f : primary->Fields) {
                const int fi = FieldIndex(f);
                const bool present = std::any_of(OrderColumns.begin(), OrderColumns.end(),
                                                 [&](const TOrderColumn &c) { return c.Field == fi; });
                if (fi >= 0 && !present)
                    OrderColumns.push_back({fi, false});
            }
    }
    // Setting the index the cursor has already keeps its seek statements.
    const bool changed = Index != (chosen ? chosen->Name : QString());
    if (changed)
        FindSql.fill(TStatementRef());
    Index = chosen ? chosen->Name : QString();
    if (changed && !LoadedFields.empty())
        UpdateReadFields(); // the index's own fields are always read
    // A new order drops any range and the row list. CurRowId and HaveRow stay, so the next move
    // finds the current row in the new order.
    HasRange = false;
    RangeStart.clear();
    RangeEnd.clear();
    Rows.clear();
    RowsBuilt = false;
    Pos = -1; // the current row stays current
    return true;
}

QStringList TTable::IndexFields() const
{
    QStringList names;
    for (const TOrderColumn &c : KeyColumns)
        names << Layout.Fields[c.Field].Name;
    return names;
}

// Case-insensitive keys are compared in folded form, the form their indexes hold.
QString TTable::ColumnExpr(const TOrderColumn &c) const
{
    const QString column = QuoteIdentifier(Layout.Fields[c.Field].Name);
    return c.Collate ? QLatin1String(CaseInsensitiveKey) + u'(' + column + u')' : column;
}

QString TTable::ParamExpr(const TOrderColumn &c) const
{
    // The bound value is folded the same way in SQL, so a search for "smith" meets a stored
    // "Smith".
    return c.Collate ? QLatin1String(CaseInsensitiveKey) + QStringLiteral("(?)") : QStringLiteral("?");
}

// The leading `fixed` fields are held to one value by the query's conditions and left out:
// SQLite sees that for plain fields but not for folded ones, and would sort instead of
// following the index.
QString TTable::OrderBy(bool descending, qsizetype fixed) const
{
    QStringList parts;
    const QString dir = descending ? QStringLiteral(" DESC") : QString();
    // With the order Surname, Id and fixed 1, the clause is "Id", rowid.
    for (qsizetype i = fixed; i < qsizetype(OrderColumns.size()); ++i)
        parts << ColumnExpr(OrderColumns[i]) + dir;
    // rowid comes last in every order, which makes the order total even among rows with equal
    // keys.
    parts << QStringLiteral("rowid") + dir;
    return parts.join(QStringLiteral(", "));
}

qsizetype TTable::RangeFixedPrefix() const
{
    if (!HasRange)
        return 0;
    const qsizetype n = std::min({RangeStart.size(), RangeEnd.size(), qsizetype(KeyColumns.size())});
    qsizetype i = 0;
    // Counts the leading key fields whose start and end match: start ("Smith", 1) and end
    // ("Smith", 9) give 1.
    while (i < n && SameValue(RangeStart[i], RangeEnd[i]))
        ++i;
    return i;
}

QString TTable::ViewWhere(QVariantList &binds) const
{
    if (!HasRange)
        return QString();
    QStringList conds;
    const qsizetype n = std::min({RangeStart.size(), RangeEnd.size(), qsizetype(KeyColumns.size())});
    for (qsizetype i = 0; i < n; ++i) {
        const QString col = ColumnExpr(KeyColumns[i]), param = ParamExpr(KeyColumns[i]);
        // Equal bounds become an IS test, so a NULL bound matches NULL rows. For the range above,
        // the condition is first field IS ? AND second field >= ? AND second field <= ?.
        if (SameValue(RangeStart[i], RangeEnd[i])) {
            conds << col + QStringLiteral(" IS ") + param;
            binds << Coerce(KeyColumns[i].Field, RangeStart[i]);
            continue;
        }
        // One bounded field ends the range; later fields are not compared.
        if (!RangeStart[i].isNull()) {
            conds << col + QStringLiteral(" >= ") + param;
            binds << Coerce(KeyColumns[i].Field, RangeStart[i]);
        }
        // A null start leaves only the upper bound. That bound also keeps out NULL values, because
        // a comparison with NULL is never true.
        conds << col + QStringLiteral(" <= ") + param;
        binds << Coerce(KeyColumns[i].Field, RangeEnd[i]);
        break;
    }
    return conds.join(QStringLiteral(" AND "));
}

bool TTable::SetRange(const QVariantList &start, const QVariantList &end)
{
    if (!CheckActive())
        return false;
    // Fewer values than key fields are allowed; the range then limits only the leading fields.
    if (start.size() > qsizetype(KeyColumns.size()) || end.size() > qsizetype(KeyColumns.size()))
        return Fail(QStringLiteral("Range has more values than the index has fields"));
    RangeStart = start;
    RangeEnd = end;
    HasRange = true;
    RowsBuilt = false;
    // The result is First's, so an empty range gives false.
    return First();
}

void TTable::CancelRange()
{
    HasRange = false;
    RangeStart.clear();
    RangeEnd.clear();
    RowsBuilt = false;
    // The current row stays, and the next move locates it in the full order.
    Pos = -1;
}

bool TTable::IsStale() const
{
    if (!RowsBuilt)
        return true;
    const TDatabase::TTableState &st = *TableState;
    if (st.RowSetVersion != SnapRowSet)
        return true;
    // With no update at all since the snapshot, the list is kept.
    if (st.EditCounter == SnapEdit)
        return false;
    // Updates since the snapshot make the list stale only if they touched an order column. With
    // SnapEdit 5, an update of a field outside the order raises EditCounter to 6 but leaves every
    // order column at 5 or below.
    for (const TOrderColumn &c : OrderColumns)
        if (st.ColumnChanged(c.Field) > SnapEdit)
            return true;
    return false;
}

bool TTable::BuildRows()
{
    QVariantList binds;
    const QString where = ViewWhere(binds);
    const QString sql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3")
                            .arg(QuoteIdentifier(Name), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                 OrderBy(false, RangeFixedPrefix()));
    try {
        sqlite3_stmt *s = Db->Prepare(sql);
        for (int i = 0; i < binds.size(); ++i)
            TDatabase::Bind(s, i + 1, binds[i]);
        Rows.clear();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            Rows.push_back(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
        // The reset comes before the check, so the cached statement is ready for its next use even
        // after a failed step.
        if (rc != SQLITE_DONE)
            return Fail(Db->ErrorMessage());
    } catch (const TDatabaseError &e) {
        return Fail(e.Message());
    }
    const TDatabase::TTableState &st = *TableState;
    SnapRowSet = st.RowSetVersion;
    SnapEdit = st.EditCounter;
    RowsBuilt = true;
    // Partial false marks the complete order, which Last and Prior rely on.
    Partial = false;
    // Pos stays -1 until the caller locates the current row in the new list.
    Pos = -1;
    return true;
}

bool TTable::WindowUsable() const
{
    // A range view always loads its whole order, and without a current row there is no key to
    // continue from.
    if (HasRange || !HaveRow)
        return false;
    // A field the current row was read without also decodes as NULL here, which likewise sends the
    // walk to the full order.
    for (const TOrderColumn &c : OrderColumns)
        if (c.Field >= int(Values.size()) || Cell(c.Field).isNull())
            return false; // NULL keys do not compare; such walks load the whole order
    return true;
}

// Up to ChunkSize rows of the order after the current row (or from the first row).
bool TTable::BuildWindow(bool fromStart)
{
    QString where;
    QVariantList binds;
    if (!fromStart) {
        QStringList cols, marks;
        for (const TOrderColumn &c : OrderColumns) {
            cols << ColumnExpr(c);
            marks << ParamExpr(c);
            binds << Cell(c.Field);
        }
        // The row-value comparison orders like ORDER BY. With the order Surname, Id it reads
        // (Surname, Id, rowid) > (?, ?, ?), which selects the rows after the current one, ties
        // broken by rowid.
        cols << QStringLiteral("rowid");
        marks << QStringLiteral("?");
        binds << CurRowId;
        where = QStringLiteral(" WHERE (%1) > (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    const QString sql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3 LIMIT ?").arg(QuoteIdentifier(Name), where, OrderBy(false));
    std::vector<qint64> got;
    try {
        sqlite3_stmt *s = Db->Prepare(sql);
        int k = 1;
        for (const QVariant &v : binds)
            TDatabase::Bind(s, k++, v);
        // The limit is bound rather than written into the text, so one cached statement serves
        // every chunk size.
        sqlite3_bind_int(s, k, ChunkSize);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            got.push_back(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
        if (rc != SQLITE_DONE)
            return Fail(Db->ErrorMessage());
    } catch (const TDatabaseError &e) {
        return Fail(e.Message());
    }
    // A full chunk means more rows may follow; a short chunk ends the order.
    WindowMore = int(got.size()) == ChunkSize;
    // Each window is twice the last, capped at 8192: after First, 64, then 128, then 256.
    ChunkSize = std::min(ChunkSize * 2, 8192);
    // A fresh partial list is extended. Any other list is replaced, because the new rows continue
    // from the current row and cannot join an older or complete list.
    if (!RowsBuilt || !Partial || IsStale()) {
        // A new window: from the start, or beginning with the current row.
        Rows.clear();
        // The current row heads a window that starts after it, so it sits at Pos 0.
        if (!fromStart)
            Rows.push_back(CurRowId);
        WindowFromStart = fromStart;
        Partial = true;
        RowsBuilt = true;
        SnapRowSet = TableState->RowSetVersion;
        SnapEdit = TableState->EditCounter;
        Pos = fromStart ? -1 : 0;
    }
    Rows.insert(Rows.end(), got.begin(), got.end());
    return true;
}

bool TTable::FetchMore()
{
    // With a NULL key or a range, the rest of the order is loaded whole.
    if (!WindowUsable()) {
        if (!BuildRows())
            return false;
        return Locate();
    }
    const bool wasFresh = !IsStale();
    // A list made stale by changes is rebuilt around the current row rather than extended.
    if (!wasFresh)
        return EnsureRows();
    return BuildWindow(false);
}

// Finds the current row in the list; a row that left the view continues from its old place.
bool TTable::Locate()
{
    // When the row has left the list, Pos points just before its old place, so Next lands on the
    // row that moved into it. An old Pos of 3 gives 2, and Next reads index 3. An old Pos of 7 in
    // 5 rows gives 4, the last row. An old Pos of -1 gives -1.
    const qsizetype oldPos = Pos;
    if (!HaveRow)
        return true;
    const auto it = std::find(Rows.begin(), Rows.end(), CurRowId);
    if (it != Rows.end())
        Pos = it - Rows.begin();
    else
        Pos = std::min<qsizetype>(std::max<qsizetype>(oldPos, 0), qsizetype(Rows.size())) - 1;
    return true;
}

bool TTable::EnsureRows()
{
    const bool stale = IsStale();
    // Nothing to do when the list is fresh and the cursor already has a place in it, or has no row
    // to place.
    if (!stale && (Pos >= 0 || !HaveRow))
        return true;
    // After a seek Pos is -1, but the list may still hold the row that was found.
    if (HaveRow && !stale) {
        const auto it = std::find(Rows.begin(), Rows.end(), CurRowId);
        if (it != Rows.end()) {
            Pos = it - Rows.begin();
            return true;
        }
    }
    if (WindowUsable()) {
        ChunkSize = 16; // after a seek the walk is often a short group
        // Clearing RowsBuilt makes BuildWindow start a new window at the current row.
        RowsBuilt = false;
        return BuildWindow(false);
    }
    if (!BuildRows())
        return false;
    return Locate();
}

bool TTable::LoadRow(qint64 rowid)
{
    try {
        sqlite3_stmt *s = SelectRow.Get(*Db);
        sqlite3_bind_int64(s, 1, rowid);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) {
            sqlite3_reset(s);
            // SQLITE_DONE means no row has this rowid any more.
            return Fail(rc == SQLITE_DONE ? QStringLiteral("Record not found") : Db->ErrorMessage());
        }
        ReadRow(s, 0);
        sqlite3_reset(s);
    } catch (const TDatabaseError &e) {
        return Fail(e.Message());
    }
    CurRowId = rowid;
    HaveRow = true;
    return true;
}

void TTable::SetLoadedFields(const std::vector<bool> &fields)
{
    // One flag per field position; an empty vector reads every column.
    LoadedFields = fields;
    UpdateReadFields();
}

void TTable::UpdateReadFields()
{
    ReadFields.clear();
    if (!LoadedFields.empty()) {
        // A walk goes on from the current row by its index fields: they are always read.
        std::vector<bool> read(Layout.Fields.size(), false);
        // Flags shorter than the layout leave the later fields unread; extra flags are ignored.
        for (size_t i = 0; i < read.size() && i < LoadedFields.size(); ++i)
            read[i] = LoadedFields[i];
        for (const TOrderColumn &c : OrderColumns)
            read[size_t(c.Field)] = true;
        for (int i = 0; i < int(read.size()); ++i)
            if (read[size_t(i)])
                ReadFields.push_back(i);
        if (ReadFields.empty())
            ReadFields.push_back(0); // a statement selects something
    }
    SelectRow.SetSql(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(RowColumns(), QuoteIdentifier(Name)));
    // Seek statements select the same columns, so their cached text no longer fits.
    FindSql.fill(TStatementRef());
}

// The columns the row statements select.
QString TTable::RowColumns() const
{
    if (ReadFields.empty())
        return QStringLiteral("*");
    QStringList names;
    for (int f : ReadFields)
        names << QuoteIdentifier(Layout.Fields[size_t(f)].Name);
    return names.join(QStringLiteral(", "));
}

// Takes the fields of a row from a statement standing on it, from its column `first` on.
void TTable::ReadRow(sqlite3_stmt *s, int first)
{
    const size_t fields = Layout.Fields.size();
    const int given = ReadFields.empty() ? int(fields) : int(ReadFields.size());
    // first is 1 when column 0 holds the rowid of a seek. The count stops reading at the columns
    // the statement actually has.
    const int n = std::min<int>(sqlite3_column_count(s) - first, given);
    // Fields that are not read keep a default cell and decode as null.
    RawCells.assign(fields, TRawCell());
    RawBytes.clear();
    for (int i = 0; i < n; ++i) {
        // Statement column i fills layout field ReadFields[i], or field i when every column is
        // selected.
        TRawCell &c = RawCells[size_t(ReadFields.empty() ? i : ReadFields[size_t(i)])];
        const int col = first + i;
        c.Type = sqlite3_column_type(s, col);
        switch (c.Type) {
        case SQLITE_INTEGER: c.Integer = sqlite3_column_int64(s, col); break;
        case SQLITE_FLOAT: c.Real = sqlite3_column_double(s, col); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char *data = c.Type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_column_text(s, col))
                                                     : static_cast<const char *>(sqlite3_column_blob(s, col));
            c.Size = size_t(sqlite3_column_bytes(s, col));
            c.NoData = data == nullptr;
            c.Offset = RawBytes.size();
            // The bytes are copied because SQLite's pointers last only until the statement is
            // reset or stepped again; RawBytes keeps its capacity from row to row.
            if (data)
                RawBytes.append(data, c.Size);
            break;
        }
        default: break;
        }
    }
    if (Values.size() != fields)
        Values.resize(fields);
    // Every field, read or not, is decoded on first access through Cell.
    Undecoded.assign(fields, 1);
}

bool TTable::MoveTo(qsizetype pos)
{
    Pos = pos;
    return LoadRow(Rows[pos]);
}

bool TTable::First()
{
    if (!CheckActive())
        return false;
    // Moving discards any pending edit or insert.
    Cancel();
    if (!HasRange) {
        // Without a range, the first window starts small and grows as the walk goes on. A range
        // view instead needs its complete list, and a partial list from an earlier walk is
        // replaced.
        ChunkSize = 64;
        RowsBuilt = false;
        if (!BuildWindow(true))
            return false;
    } else if ((IsStale() || Partial) && !BuildRows()) {
        return false;
    }
    if (Rows.empty()) {
        ClearPosition();
        return false;
    }
    AtBof = true;
    AtEof = false;
    return MoveTo(0);
}

bool TTable::Last()
{
    if (!CheckActive())
        return false;
    Cancel();
    // Windows only run forward from a row, so reaching the last row needs the complete order.
    if ((IsStale() || Partial) && !BuildRows())
        return false;
    if (Rows.empty()) {
        ClearPosition();
        return false;
    }
    AtEof = true;
    AtBof = false;
    return MoveTo(qsizetype(Rows.size()) - 1);
}

bool TTable::Next()
{
    if (!CheckActive())
        return false;
    Cancel();
    if (!EnsureRows())
        return false;
    AtBof = false;
    // At the end of a window whose last chunk was full, more rows are fetched before the end is
    // reported.
    if (Pos + 1 >= qsizetype(Rows.size()) && Partial && WindowMore && !FetchMore())
        return false;
    if (Pos + 1 >= qsizetype(Rows.size())) {
        AtEof = true;
        return false;
    }
    AtEof = false;
    return MoveTo(Pos + 1);
}

bool TTable::Prior()
{
    if (!CheckActive())
        return false;
    Cancel();
    if (!EnsureRows())
        return false;
    AtEof = false;
    if (Pos <= 0 && Partial && !WindowFromStart) {
        // Going back past the start of a window: load the whole order.
        if (!BuildRows() || !Locate())
            return false;
    }
    // A Pos of -1 or 0 means nothing lies before the current place.
    if (Pos <= 0) {
        AtBof = true;
        return false;
    }
    AtBof = false;
    return MoveTo(Pos - 1);
}

bool TTable::FindFirstWhere(const QString &condition, const QVariantList &condBinds, qsizetype fixed)
{
    QVariantList binds;
    QString where = ViewWhere(binds);
    // The caller's condition is put in parentheses so that an OR inside it cannot escape the
    // range's AND.
    if (!condition.isEmpty())
        where = where.isEmpty() ? condition : where + QStringLiteral(" AND (") + condition + u')';
    binds += condBinds;
    const QString sql = QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3 LIMIT 1")
                            .arg(QuoteIdentifier(Name), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                                 OrderBy(false, std::max(fixed, RangeFixedPrefix())));
    // A new statement object is made per call, but the text is prepared only once through the
    // database's cache.
    TStatementRef find(sql);
    return RunFind(find, binds);
}

bool TTable::RunFind(TStatementRef &statement, const QVariantList &binds)
{
    qint64 rowid = 0;
    bool read = false;
    try {
        sqlite3_stmt *s = statement.Get(*Db);
        for (int i = 0; i < binds.size(); ++i)
            TDatabase::Bind(s, i + 1, binds[i]);
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            rowid = sqlite3_column_int64(s, 0);
            // A seek that selects the fields too loads the row in the same step.
            if (rowid != 0 && sqlite3_column_count(s) > 1) {
                ReadRow(s, 1);
                read = true;
            }
        }
        sqlite3_reset(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return Fail(Db->ErrorMessage());
    } catch (const TDatabaseError &e) {
        return Fail(e.Message());
    }
    if (rowid == 0) {
        // Not found: the cursor stays where it was.
        return false;
    }
    if (read) {
        CurRowId = rowid;
        HaveRow = true;
    } else if (!LoadRow(rowid)) {
        return false;
    }
    // With Pos at -1, the next move finds the found row in the list or builds a list around it.
    Pos = -1;
    AtEof = AtBof = false;
    return true;
}

bool TTable::FindKey(const QVariantList &key)
{
    if (!CheckActive())
        return false;
    Cancel();
    if (key.size() > qsizetype(KeyColumns.size()))
        return Fail(QStringLiteral("Key has more values than the index has fields"));
    QStringList conds;
    QVariantList binds;
    // Coerce turns each key value into its field's stored type, so the bound value compares the
    // way the column does.
    for (qsizetype i = 0; i < key.size(); ++i)
        binds << Coerce(KeyColumns[i].Field, key[i]);
    // Seeks by key are the commonest call: their statement text is kept per key length.
    if (!HasRange && key.size() < qsizetype(FindSql.size()) && !FindSql[key.size()].IsEmpty())
        return RunFind(FindSql[key.size()], binds);
    for (qsizetype i = 0; i < key.size(); ++i)
        conds << ColumnExpr(KeyColumns[i]) + QStringLiteral(" IS ") + ParamExpr(KeyColumns[i]);
    if (HasRange)
        return FindFirstWhere(conds.join(QStringLiteral(" AND ")), binds, key.size());
    // The fields follow the rowid so that RunFind loads the row in the same step. For a
    // case-insensitive Surname index over a primary Id and a one-value key, the text reads SELECT
    // rowid, ... WHERE win1252_fold("Surname") IS win1252_fold(?) ORDER BY "Id", rowid LIMIT 1.
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2%3 ORDER BY %4 LIMIT 1")
                            .arg(RowColumns(), QuoteIdentifier(Name), conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")),
                                 OrderBy(false, key.size()));
    // A key longer than the cache has slots gets a fresh statement each time.
    if (key.size() < qsizetype(FindSql.size())) {
        FindSql[key.size()].SetSql(sql);
        return RunFind(FindSql[key.size()], binds);
    }
    TStatementRef find(sql);
    return RunFind(find, binds);
}

bool TTable::FindNearest(const QVariantList &key)
{
    if (!CheckActive())
        return false;
    Cancel();
    if (key.size() > qsizetype(KeyColumns.size()))
        return Fail(QStringLiteral("Key has more values than the index has fields"));
    // (k1 > v1) OR (k1 = v1 AND k2 > v2) OR ... OR (all equal); NULL sorts first.
    QStringList alternatives;
    QVariantList binds;
    // For the key ("Smith", 5) the alternatives are Surname > ?, then Surname IS ? AND Id > ?,
    // then Surname IS ? AND Id IS ?, which together select the first row at or after the key. An
    // empty key gives the single alternative 1, the first row.
    for (qsizetype i = 0; i <= key.size(); ++i) {
        QStringList conj;
        QVariantList b;
        for (qsizetype k = 0; k < i && k < key.size(); ++k) {
            conj << ColumnExpr(KeyColumns[k]) + QStringLiteral(" IS ") + ParamExpr(KeyColumns[k]);
            b << Coerce(KeyColumns[k].Field, key[k]);
        }
        if (i < key.size()) {
            const QVariant v = Coerce(KeyColumns[i].Field, key[i]);
            // Every non-null value sorts after NULL, so a NULL key part becomes IS NOT NULL with
            // nothing bound.
            if (v.isNull()) {
                conj << QuoteIdentifier(Layout.Fields[KeyColumns[i].Field].Name) + QStringLiteral(" IS NOT NULL");
            } else {
                conj << ColumnExpr(KeyColumns[i]) + QStringLiteral(" > ") + ParamExpr(KeyColumns[i]);
                b << v;
            }
        }
        alternatives << (conj.isEmpty() ? QStringLiteral("1") : u'(' + conj.join(QStringLiteral(" AND ")) + u')');
        binds += b;
    }
    if (FindFirstWhere(alternatives.join(QStringLiteral(" OR ")), binds))
        return true;
    AtEof = true; // past the last key
    return false;
}

qint64 TTable::RecordCount()
{
    // Counts the rows in the range, or all rows, whatever the position. A failure returns 0 with
    // Error set.
    if (!CheckActive())
        return 0;
    QVariantList binds;
    const QString where = ViewWhere(binds);
    try {
        sqlite3_stmt *s = Db->Prepare(QStringLiteral("SELECT count(*) FROM %1%2")
                                          .arg(QuoteIdentifier(Name), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
        for (int i = 0; i < binds.size(); ++i)
            TDatabase::Bind(s, i + 1, binds[i]);
        qint64 n = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        return n;
    } catch (const TDatabaseError &e) {
        Fail(e.Message());
        return 0;
    }
}

QVariant TTable::Value(int field) const
{
    if (field < 0 || field >= int(Layout.Fields.size()))
        return QVariant();
    // During Edit or Insert the buffered value is returned, whether changed or not.
    if ((CurState == Editing || CurState == Inserting) && field < int(Buffer.size()))
        return Buffer[field];
    return field < int(Values.size()) ? Cell(field) : QVariant();
}

QVariant TTable::Value(const QString &field) const { return Value(FieldIndex(field)); }

bool TTable::IsNull(const QString &field) const
{
    const QVariant v = Value(field);
    return !v.isValid() || v.isNull();
}

QVariant TTable::Coerce(int field, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const TFieldDef &f = Layout.Fields[field];
    // A value that already has the stored type is kept as it is (text only when it fits).
    const int type = value.typeId();
    switch (f.Type) {
    case TFieldType::String: {
        // Text longer than Size characters is cut: with Size 30, a 35-character name keeps its
        // first 30. A Size of 0 or less sets no limit.
        if (type == QMetaType::QString &&
            (f.Size <= 0 || static_cast<const QString *>(value.constData())->size() <= f.Size))
            return value;
        QString s = value.toString();
        if (f.Size > 0 && s.size() > f.Size)
            s.truncate(f.Size);
        return s;
    }
    case TFieldType::Memo:
        return type == QMetaType::QString ? value : QVariant(value.toString());
    // Booleans are stored as the integers 0 and 1.
    case TFieldType::Boolean: return QVariant(qlonglong(value.toBool() ? 1 : 0));
    case TFieldType::Integer:
    case TFieldType::SmallInt:
    case TFieldType::AutoInc:
        return type == QMetaType::LongLong ? value : QVariant(value.toLongLong());
    case TFieldType::Float: return QVariant(value.toDouble());
    case TFieldType::Bytes:
    case TFieldType::Blob:
    case TFieldType::Graphic:
        return type == QMetaType::QByteArray ? value : QVariant(value.toByteArray());
    // Dates pass through as given.
    case TFieldType::Date: return value;
    }
    return value;
}

bool TTable::Edit()
{
    if (!CheckActive())
        return false;
    // A second Edit keeps the buffer and its changes.
    if (CurState == Editing || CurState == Inserting)
        return true;
    if (ReadOnly())
        return Fail(QStringLiteral("The database is read-only"));
    if (!HaveRow)
        return Fail(QStringLiteral("No current record"));
    // Decoding first lets Post compare Buffer with real values and then move it into Values.
    DecodeAll();
    Buffer = Values;
    Dirty.assign(Layout.Fields.size(), false);
    CurState = Editing;
    return true;
}

bool TTable::Insert()
{
    if (!CheckActive())
        return false;
    Cancel();
    if (ReadOnly())
        return Fail(QStringLiteral("The database is read-only"));
    // Made empty values, not copies of one: an insert is made for every record imported.
    Buffer.clear();
    // Every field starts invalid, which Post reads as not given, so such fields are left out of
    // the INSERT.
    Buffer.resize(Layout.Fields.size());
    Dirty.assign(Layout.Fields.size(), false);
    CurState = Inserting;
    return true;
}

bool TTable::SetValue(const QString &field, const QVariant &value)
{
    return SetNamedValue(FieldIndex(field), field, value);
}

bool TTable::SetValue(const TFieldNames &names, int which, const QVariant &value)
{
    // Resolve maps the names to positions, and which picks one of them.
    return SetNamedValue(Resolve(names)[size_t(which)], names.Name(which), value);
}

bool TTable::SetNamedValue(int field, const QString &name, const QVariant &value)
{
    if (field < 0)
        return Fail(QStringLiteral("Field %1 not found").arg(name));
    return SetValue(field, value);
}

bool TTable::SetValue(int field, const QVariant &value)
{
    if (CurState != Editing && CurState != Inserting)
        return Fail(QStringLiteral("Table %1 is not in edit or insert mode").arg(Name));
    if (field < 0 || field >= int(Layout.Fields.size()))
        return Fail(QStringLiteral("Field index out of range"));
    Buffer[field] = Coerce(field, value);
    // Post considers only the fields marked here.
    Dirty[field] = true;
    return true;
}

// Text is converted once and bound without SQLite taking a second copy; the converted bytes
// stay in BindScratch until the statement has run.
void TTable::BindFields(sqlite3_stmt *stmt, const std::vector<int> &fields)
{
    // BindScratch is resized before the loop: growing it later could move strings whose bytes
    // earlier parameters already point to. One string per parameter keeps each text apart.
    if (BindScratch.size() < fields.size())
        BindScratch.resize(fields.size());
    int k = 0;
    for (const int fi : fields) {
        const QVariant &v = Buffer[fi];
        const int type = v.typeId();
        if (type == QMetaType::QString) {
            std::string &utf8 = BindScratch[k];
            ToUtf8(*static_cast<const QString *>(v.constData()), utf8);
            // With SQLITE_STATIC, SQLite reads the bytes from BindScratch without copying them, so
            // they must stay unchanged until the step.
            sqlite3_bind_text(stmt, k + 1, utf8.data(), int(utf8.size()), SQLITE_STATIC);
        } else if (type == QMetaType::LongLong) {
            sqlite3_bind_int64(stmt, k + 1, *static_cast<const qlonglong *>(v.constData()));
        } else if (type == QMetaType::QByteArray && !static_cast<const QByteArray *>(v.constData())->isNull()) {
            // The buffer holds the bytes until the statement has run, as for text.
            const QByteArray &bytes = *static_cast<const QByteArray *>(v.constData());
            sqlite3_bind_blob(stmt, k + 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        } else {
            // Other types, nulls and doubles among them, go through TDatabase::Bind, which has
            // SQLite copy any text or blob.
            TDatabase::Bind(stmt, k + 1, v);
        }
        ++k;
    }
}

bool TTable::Post()
{
    if (CurState != Editing && CurState != Inserting)
        return true;
    const bool editing = CurState == Editing;
    // Only the fields given (inserting) or changed (editing) are written; the statement is
    // kept per set of fields.
    const int fieldCount = int(Layout.Fields.size());
    PostMask.assign(fieldCount, false);
    uint64_t signature = 0;
    bool any = false;
    for (int i = 0; i < fieldCount; ++i) {
        if (!Dirty[i])
            continue;
        // An edited field with the same value and type as the loaded one is not written.
        if (editing && i < int(Values.size()) && SameValue(Cell(i), Buffer[i]) && Cell(i).typeId() == Buffer[i].typeId())
            continue;
        PostMask[i] = true;
        // The signature only narrows the search. Fields 3 and 67 both flip bit 3 and cancel to 0,
        // the same as no fields, so the mask is compared too.
        signature ^= uint64_t(1) << (i % 64);
        any = true;
    }
    auto &cache = editing ? UpdateSql : InsertSql;
    TPostStatement *post = nullptr;
    for (TPostStatement &p : cache)
        if (p.Signature == signature && p.Mask == PostMask) {
            post = &p;
            break;
        }
    TPostStatement scratch;
    // An edit that changes nothing needs no statement.
    if (!post && !(editing && !any)) {
        // At most 32 statements per kind are kept. Beyond that a local one is built, and its text
        // is still prepared only once by the database's cache.
        if (cache.size() < 32) {
            cache.emplace_back();
            post = &cache.back();
        } else {
            post = &scratch;
        }
        post->Mask = PostMask;
        post->Signature = signature;
        QStringList cols, marks;
        for (int i = 0; i < fieldCount; ++i)
            if (PostMask[i]) {
                post->Fields.push_back(i);
                cols << QuoteIdentifier(Layout.Fields[i].Name) + (editing ? QStringLiteral(" = ?") : QString());
                marks << QStringLiteral("?");
            }
        if (editing)
            post->Statement.SetSql(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(QuoteIdentifier(Name), cols.join(QStringLiteral(", "))));
        else if (cols.isEmpty())
            post->Statement.SetSql(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QuoteIdentifier(Name)));
        else
            post->Statement.SetSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(QuoteIdentifier(Name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    }
    try {
        if (editing) {
            if (any) {
                sqlite3_stmt *s = post->Statement.Get(*Db);
                BindFields(s, post->Fields);
                // The rowid is bound after the changed fields, matching the placeholder at the end
                // of the WHERE.
                sqlite3_bind_int64(s, int(post->Fields.size()) + 1, CurRowId);
                StepDone(*Db, s);
                // Marks these columns as updated, which makes stale any list ordered by one of
                // them.
                TableState->NoteColumnsChanged(post->Fields);
            }
            Values = std::move(Buffer);
            // Buffer holds decoded values, so nothing is left to decode.
            Undecoded.assign(Values.size(), 0);
            CurState = Browse;
        } else {
            sqlite3_stmt *s = post->Statement.Get(*Db);
            BindFields(s, post->Fields);
            StepDone(*Db, s);
            const qint64 rowid = sqlite3_last_insert_rowid(Db->Handle());
            // An insert makes stale every cursor's list of this table, this one's included.
            ++TableState->RowSetVersion;
            CurState = Browse;
            auto missing = [&](int f) { return f >= 0 && (!Buffer[f].isValid() || Buffer[f].isNull()); };
            if (missing(AutoNumberField)) {
                LoadRow(rowid); // picks up the number the trigger assigned
            } else {
                // An empty AutoInc field takes the new rowid into the buffer, without reading the
                // row back.
                if (missing(AutoIncField))
                    Buffer[AutoIncField] = QVariant(qlonglong(rowid));
                Values = std::move(Buffer);
                Undecoded.assign(Values.size(), 0);
                CurRowId = rowid;
                HaveRow = true;
            }
            // With Pos at -1, the new row is located in the order at the next move.
            Pos = -1;
            AtEof = AtBof = false;
        }
    } catch (const TDatabaseError &e) {
        return Fail(e.Message()); // the buffer stays for the caller to correct or cancel
    }
    Buffer.clear();
    Dirty.clear();
    return true;
}

void TTable::Cancel()
{
    if (CurState == Editing || CurState == Inserting)
        CurState = Browse;
    // Values keep the row as last loaded or posted.
    Buffer.clear();
    Dirty.clear();
}

bool TTable::Delete()
{
    if (!CheckActive())
        return false;
    Cancel();
    if (ReadOnly())
        return Fail(QStringLiteral("The database is read-only"));
    if (!HaveRow)
        return Fail(QStringLiteral("No current record"));
    // A cursor that is being walked keeps its list in step instead of rebuilding it.
    const bool walking = RowsBuilt && EnsureRows() && Pos >= 0 && Pos < qsizetype(Rows.size()) && Rows[Pos] == CurRowId;
    try {
        sqlite3_stmt *s = DeleteRow.Get(*Db);
        sqlite3_bind_int64(s, 1, CurRowId);
        StepDone(*Db, s);
    } catch (const TDatabaseError &e) {
        return Fail(e.Message());
    }
    // The delete raises RowSetVersion. A walking cursor then takes the new version as its
    // snapshot, because its list is adjusted to match.
    Db->NoteRowsChanged(Name);
    if (walking) {
        // Erasing moves the next row to Pos: deleting 11 from [10, 11, 12] at Pos 1 leaves [10,
        // 12] and moves to 12.
        Rows.erase(Rows.begin() + Pos);
        SnapRowSet = TableState->RowSetVersion;
        if (Pos >= qsizetype(Rows.size()) && Partial && WindowMore) {
            // The deleted row's key still marks where the window goes on.
            if (!BuildWindow(false))
                return false;
        }
        if (Pos < qsizetype(Rows.size())) {
            AtEof = AtBof = false;
            return MoveTo(Pos);
        }
        if (Rows.empty()) {
            ClearPosition();
            return true;
        }
        // The deleted row was the last one: the cursor moves to the new last row and reports the
        // end. Deleting 12 at Pos 2 leaves it on 11 with AtEof set.
        AtEof = true;
        return MoveTo(qsizetype(Rows.size()) - 1);
    }
    // Not being walked: no current row until the next move.
    HaveRow = false;
    CurRowId = 0;
    ResetValues();
    return true;
}
