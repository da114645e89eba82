/*
 * Backs the database-link dialog. The read-only helpers open the linked database folder afresh on
 * each call and read its People or Families table. ApplyTreeLink writes the choice into the text's
 * link and into the editor's shared list of link databases, keeping that list's use counts.
 */
#include "generate/TreeLink.h"

#include "chart/ChartEditor.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"
#include "generate/DataFormat.h"
#include "generate/LinkExpander.h"
#include "generate/LinkedDatabases.h"

#include <QDir>

QString TreeLinkTable(bool family)
{
    return family ? QStringLiteral("Families") : QStringLiteral("People");
}

namespace {

// The path is normalised before the usability check, so the check and the open see the same
// folder; any exception from Open becomes a null result, which every caller treats as failure.
std::shared_ptr<TDatabase> OpenReadOnly(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!LinkedDatabaseUsable(clean))
        return {};
    try {
        return TDatabase::Open(clean, true, false);
    } catch (...) {
        return {};
    }
}

} // namespace

QStringList LinkFieldList(const QString &folder, bool family)
{
    auto db = OpenReadOnly(folder);
    if (!db)
        return {};
    TTable table(db, TreeLinkTable(family));
    if (!table.Open())
        return {};
    return FormatFieldList(table.FieldNames());
}

bool LinkRecordDescription(const QString &folder, bool family, qint64 code, QString &description)
{
    description.clear();
    auto db = OpenReadOnly(folder);
    if (!db)
        return false;
    TTable table(db, TreeLinkTable(family));
    // On any failed step the description stays cleared.
    if (!table.Open() || !table.SetIndex(QString()) || !table.FindKey({code}))
        return false;
    description = table.AsString(QStringLiteral("Description"));
    return true;
}

QString InsertDroppedFields(const QString &format, int pos, const QStringList &fields, int *caret)
{
    // Clamping sends a drop outside the text to its start or end; e.g. format "AB", pos 9, fields
    // {Name}: result "AB <Name>", caret 2 + 7 = 9.
    pos = std::clamp(pos, 0, int(format.size()));
    QString inserted;
    for (const QString &f : fields)
        inserted += QStringLiteral(" <") + f + u'>';
    if (caret)
        *caret = pos + int(inserted.size());
    return format.left(pos) + inserted + format.mid(pos);
}

void ApplyTreeLink(TChartEditor &editor, TChartText &text, const TTreeLinkChoice &choice, TLinkExpander &expander)
{
    // The snapshot comes before any change, so one undo restores both the old link and the old
    // text.
    editor.TakeUndoSnapshot(QStringLiteral("Database link"));
    auto &links = editor.DbLinks();
    const int old = text.Link.DbIndex;
    // The old entry is checked for range, presence and a positive count, so a count never drops
    // below zero.
    if (old >= 0 && size_t(old) < links.size() && links[size_t(old)] && links[size_t(old)]->UseCount > 0)
        --links[size_t(old)]->UseCount;
    if (choice.Path.isEmpty()) {
        text.Link.DbIndex = -1;
    } else {
        const int index = AddNewLinkDB(links, choice.Path);
        ++links[size_t(index)]->UseCount;
        text.Link.DbIndex = index;
        text.Link.TableName = TreeLinkTable(choice.Family);
        text.Link.RecordCode = choice.Code;
        text.Link.Format = choice.Format;
        text.Link.Locked = choice.Locked ? 1 : 0;
        QString expanded;
        // The expander run is opened and closed around this single expansion.
        expander.BeginRun();
        if (expander.Expand(text.Link, links[size_t(index)]->Path, false, expanded) && !expanded.isEmpty())
            text.Text = expanded;
        expander.Close();
    }
    // Measured in both cases, since the text may have changed.
    text.Measure();
    editor.MarkModified();
}
