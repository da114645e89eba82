#pragma once
// The record grids of the selection dialogs: the People or Families table of a family
// database shown in the order of one of its indexes, with incremental search on the leading
// field of that index and lookup by code. The order is read once per index from the index
// itself (a covering walk, no table reads); the five columns of a row are read only when the
// row is shown.
#include "data/SqliteDatabase.h"
#include "data/TableSchema.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

enum class TGridKind { People, Families };

struct TGridColumn
{
    QString Field;   // the field shown
    QString Title;   // the header section
    QString Index;   // the index the section sorts by; "" is the primary index
    bool Searchable; // incremental search on the index's leading field
};

// The five columns of each grid.
const std::vector<TGridColumn> &GridColumns(TGridKind kind);

class TRecordGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TRecordGridModel(TGridKind kind, QObject *parent = nullptr);
    ~TRecordGridModel() override;

    TGridKind Kind() const { return GridKind; }
    // Points the grid at a database (null: empty grid) and reads the order of the current
    // sort column. False with LastError when the table cannot be read.
    bool SetDatabase(std::shared_ptr<TDatabase> db);
    const std::shared_ptr<TDatabase> &Database() const { return Db; }
    // Reads the order again when the table changed since it was read.
    bool Refresh();
    const QString &LastError() const { return Error; }

    // Sorts by the index of a column; the first row keeps nothing of the previous order.
    bool SortBy(int column);
    int SortColumn() const { return Column; }
    bool SearchEnabled() const;

    // The first row whose leading index field, compared without regard to case, is not
    // below text: the nearest key. -1 for an empty grid or a column without search; the last
    // row when every key is below text.
    int Search(const QString &text) const;
    // The row of a record code, -1 when there is none.
    int RowOfCode(qint64 code) const;
    qint64 CodeAt(int row) const;
    int Count() const { return int(Codes.size()); }
    // The shown text of one cell (the model's display role).
    QString Cell(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool ReadOrder();
    bool Fail(const QString &message);
    const QStringList *Row(int row) const;
    QString TableName() const;

    TGridKind GridKind;
    std::shared_ptr<TDatabase> Db;
    TTableDef Layout;
    int Column = 0;
    QString Error;
    // The order of the current index: row ids, codes, and the folded leading key of each row
    // (searchable columns only).
    std::vector<qint64> RowIds, Codes;
    std::vector<std::string> Keys;
    uint64_t SnapRowSet = 0, SnapEdit = 0, SnapSchema = 0;
    mutable std::unordered_map<qint64, QStringList> Shown; // cells read for display, by row id
};
