#include "gedcom/FlatHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <unordered_map>

namespace {

struct TBadHash // every key in one place: probing alone must keep them apart
{
    size_t operator()(uint64_t) const { return 7; }
};

struct TIdentity
{
    size_t operator()(uint64_t v) const { return size_t(v); }
};

// Against std::unordered_map over keys that crowd together, with and without a useful hash.
template <typename Hash> void CompareWithStandardMap()
{
    TFlatHashMap<uint64_t, int, Hash> flat(0);
    std::unordered_map<uint64_t, int> expected;
    const int n = std::is_same_v<Hash, TBadHash> ? 300 : 20000;
    for (int i = 1; i <= n; ++i) {
        const uint64_t key = uint64_t(i % 3 + 1) << 32 | uint64_t(i * 1024);
        const auto [value, added] = flat.Insert(key, i);
        const bool expectedAdded = expected.emplace(key, i).second;
        EXPECT_EQ(added, expectedAdded);
        EXPECT_EQ(*value, expected[key]);
    }
    EXPECT_EQ(flat.Size(), expected.size());
    for (const auto &[key, value] : expected) {
        ASSERT_NE(flat.Find(key), nullptr);
        EXPECT_EQ(*flat.Find(key), value);
    }
    EXPECT_EQ(flat.Find(12345), nullptr);
    *flat.Insert(uint64_t(1) << 32 | 1024).first = -1; // an added value is changed in place
    EXPECT_EQ(*flat.Find(uint64_t(1) << 32 | 1024), -1);
}

TEST(FlatHashMap, AgreesWithTheStandardMap)
{
    CompareWithStandardMap<TIdentity>();
    CompareWithStandardMap<TBadHash>();
}

TEST(FlatHashMap, SetInsertsOnce)
{
    TFlatHashSet<uint64_t, TIdentity> set(~uint64_t(0));
    EXPECT_FALSE(set.Contains(0));
    EXPECT_TRUE(set.Insert(0));
    EXPECT_FALSE(set.Insert(0));
    EXPECT_TRUE(set.Contains(0));
    EXPECT_EQ(set.Size(), 1u);
}

} // namespace
