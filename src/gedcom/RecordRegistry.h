#pragma once
// The records of a GEDCOM file by tag and identifier ("INDI", "I12"), with the code each was
// given. A file of 100,000 people makes hundreds of thousands of lookups here, most of them
// into memory the processor has not seen for a while: the table is open addressing over small
// slots that hold the key's hash and the code, so that a lookup reads one slot and, only when
// the hashes agree, the key itself.
#include <QString>
#include <cstdint>
#include <vector>

class TRecordRegistry
{
public:
    struct TEntry
    {
        QString Tag;
        QString Id;
        int Code = 0;
    };

    // The code of a record; nullptr when there is none.
    const int *Find(const QString &tag, const QString &id) const;
    // Adds the record or gives it a new code.
    void Set(const QString &tag, const QString &id, int code);
    // In the order they were added.
    const std::vector<TEntry> &Entries() const { return Items; }
    size_t Size() const { return Items.size(); }

private:
    struct TSlot
    {
        uint64_t Hash = 0;
        int32_t Item = -1; // into Items; -1 for an empty slot
        int32_t Code = 0;
    };
    static uint64_t HashOf(const QString &tag, const QString &id);
    // The slot that holds the key, or the empty one where it would go.
    size_t SlotOf(uint64_t hash, const QString &tag, const QString &id) const;
    void Grow();

    std::vector<TSlot> Slots; // a power of two in size, at most half full
    std::vector<TEntry> Items;
};
