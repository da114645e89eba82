/*
 * A Qt table model listing the People or Families records of a database, in the order of the index
 * behind the sort column. ReadOrder loads only row ids, codes and, for searchable columns, the
 * folded leading sort key of every row. Row fetches the shown cells of one row on demand and
 * caches them by row id up to ShownLimit. Refresh compares the table-state counters saved by
 * ReadOrder to choose between nothing, a new order read or a full reset. Search binary-searches
 * the keys, which are sorted because the order puts that key first.
 */
#include "generate/RecordGrid.h"

#include "data/SqliteTextOrder.h"

#include <QFont>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Only these field types are folded for a case-insensitive index.
bool IsTextField(const TFieldDef &f) { return f.Type == TFieldType::String || f.Type == TFieldType::Memo; }

// Case-insensitive name match; null when the table has no such field.
const TFieldDef *FieldOf(const TTableDef &def, const QString &name)
{
    for (const TFieldDef &f : def.Fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Rows read for display are kept up to this many; a grid shows a few dozen at a time.
constexpr size_t ShownLimit = 4096;

} // namespace

const std::vector<TGridColumn> &GridColumns(TGridKind kind)
{
    // Each column gives a field, a title, an index name (empty meaning the primary key) and
    // whether it is searchable. Code is column 0, which data() right-aligns. Date columns are not
    // searchable.
    static const std::vector<TGridColumn> people = {
        {QStringLiteral("Code"), QStringLiteral("Code"), QString(), false},
        {QStringLiteral("Surname"), QStringLiteral("Surname"), QStringLiteral("IdxSurname"), true},
        {QStringLiteral("Firstnames"), QStringLiteral("Firstnames"), QStringLiteral("IdxFirstnames"), true},
        {QStringLiteral("Search date~D"), QStringLiteral("Birth date"), QStringLiteral("IdxSearchDate"), false},
        {QStringLiteral("Search place"), QStringLiteral("Birth place"), QStringLiteral("IdxSearchPlace"), true},
    };
    static const std::vector<TGridColumn> families = {
        {QStringLiteral("Code"), QStringLiteral("Code"), QString(), false},
        {QStringLiteral("Fathers name"), QStringLiteral("Fathers name"), QStringLiteral("IdxFather"), true},
        {QStringLiteral("Mothers name"), QStringLiteral("Mothers name"), QStringLiteral("IdxMother"), true},
        {QStringLiteral("Marriage date~D"), QStringLiteral("Marriage date"), QStringLiteral("IdxMarrDate"), false},
        {QStringLiteral("Marriage place"), QStringLiteral("Marriage place"), QStringLiteral("IdxMarrPlace"), true},
    };
    return kind == TGridKind::People ? people : families;
}

TRecordGridModel::TRecordGridModel(TGridKind kind, QObject *parent) : QAbstractTableModel(parent), GridKind(kind)
{
    // People start by surname, families by the father's name.
    Column = 1;
}

TRecordGridModel::~TRecordGridModel() = default;

QString TRecordGridModel::TableName() const
{
    return GridKind == TGridKind::People ? QStringLiteral("People") : QStringLiteral("Families");
}

// Records the message and returns false, so callers can write return Fail(...).
bool TRecordGridModel::Fail(const QString &message)
{
    Error = message;
    return false;
}

bool TRecordGridModel::SetDatabase(std::shared_ptr<TDatabase> db)
{
    // The whole change is one model reset. A null database leaves an empty model and returns true.
    // The order is read only when the layout loaded.
    beginResetModel();
    Db = std::move(db);
    Layout = TTableDef();
    RowIds.clear();
    Codes.clear();
    Keys.clear();
    Shown.clear();
    Error.clear();
    bool ok = true;
    if (Db) {
        try {
            if (!ReadTableDef(*Db, TableName(), Layout))
                ok = Fail(QStringLiteral("Table %1 does not exist").arg(TableName()));
        } catch (const TDatabaseError &e) {
            ok = Fail(e.Message());
        }
        if (ok)
            ok = ReadOrder();
    }
    endResetModel();
    return ok;
}

bool TRecordGridModel::Refresh()
{
    // A schema change reloads the layout through SetDatabase. Unchanged row-set and edit counters
    // mean nothing to do. Otherwise the order is re-read and the cell cache emptied.
    if (!Db)
        return true;
    const TDatabase::TTableState &st = Db->State(TableName());
    if (st.SchemaVersion != SnapSchema)
        return SetDatabase(Db);
    if (st.RowSetVersion == SnapRowSet && st.EditCounter == SnapEdit)
        return true;
    beginResetModel();
    Shown.clear();
    const bool ok = ReadOrder();
    endResetModel();
    return ok;
}

bool TRecordGridModel::SortBy(int column)
{
    // Asking for the current column returns true with no work. An out-of-range column returns
    // false.
    if (column < 0 || column >= columnCount() || column == Column)
        return column == Column;
    beginResetModel();
    const int old = Column;
    Column = column;
    const bool ok = !Db || ReadOrder();
    if (!ok)
        Column = old;
    endResetModel();
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    return ok;
}

bool TRecordGridModel::SearchEnabled() const { return GridColumns(GridKind)[Column].Searchable; }

// The same order the table cursor walks for the index: its own fields (folded when it ignores
// case), then the primary key's fields for equal keys, then the row id; the index holds all
// of them, so SQLite walks it without sorting.
bool TRecordGridModel::ReadOrder()
{
    RowIds.clear();
    Codes.clear();
    Keys.clear();
    // An empty index name selects the primary index, found in the same loop. A named index that is
    // absent fails the read.
    const TGridColumn &col = GridColumns(GridKind)[Column];
    const TIndexDef *chosen = nullptr, *primary = nullptr;
    for (const TIndexDef &ix : Layout.Indexes) {
        if (ix.Options & IxPrimary)
            primary = &ix;
        if (!col.Index.isEmpty() && ix.Name.compare(col.Index, Qt::CaseInsensitive) == 0)
            chosen = &ix;
    }
    if (col.Index.isEmpty())
        chosen = primary;
    if (!chosen)
        return Fail(QStringLiteral("Index %1 not found for table %2").arg(col.Index, TableName()));
    QStringList order, seen;
    QString key;
    for (const QString &f : chosen->Fields) {
        const TFieldDef *def = FieldOf(Layout, f);
        if (!def)
            return Fail(QStringLiteral("Index %1 names unknown field %2").arg(chosen->Name, f));
        const QString quoted = QuoteIdentifier(def->Name);
        // In a case-insensitive index, text fields are sorted through CaseInsensitiveKey. The
        // first expression also becomes the search key.
        const QString expr = chosen->CaseInsensitive() && IsTextField(*def)
                                 ? QLatin1String(CaseInsensitiveKey) + u'(' + quoted + u')'
                                 : quoted;
        if (key.isEmpty())
            key = expr;
        order << expr;
        seen << def->Name.toLower();
    }
    // A non-unique index is extended by primary-key fields it lacks, then rowid, making the order
    // total. Example: IdxSurname on Surname with primary key Code gives ORDER BY the folded
    // Surname, "Code", rowid.
    if (!chosen->Unique() && primary)
        for (const QString &f : primary->Fields)
            if (!seen.contains(f.toLower()))
                order << QuoteIdentifier(f);
    order << QStringLiteral("rowid");
    // Keys are read only for searchable columns, so Search returns -1 on the others.
    const bool withKeys = col.Searchable;
    const QString sql = QStringLiteral("SELECT rowid, \"Code\"%1 FROM %2 ORDER BY %3")
                            .arg(withKeys ? QStringLiteral(", ") + key : QString(), QuoteIdentifier(TableName()),
                                 order.join(QStringLiteral(", ")));
    try {
        sqlite3_stmt *s = Db->Prepare(sql);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            RowIds.push_back(sqlite3_column_int64(s, 0));
            Codes.push_back(sqlite3_column_int64(s, 1));
            if (withKeys) {
                const char *text = reinterpret_cast<const char *>(sqlite3_column_text(s, 2));
                // The length comes from sqlite3_column_bytes; a NULL key is stored as an empty
                // string.
                Keys.emplace_back(text ? text : "", size_t(sqlite3_column_bytes(s, 2)));
            }
        }
        sqlite3_reset(s);
        // A failed step drops the rows read so far.
        if (rc != SQLITE_DONE) {
            RowIds.clear();
            Codes.clear();
            Keys.clear();
            return Fail(Db->ErrorMessage());
        }
    } catch (const TDatabaseError &e) {
        return Fail(e.Message());
    }
    // The counters are saved only after a successful read, so after a failure the next Refresh
    // reads again.
    const TDatabase::TTableState &st = Db->State(TableName());
    SnapRowSet = st.RowSetVersion;
    SnapEdit = st.EditCounter;
    SnapSchema = st.SchemaVersion;
    return true;
}

int TRecordGridModel::Search(const QString &text) const
{
    if (!SearchEnabled() || Keys.empty())
        return -1;
    const QByteArray utf8 = text.toUtf8();
    std::string folded;
    // The text is folded the same way the index folds its keys, so byte comparison matches the
    // stored order.
    FoldCaseInsensitive(utf8.constData(), int(utf8.size()), folded);
    // Keys compare byte by byte in folded form, as the index holds them.
    const auto it = std::lower_bound(Keys.begin(), Keys.end(), folded);
    const auto row = it - Keys.begin();
    // lower_bound gives the first key not below the text; a text past every key is clamped to the
    // last row.
    return int(std::min<ptrdiff_t>(row, ptrdiff_t(Keys.size()) - 1));
}

int TRecordGridModel::RowOfCode(qint64 code) const
{
    // Linear scan over all codes.
    const auto it = std::find(Codes.begin(), Codes.end(), code);
    return it == Codes.end() ? -1 : int(it - Codes.begin());
}

qint64 TRecordGridModel::CodeAt(int row) const
{
    // Returns -1 for a row outside the list.
    return row >= 0 && row < Count() ? Codes[size_t(row)] : -1;
}

const QStringList *TRecordGridModel::Row(int row) const
{
    if (!Db || row < 0 || row >= Count())
        return nullptr;
    const qint64 id = RowIds[size_t(row)];
    // Cached by row id rather than position, so cached rows stay valid when SortBy reorders the
    // rows.
    const auto found = Shown.find(id);
    if (found != Shown.end())
        return &found->second;
    QStringList cells;
    QStringList fields;
    for (const TGridColumn &c : GridColumns(GridKind))
        fields << QuoteIdentifier(c.Field);
    try {
        sqlite3_stmt *s = Db->Prepare(
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(fields.join(QStringLiteral(", ")), QuoteIdentifier(TableName())));
        sqlite3_bind_int64(s, 1, id);
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < int(fields.size()); ++i)
                cells << TDatabase::Column(s, i).toString();
        sqlite3_reset(s);
    } catch (const TDatabaseError &) {
        // A failed read returns null and caches nothing.
        return nullptr;
    }
    // A row that no longer exists, or a short result, is padded so every column index has a cell.
    while (cells.size() < fields.size())
        cells << QString();
    // The whole cache is dropped at the limit before the new row is added.
    if (Shown.size() >= ShownLimit)
        Shown.clear();
    return &Shown.emplace(id, std::move(cells)).first->second;
}

QString TRecordGridModel::Cell(int row, int column) const
{
    const QStringList *cells = Row(row);
    return cells && column >= 0 && column < cells->size() ? cells->at(column) : QString();
}

int TRecordGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Count(); }

int TRecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(GridColumns(GridKind).size());
}

QVariant TRecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole)
        return Cell(index.row(), index.column());
    // Column 0 (Code) is right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant TRecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return GridColumns(GridKind)[section].Title;
    if (role == Qt::FontRole && section == 1) {
        // The surname (or father's name) title is bold, as the grid's main column.
        QFont f;
        f.setBold(true);
        return f;
    }
    return QVariant();
}
