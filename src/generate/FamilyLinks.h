#pragma once
// The links of a family database held in memory for one generation run: each person's
// marriages and each family's children in their order (equal orders by code), each family's
// partners, and which persons exist. A tree of tens of thousands of people is walked without
// a query per step.
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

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

    bool PersonExists(int64_t code) const { return People.count(int32_t(code)) != 0; }
    // The families in which the person is a partner, in order.
    const std::vector<int32_t> &Marriages(int64_t person) const;
    // The children of the family, in order, with the certainty of each parentage.
    const std::vector<TChild> &Children(int64_t family) const;
    // The partners of the family, in the order of their links.
    const std::vector<int32_t> &Partners(int64_t family) const;
    // The family in which the person is a child (the first), or 0.
    int32_t ParentFamily(int64_t person) const;
    // The partner of the family who is not the person, whatever the recorded sexes; 0 when
    // there is none.
    int32_t Spouse(int64_t family, int64_t person) const;

private:
    std::unordered_map<int32_t, std::vector<int32_t>> MarriagesOf, PartnersOf;
    std::unordered_map<int32_t, std::vector<TChild>> ChildrenOf;
    std::unordered_map<int32_t, int32_t> ParentOf;
    std::unordered_map<int32_t, bool> People;
};
