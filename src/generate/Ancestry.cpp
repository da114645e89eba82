/*
 * Answers ancestor questions from the family links with two memo tables. Parents caches each
 * person's parentage for the run. CountBoxes sizes a chart by a depth-first walk over fathers and
 * mothers, memoizing counts per person and depth. OnPath holds the persons on the current walk, so
 * a person who is his or her own ancestor is cut off.
 */
#include "generate/Ancestry.h"

#include "generate/FamilyLinks.h"

const TParentage &TAncestry::Parents(int person)
{
    if (auto found = Cache.find(person); found != Cache.end())
        return found->second;
    TParentage p;
    p.Family = Links.ParentFamily(person);
    if (p.Family > 0) {
        // The person's own certainty comes from his or her entry among the family's children. When
        // no entry matches, it stays true.
        for (const TFamilyLinks::TChild &child : Links.Children(p.Family))
            if (child.Code == person) {
                p.Definite = child.Definite;
                break;
            }
        const std::span<const int32_t> partners = Links.Partners(p.Family);
        const std::span<const uint8_t> definite = Links.PartnersDefinite(p.Family);
        for (size_t i = 0; i < partners.size(); ++i) {
            const int32_t partner = partners[i];
            if (!Links.PersonExists(partner))
                continue; // a partner whose record is missing is no parent
            const bool male = Links.IsMale(partner);
            // Only the first existing male and first existing female partner fill the slots; later
            // partners of the same sex are skipped.
            int &slot = male ? p.Father : p.Mother;
            if (slot == 0) {
                slot = partner;
                (male ? p.FatherDefinite : p.MotherDefinite) =
                    i >= definite.size() || definite[i] != 0;
            }
        }
    }
    return Cache.emplace(person, p).first->second;
}

int64_t TAncestry::CountBoxes(int root, int maxDepth, int64_t limit)
{
    Counted.clear();
    OnPath.Clear();
    return Count(root, 0, maxDepth, limit);
}

int64_t TAncestry::Count(int person, int depth, int maxDepth, int64_t limit)
{
    // Example: person 5 at depth 3 gives the key 5 × 65536 + 3 = 327683.
    const int64_t key = (int64_t(person) << 16) | int64_t(depth & 0xFFFF);
    if (auto it = Counted.find(key); it != Counted.end())
        return it->second;
    int64_t n = 1;
    if (depth < maxDepth && !OnPath.Contains(person)) {
        const TParentage p = Parents(person);
        if (p.Family > 0) {
            OnPath.Insert(person);
            for (int parent : {p.Father, p.Mother}) {
                // Once n has passed limit, the remaining parents are not walked.
                if (parent > 0 && n <= limit)
                    n += Count(parent, depth + 1, maxDepth, limit);
            }
            OnPath.Erase(person);
        }
    }
    // Capping at limit + 1 keeps every cached and returned count bounded while still telling the
    // caller the limit was passed.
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
