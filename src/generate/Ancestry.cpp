#include "generate/Ancestry.h"

#include "data/FamilyDatabase.h"
#include "data/SqliteDatabase.h"
#include "data/TableCursor.h"

#include <sqlite3.h>

void TAncestry::Load()
{
    Loaded = true;
    const std::shared_ptr<TDatabase> &db = Tables.Database();
    if (!db)
        return;
    try {
        std::unordered_map<int, bool> male;
        sqlite3_stmt *s = db->Prepare(QStringLiteral("SELECT \"Code\", \"Male\" FROM \"People\""));
        while (sqlite3_step(s) == SQLITE_ROW)
            male[sqlite3_column_int(s, 0)] = sqlite3_column_int(s, 1) != 0;
        sqlite3_reset(s);

        // In the order of the CFMIdx index: equal keys by row.
        struct TPartner
        {
            int Person;
            bool Definite;
        };
        std::unordered_map<int, std::vector<TPartner>> partners;
        s = db->Prepare(QStringLiteral("SELECT \"RecType\", \"PersFam\", \"ChildMarr\", \"Definite\" FROM \"Links\" "
                                       "ORDER BY rowid"));
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto *type = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
            const int persFam = sqlite3_column_int(s, 1), childMarr = sqlite3_column_int(s, 2);
            const bool definite = sqlite3_column_type(s, 3) == SQLITE_NULL || sqlite3_column_int(s, 3) != 0;
            if (!type)
                continue;
            if (type[0] == 'F' && type[1] == 0) {
                TParentage &p = Cache[childMarr];
                if (p.Family == 0) {
                    p.Family = persFam;
                    p.Definite = definite;
                }
            } else if (type[0] == 'P' && type[1] == 0) {
                partners[childMarr].push_back({persFam, definite});
            }
        }
        sqlite3_reset(s);

        for (auto &[child, p] : Cache) {
            auto it = partners.find(p.Family);
            if (it == partners.end())
                continue;
            for (const TPartner &partner : it->second) {
                auto sex = male.find(partner.Person);
                if (sex == male.end())
                    continue; // a partner whose record is missing is no parent
                if (sex->second && p.Father == 0) {
                    p.Father = partner.Person;
                    p.FatherDefinite = partner.Definite;
                } else if (!sex->second && p.Mother == 0) {
                    p.Mother = partner.Person;
                    p.MotherDefinite = partner.Definite;
                }
            }
        }
    } catch (const TDatabaseError &) {
        Cache.clear(); // no parents rather than half of them
    }
}

const TParentage &TAncestry::Parents(int person)
{
    static const TParentage none;
    if (!Loaded)
        Load();
    auto found = Cache.find(person);
    return found != Cache.end() ? found->second : none;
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
