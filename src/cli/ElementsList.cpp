/*
 * Flattens a chart's element tree into a JSON array with one object per element. Each object holds
 * the id, the kind name, the box and the rotation. Texts also get their text and record link,
 * lines get the ids of their joined boxes, and groups get their child ids. Append walks the list
 * in order, and after each group's object it recurses into that group's children, so a group
 * always comes before its descendants. ElementsListJson starts that walk on an empty array.
 */
#include "cli/ElementsList.h"

#include "chart/ChartElement.h"
#include "chart/ChartGroup.h"
#include "chart/ChartText.h"

#include <QJsonObject>

namespace {

const char *KindName(uint8_t kind)
{
    // Kind codes index this table directly; a code of 6 or more gives "unknown" rather than
    // reading past the end.
    static const char *const names[6] = {"shape", "line", "text", "group", "picture", "arc"};
    return kind < 6 ? names[kind] : "unknown";
}

QJsonValue JoinedId(const TChartElement *box)
{
    // A line end not attached to any box comes out as JSON null rather than as an id.
    return box ? QJsonValue(box->Id) : QJsonValue(QJsonValue::Null);
}

void Append(const std::vector<TChartElement *> &list, QJsonArray &out)
{
    for (const TChartElement *e : list) {
        QJsonObject o;
        o[QStringLiteral("id")] = e->Id;
        o[QStringLiteral("kind")] = QLatin1String(KindName(e->Kind));
        o[QStringLiteral("box")] = QJsonArray{e->Left, e->Top, e->Width, e->Height};
        // Rotation is written for every element, as 0 for anything that is not a text, so the key
        // is always present.
        int rotation = 0;
        if (e->Kind == ekText) {
            auto *t = static_cast<const TChartText *>(e);
            rotation = t->Rotation;
            o[QStringLiteral("text")] = t->Text;
            // A text of a GEDCOM run keeps its record with database index -1 (the temporary
            // database of the import).
            if (t->Link.DbIndex >= 0 || (t->Link.RecordCode > 0 && !t->Link.TableName.isEmpty())) {
                // A link is written when it has a database index of 0 or more, or when a lower
                // index comes with both a positive record code and a table name. An unlinked text
                // gets no link key.
                o[QStringLiteral("link")] = QJsonObject{{QStringLiteral("db"), t->Link.DbIndex},
                                                        {QStringLiteral("table"), t->Link.TableName},
                                                        {QStringLiteral("code"), t->Link.RecordCode},
                                                        {QStringLiteral("format"), t->Link.Format},
                                                        {QStringLiteral("locked"), t->Link.Locked != 0}};
            }
        }
        o[QStringLiteral("rotation")] = rotation;
        if (e->Kind == ekLine) {
            auto *line = static_cast<const TChart1D *>(e);
            o[QStringLiteral("start")] = JoinedId(line->StartBox);
            o[QStringLiteral("end")] = JoinedId(line->EndBox);
        }
        const std::vector<TChartElement *> *children = nullptr;
        if (e->Kind == ekGroup) {
            children = &static_cast<const TChartGroup *>(e)->Children;
            QJsonArray ids;
            for (const TChartElement *c : *children)
                ids.append(c->Id);
            o[QStringLiteral("children")] = ids;
        }
        out.append(o);
        // The children are appended after the group's own object, so the ids in its children list
        // refer to objects further on in the array.
        if (children)
            Append(*children, out);
    }
}

} // namespace

QJsonArray ElementsListJson(const std::vector<TChartElement *> &elements)
{
    QJsonArray out;
    Append(elements, out);
    return out;
}
