/*
 * Maintains the chart's list of linked database entries. Entries are found or added by cleaned
 * path, and their use counts are recounted by walking the chart's elements and groups recursively.
 * An entry can be repointed with an undo step. A folder can be made the tables' active database,
 * with the previous one restored when that fails.
 */
#include "generate/LinkedDatabases.h"

#include "chart/ChartEditor.h"
#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartState.h"
#include "chart/ChartText.h"
#include "data/FamilyDatabase.h"
#include "generate/LinkExpander.h"
#include "messages/MessageCatalogue.h"

#include <QDir>

int AddNewLinkDB(std::vector<TDBLink *> &links, const QString &path)
{
    // Only the lookup is cleaned: a new entry keeps the path as given, and existing paths are
    // cleaned on every comparison. Null entries are skipped.
    const QString clean = QDir::cleanPath(path);
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i] && QDir::cleanPath(links[i]->Path) == clean)
            return int(i);
    links.push_back(new TDBLink{path, 0, false});
    return int(links.size()) - 1;
}

namespace {

void CountUses(const std::vector<TChartElement *> &elements, std::vector<TDBLink *> &links)
{
    for (const TChartElement *e : elements) {
        if (e->Kind == ekGroup) {
            CountUses(static_cast<const TChartGroup *>(e)->Children, links);
        } else if (e->Kind == ekText) {
            // Negative indices (the temporary database) and indices past the list are not counted.
            const int index = static_cast<const TChartText *>(e)->Link.DbIndex;
            if (index >= 0 && size_t(index) < links.size() && links[size_t(index)])
                ++links[size_t(index)]->UseCount;
        }
    }
}

} // namespace

void RecountLinkUses(const std::vector<TChartElement *> &elements, std::vector<TDBLink *> &links)
{
    // Zeroed first so the recount does not add to stale counts.
    for (TDBLink *l : links)
        if (l)
            l->UseCount = 0;
    CountUses(elements, links);
}

bool ReplaceLinkedDatabase(TChartEditor &editor, int index, const QString &path)
{
    auto &links = editor.DbLinks();
    if (index < 0 || size_t(index) >= links.size() || !links[size_t(index)] || path.isEmpty())
        return false;
    // The snapshot is taken before the path changes, so undo restores the old path. UseCount is
    // left as it was.
    editor.TakeUndoSnapshot(QStringLiteral("Replace database"));
    links[size_t(index)]->Path = path;
    editor.MarkModified();
    return true;
}

bool ActivateLinkedDatabase(TFamilyTables &tables, const QString &folder, QString &message)
{
    message.clear();
    // Captured before switching, because a failed SetDatabaseAlias may leave the tables without
    // the previous database.
    const QString previous = tables.DatabaseName();
    const bool previousTemporary = tables.IsTemporary();
    QString reason;
    if (!LinkedDatabaseUsable(folder))
        reason = QStringLiteral("No family database in %1").arg(folder);
    else if (!tables.SetDatabaseAlias(folder, false))
        reason = tables.LastError();
    else
        return true;
    // The catalogue text is used unless empty, then a built-in text. FillMessage puts the folder
    // in, and the reason follows on a new line.
    const QString text = MsgText[53].isEmpty() ? QStringLiteral("Error accessing Folkwright Pro database in %s") : MsgText[53];
    message = FillMessage(text, folder) + QStringLiteral("\r\n") + reason;
    // The previous database stays active: nothing goes on with closed tables.
    if (!previous.isEmpty())
        tables.SetDatabaseAlias(previous, previousTemporary);
    return false;
}
