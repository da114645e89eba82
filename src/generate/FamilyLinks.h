#pragma once
// The links of a family database held in memory for one generation run: each person's
// marriages and each family's children in their order (equal orders by code), each family's
// partners, and which persons exist. A tree of tens of thousands of people is walked without
// a query per step.
#include "generate/CodeCollections.h"

#include <cstdint>
#include <span>

class TDatabase;

class TFamilyLinks
{
public:
    struct TChild
    {
        int32_t Code = 0;
        bool Definite = true;
    };

    // Reads the Links table (and the codes of People). Throws TDatabaseError.
    void Load(TDatabase &db);

    bool PersonExists(int64_t code) const { return People.Get(code) != NoPerson; }
    // The person's recorded sex; false for a person who does not exist.
    bool IsMale(int64_t code) const { return People.Get(code) == Male; }
    // The families in which the person is a partner, in order.
    std::span<const int32_t> Marriages(int64_t person) const { return MarriagesOf.Get(person); }
    // The children of the family, in order, with the certainty of each parentage.
    std::span<const TChild> Children(int64_t family) const { return ChildrenOf.Get(family); }
    // The partners of the family, in the order of the child-family index (CFMIdx: by person
    // code, equal codes by row), as FindPartner visits them.
    std::span<const int32_t> Partners(int64_t family) const { return PartnersOf.Get(family); }
    // Whether each partner's link to the family is certain, in the order of Partners.
    std::span<const uint8_t> PartnersDefinite(int64_t family) const
    {
        return PartnerDefiniteOf.Get(family);
    }
    // The family in which the person is a child (the first in the order of CFMIdx, as
    // FindParentFamily finds it), or 0.
    int32_t ParentFamily(int64_t person) const { return ParentOf.Get(person); }
    // The partner of the family who is not the person, whatever the recorded sexes; 0 when
    // there is none.
    int32_t Spouse(int64_t family, int64_t person) const;

private:
    enum : uint8_t { NoPerson, NotMale, Male };
    TCodeLists<int32_t> MarriagesOf, PartnersOf;
    TCodeLists<uint8_t> PartnerDefiniteOf; // beside PartnersOf
    TCodeLists<TChild> ChildrenOf;
    TCodeTable<int32_t> ParentOf;
    TCodeTable<uint8_t> People;
};
