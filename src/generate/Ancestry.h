#pragma once
// What the ancestor charts (the wheel and the ancestral tree) ask of the family database: a
// person's parents, looked up once per run, and the number of boxes a chart would hold when
// every ancestor met again is drawn again with all his or her ancestors.
#include "generate/CodeCollections.h"

#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

class TFamilyLinks;

// The family in which a person is a child and its two partners.
struct TParentage
{
    int Family = 0;              // 0: no parents recorded
    int Father = 0, Mother = 0;  // 0: none
    bool Definite = true;        // the person's parentage is certain
    bool FatherDefinite = true, MotherDefinite = true;
};

class TAncestry
{
public:
    explicit TAncestry(const TFamilyLinks &links) : Links(links) {}

    // The parents of a person, as FindParentFamily and FindPartner find them: the first family
    // naming the person as a child, its first male and first female partner whose records
    // exist, each with the certainty of his or her own link to the family.
    const TParentage &Parents(int person);

    // The number of boxes a chart from root holds when persons met again are walked again
    // (only a person among his or her own ancestors is cut off), walking parents of persons
    // above depth maxDepth only. Stops counting once the count passes limit and answers a value
    // above it. Counts are kept per person and depth, so collapse costs no more than the number
    // of persons times the depth.
    int64_t CountBoxes(int root, int maxDepth, int64_t limit);

private:
    int64_t Count(int person, int depth, int maxDepth, int64_t limit);
    const TFamilyLinks &Links;
    std::unordered_map<int, TParentage> Cache;
    std::unordered_map<int64_t, int64_t> Counted; // (person, depth) -> boxes
    TCodeSet OnPath;
};

// The message of a chart refused because repeated ancestors would make it too big.
QString TooManyBoxesMessage(int64_t boxes, int64_t limit);

// The largest ancestral tree built with "Flag duplicates" off, and the largest wheel (which
// walks a repeated ancestor's ancestors again, flagged or not), in boxes (persons drawn).
inline constexpr int64_t MaxRepeatedBoxes = 50000;
