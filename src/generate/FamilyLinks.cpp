#include "generate/FamilyLinks.h"

#include "data/SqliteDatabase.h"

#include <sqlite3.h>

namespace {

// Runs a query and hands each row to `row`; throws on failure.
template <class F> void EachRow(TDatabase &db, const QString &sql, F row)
{
    sqlite3_stmt *s = db.Prepare(sql);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        row(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        throw TDatabaseError(db.ErrorMessage());
}

} // namespace

void TFamilyLinks::Load(TDatabase &db)
{
    std::vector<std::pair<int32_t, uint8_t>> people;
    EachRow(db, QStringLiteral("SELECT \"Code\", \"Male\" FROM \"People\""), [&](sqlite3_stmt *s) {
        people.emplace_back(int32_t(sqlite3_column_int64(s, 0)), sqlite3_column_int64(s, 1) != 0 ? Male : NotMale);
    });
    People.Build(people, NoPerson);
    people = {};
    // The walk's order: by Order, equal orders by the other code (the primary key's order).
    std::vector<std::pair<int32_t, int32_t>> marriages;
    std::vector<std::pair<int32_t, TChild>> children;
    EachRow(db,
            QStringLiteral("SELECT \"RecType\", \"PersFam\", \"ChildMarr\", \"Definite\" FROM \"Links\" "
                           "ORDER BY \"RecType\", \"PersFam\", \"Order\", \"ChildMarr\""),
            [&](sqlite3_stmt *s) {
                const unsigned char *t = sqlite3_column_text(s, 0);
                const int32_t a = int32_t(sqlite3_column_int64(s, 1));
                const int32_t b = int32_t(sqlite3_column_int64(s, 2));
                if (!t)
                    return;
                if (t[0] == 'P') {
                    marriages.emplace_back(a, b);
                } else if (t[0] == 'F') {
                    // A link whose certainty cannot be read counts as definite.
                    const bool definite = sqlite3_column_type(s, 3) == SQLITE_NULL || sqlite3_column_int64(s, 3) != 0;
                    children.emplace_back(a, TChild{b, definite});
                }
            });
    MarriagesOf.Build(marriages);
    ChildrenOf.Build(children);
    // A child's family is the first link naming the child in the order of the CFMIdx index
    // (RecType, ChildMarr, then the family's code, equal keys by row), as FindParentFamily finds
    // it; a family's partners come in that order too, as FindPartner visits them. One walk in
    // index order finds both.
    std::vector<std::pair<int32_t, int32_t>> parents, partners;
    std::vector<std::pair<int32_t, uint8_t>> partnerDefinite;
    EachRow(db,
            QStringLiteral(
                "SELECT \"RecType\", \"ChildMarr\", \"PersFam\", \"Definite\" FROM \"Links\" "
                "ORDER BY \"RecType\", \"ChildMarr\", \"PersFam\", rowid"),
            [&](sqlite3_stmt *s) {
                if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_bytes(s, 0) != 1)
                    return;
                const unsigned char kind = *sqlite3_column_text(s, 0);
                const int32_t childMarr = int32_t(sqlite3_column_int64(s, 1));
                const int32_t persFam = int32_t(sqlite3_column_int64(s, 2));
                if (kind == 'F') {
                    parents.emplace_back(childMarr, persFam);
                } else if (kind == 'P') {
                    partners.emplace_back(childMarr, persFam);
                    const bool definite =
                        sqlite3_column_type(s, 3) == SQLITE_NULL || sqlite3_column_int64(s, 3) != 0;
                    partnerDefinite.emplace_back(childMarr, uint8_t(definite));
                }
            });
    ParentOf.Build(parents, 0);
    PartnersOf.Build(partners);
    PartnerDefiniteOf.Build(partnerDefinite);
}

int32_t TFamilyLinks::Spouse(int64_t family, int64_t person) const
{
    for (int32_t p : Partners(family))
        if (p != person)
            return p;
    return 0;
}
