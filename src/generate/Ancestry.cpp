#include "generate/Ancestry.h"

#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"

namespace {

// The Definite field of the Links row with this key; true when it cannot be read.
bool LinkDefinite(TTable &links, const QString &recType, int persFam, int childMarr)
{
    bool definite = true;
    const QString saved = links.IndexName();
    try {
        if (links.SetIndex(QString()) && links.FindKey({recType, persFam, childMarr}))
            definite = links.Value(QStringLiteral("Definite")).isNull() || links.AsBoolean(QStringLiteral("Definite"));
        links.SetIndex(saved);
    } catch (const TDatabaseError &) {
    }
    return definite;
}

} // namespace

const TParentage &TAncestry::Parents(int person)
{
    auto found = Cache.find(person);
    if (found != Cache.end())
        return found->second;
    TParentage p;
    p.Family = FindParentFamily(person, Tables.LinksTable);
    if (p.Family > 0) {
        p.Definite = LinkDefinite(Tables.LinksTable2, FamilyRecType, p.Family, person);
        p.Father = FindPartner(p.Family, true, Tables.PersonTable, Tables.LinksTable);
        p.Mother = FindPartner(p.Family, false, Tables.PersonTable, Tables.LinksTable);
        if (p.Father > 0)
            p.FatherDefinite = LinkDefinite(Tables.LinksTable2, PersonRecType, p.Father, p.Family);
        if (p.Mother > 0)
            p.MotherDefinite = LinkDefinite(Tables.LinksTable2, PersonRecType, p.Mother, p.Family);
    } else {
        p.Family = 0;
    }
    return Cache.emplace(person, p).first->second;
}

int64_t TAncestry::CountBoxes(int root, int maxDepth, int64_t limit)
{
    Counted.clear();
    OnPath.clear();
    return Count(root, 0, maxDepth, limit);
}

int64_t TAncestry::Count(int person, int depth, int maxDepth, int64_t limit)
{
    const int64_t key = (int64_t(person) << 16) | int64_t(depth & 0xFFFF);
    if (auto it = Counted.find(key); it != Counted.end())
        return it->second;
    int64_t n = 1;
    if (depth < maxDepth && !OnPath.count(person)) {
        const TParentage p = Parents(person);
        if (p.Family > 0) {
            OnPath.insert(person);
            for (int parent : {p.Father, p.Mother}) {
                if (parent > 0 && n <= limit)
                    n += Count(parent, depth + 1, maxDepth, limit);
            }
            OnPath.erase(person);
        }
    }
    if (n > limit)
        n = limit + 1;
    Counted.emplace(key, n);
    return n;
}

QString TooManyBoxesMessage(int64_t boxes, int64_t limit)
{
    const QString count = boxes > limit ? QStringLiteral("more than %1").arg(limit) : QString::number(boxes);
    return QStringLiteral("This chart would show %1 boxes, because many ancestors appear more than once. "
                          "Tick \"Flag duplicates\" to show each ancestor's line only once, or limit the "
                          "number of generations.")
        .arg(count);
}
