#pragma once
// Sets and tables keyed by record code, for the walks of a generation run. The databases
// number their records from 1 as they are added, so nearly every code is a small number: such
// codes index plain arrays, which is far quicker than hashing them once per step of a walk
// over tens of thousands of people. Any other code (negative, or far beyond the others) goes
// to a hash table, so every code works.
#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// A set of codes: small codes as bits, others hashed.
class TCodeSet
{
public:
    bool Contains(int64_t code) const
    {
        if (uint64_t(code) < uint64_t(Bits.size()) * 64)
            return (Bits[size_t(code) >> 6] >> (code & 63)) & 1;
        return !Others.empty() && Others.count(code) != 0;
    }
    void Insert(int64_t code)
    {
        if (uint64_t(code) >= DenseLimit) {
            Others.insert(code);
            return;
        }
        const size_t word = size_t(code) >> 6;
        if (word >= Bits.size())
            Bits.resize(std::max(word + 1, Bits.size() * 2), 0);
        Bits[word] |= uint64_t(1) << (code & 63);
    }
    void Erase(int64_t code)
    {
        if (uint64_t(code) < uint64_t(Bits.size()) * 64)
            Bits[size_t(code) >> 6] &= ~(uint64_t(1) << (code & 63));
        else
            Others.erase(code);
    }
    void Clear()
    {
        Bits.clear();
        Others.clear();
    }

private:
    static constexpr uint64_t DenseLimit = uint64_t(1) << 27; // 16 MB of bits at most
    std::vector<uint64_t> Bits;
    std::unordered_set<int64_t> Others;
};

// Whether the codes of (code, value) pairs are dense enough to index an array; `highest` is
// set to the highest code (-1 for no pairs).
template <class T> bool CodesAreDense(const std::vector<std::pair<int32_t, T>> &pairs, int64_t &highest)
{
    int64_t lowest = 0;
    highest = -1;
    for (const auto &pair : pairs) {
        lowest = std::min<int64_t>(lowest, pair.first);
        highest = std::max<int64_t>(highest, pair.first);
    }
    return lowest >= 0 && uint64_t(highest + 1) <= 4 * uint64_t(pairs.size()) + 65536;
}

// One value for each of some codes, read-only once built; codes without one give Missing.
template <class T> class TCodeTable
{
public:
    // From (code, value) pairs; where a code comes twice, the first pair holds.
    void Build(const std::vector<std::pair<int32_t, T>> &pairs, T missing)
    {
        Missing = missing;
        Dense.clear();
        Sparse.clear();
        int64_t highest;
        if (CodesAreDense(pairs, highest)) {
            Dense.assign(size_t(highest + 1), missing);
            std::vector<bool> set(size_t(highest + 1), false);
            for (const auto &[code, value] : pairs)
                if (!set[size_t(code)]) {
                    set[size_t(code)] = true;
                    Dense[size_t(code)] = value;
                }
        } else {
            for (const auto &[code, value] : pairs)
                Sparse.emplace(code, value);
        }
    }
    const T &Get(int64_t code) const
    {
        if (uint64_t(code) < Dense.size())
            return Dense[size_t(code)];
        if (Sparse.empty() || code != int32_t(code))
            return Missing;
        auto it = Sparse.find(int32_t(code));
        return it == Sparse.end() ? Missing : it->second;
    }

private:
    std::vector<T> Dense;
    std::unordered_map<int32_t, T> Sparse;
    T Missing{};
};

// A list of values for each of some codes, read-only once built, in the order the pairs came.
template <class T> class TCodeLists
{
public:
    void Build(const std::vector<std::pair<int32_t, T>> &pairs)
    {
        Start.clear();
        Values.clear();
        Sparse.clear();
        int64_t highest;
        if (CodesAreDense(pairs, highest)) {
            // Counted, then placed: each code's values lie together, in their order.
            Start.assign(size_t(highest + 2), 0);
            for (const auto &pair : pairs)
                ++Start[size_t(pair.first) + 1];
            for (size_t i = 1; i < Start.size(); ++i)
                Start[i] += Start[i - 1];
            Values.resize(pairs.size());
            std::vector<uint32_t> next(Start.begin(), Start.end() - 1);
            for (const auto &[code, value] : pairs)
                Values[next[size_t(code)]++] = value;
        } else {
            for (const auto &[code, value] : pairs)
                Sparse[code].push_back(value);
        }
    }
    std::span<const T> Get(int64_t code) const
    {
        // A negative code is refused first: uint64_t(-1) + 1 wraps to 0 and would pass.
        if (code >= 0 && uint64_t(code) + 1 < Start.size())
            return {Values.data() + Start[size_t(code)], Values.data() + Start[size_t(code) + 1]};
        if (Sparse.empty() || code != int32_t(code))
            return {};
        auto it = Sparse.find(int32_t(code));
        return it == Sparse.end() ? std::span<const T>() : std::span<const T>(it->second);
    }

private:
    std::vector<uint32_t> Start; // the values of code c are Values[Start[c]] to Values[Start[c + 1]]
    std::vector<T> Values;
    std::unordered_map<int32_t, std::vector<T>> Sparse;
};
