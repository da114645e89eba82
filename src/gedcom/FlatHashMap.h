#pragma once
// A hash map of small plain keys and values in one array (open addressing, linear probing):
// for the import's hundreds of thousands of link and code keys, a lookup reads one or two
// neighbouring slots instead of a list node of its own, and the whole map is freed at once.
// One key value, given at construction, marks an empty slot and is never stored. Nothing is
// ever removed.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Mixes the bits of a number so that neighbouring keys land in scattered slots of a table
// that takes its slot from the low bits.
inline size_t MixBits(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return size_t(h);
}

template <typename Key, typename Value, typename Hash> class TFlatHashMap
{
public:
    explicit TFlatHashMap(const Key &empty) : Empty(empty) {}

    // The value of the key; nullptr when it is not there.
    Value *Find(const Key &key)
    {
        if (Slots.empty())
            return nullptr;
        TSlot &s = Slots[SlotOf(key)];
        return s.K == Empty ? nullptr : &s.V;
    }
    bool Contains(const Key &key) { return Find(key) != nullptr; }

    // The value of the key, added with `value` when it is not there; second tells whether it
    // was added.
    std::pair<Value *, bool> Insert(const Key &key, const Value &value = Value())
    {
        if ((Count + 1) * 2 > Slots.size())
            Grow();
        TSlot &s = Slots[SlotOf(key)];
        if (!(s.K == Empty))
            return {&s.V, false};
        s.K = key;
        s.V = value;
        ++Count;
        return {&s.V, true};
    }
    size_t Size() const { return Count; }

private:
    struct TSlot
    {
        Key K;
        Value V;
    };
    size_t SlotOf(const Key &key) const
    {
        const size_t mask = Slots.size() - 1;
        size_t i = Hash()(key) & mask;
        while (!(Slots[i].K == Empty) && !(Slots[i].K == key))
            i = (i + 1) & mask;
        return i;
    }
    void Grow()
    {
        std::vector<TSlot> old(Slots.empty() ? 1024 : Slots.size() * 2, TSlot{Empty, Value()});
        old.swap(Slots);
        for (const TSlot &s : old)
            if (!(s.K == Empty))
                Slots[SlotOf(s.K)] = s;
    }

    Key Empty;
    std::vector<TSlot> Slots; // a power of two in size, at most half full
    size_t Count = 0;
};

// A set over the same table.
template <typename Key, typename Hash> class TFlatHashSet
{
public:
    explicit TFlatHashSet(const Key &empty) : Map(empty) {}
    bool Contains(const Key &key) { return Map.Contains(key); }
    // True when the key was not there before.
    bool Insert(const Key &key) { return Map.Insert(key).second; }
    size_t Size() const { return Map.Size(); }

private:
    struct TNone
    {
    };
    TFlatHashMap<Key, TNone, Hash> Map;
};
