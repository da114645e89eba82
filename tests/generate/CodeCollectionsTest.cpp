// Sets and tables keyed by record code: the same answers whether the codes are numbered from 1
// (held in arrays) or scattered, negative or huge (held in hash tables).
#include "generate/CodeCollections.h"

#include <gtest/gtest.h>

namespace {

struct TCodes
{
    const char *Name;
    std::vector<int32_t> Codes;
};

const TCodes CodeSets[] = {
    {"numbered", {1, 2, 3, 7, 64, 65, 128}},
    {"from zero", {0, 63, 64}},
    {"scattered", {5, 1'000'000'000, 2'000'000'000, 17}},
    {"negative", {-3, 4, -2'000'000'000}},
};

std::vector<int32_t> Listed(std::span<const int32_t> values) { return {values.begin(), values.end()}; }

TEST(CodeCollections, EveryKindOfCodeIsFoundAndOnlyThose)
{
    for (const TCodes &t : CodeSets) {
        SCOPED_TRACE(t.Name);
        TCodeSet set;
        std::vector<std::pair<int32_t, int32_t>> single, lists;
        for (int32_t c : t.Codes) {
            set.Insert(c);
            single.emplace_back(c, c / 2 + 1);
            // Two values each, interleaved with the other codes' so that order must be kept.
            lists.emplace_back(c, c);
        }
        for (int32_t c : t.Codes)
            lists.emplace_back(c, -c);
        single.emplace_back(t.Codes.front(), 999); // a second value for a code: the first holds
        TCodeTable<int32_t> table;
        table.Build(single, -1);
        TCodeLists<int32_t> listed;
        listed.Build(lists);

        for (int32_t c : t.Codes) {
            EXPECT_TRUE(set.Contains(c)) << c;
            EXPECT_EQ(table.Get(c), c / 2 + 1) << c;
            EXPECT_EQ(Listed(listed.Get(c)), (std::vector<int32_t>{c, -c})) << c;
        }
        for (int64_t absent : {int64_t(6), int64_t(99), int64_t(-1), int64_t(1) << 40}) {
            EXPECT_FALSE(set.Contains(absent)) << absent;
            EXPECT_EQ(table.Get(absent), -1) << absent;
            EXPECT_TRUE(listed.Get(absent).empty()) << absent;
        }

        set.Erase(t.Codes.front());
        EXPECT_FALSE(set.Contains(t.Codes.front()));
        EXPECT_TRUE(set.Contains(t.Codes.back()));
        set.Clear();
        EXPECT_FALSE(set.Contains(t.Codes.back()));
    }
}

} // namespace
