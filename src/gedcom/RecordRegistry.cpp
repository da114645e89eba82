/*
 * Maps a tag and identifier to a code by open addressing: Set grows the slot array before it could
 * pass half full and writes the code to both the slot and Items, SlotOf probes linearly from the
 * hash, and Find answers from the slot alone.
 */
#include "gedcom/RecordRegistry.h"

#include "gedcom/FlatHashMap.h"
#include "platform/SameText.h"

#include <QHash>

uint64_t TRecordRegistry::HashOf(const QString &tag, const QString &id)
{
    return MixBits(qHash(id) ^ (uint64_t(qHash(tag)) * 0x9E3779B97F4A7C15ULL));
}

size_t TRecordRegistry::SlotOf(uint64_t hash, const QString &tag, const QString &id) const
{
    const size_t mask = Slots.size() - 1;
    // Always ends, because Set keeps at least half the slots empty.
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const TSlot &s = Slots[i];
        if (s.Item < 0)
            return i;
        if (s.Hash == hash) {
            const TEntry &e = Items[size_t(s.Item)];
            if (SameText(e.Id, id) && SameText(e.Tag, tag))
                return i;
        }
    }
}

const int *TRecordRegistry::Find(const QString &tag, const QString &id) const
{
    if (Slots.empty())
        return nullptr;
    const TSlot &s = Slots[SlotOf(HashOf(tag, id), tag, id)];
    return s.Item < 0 ? nullptr : &s.Code;
}

void TRecordRegistry::Set(const QString &tag, const QString &id, int code)
{
    // Checked before the lookup, so the first Set makes 1024 slots and the 513th item doubles
    // them.
    if ((Items.size() + 1) * 2 > Slots.size())
        Grow();
    const uint64_t hash = HashOf(tag, id);
    TSlot &s = Slots[SlotOf(hash, tag, id)];
    if (s.Item >= 0) {
        s.Code = code;
        Items[size_t(s.Item)].Code = code;
        return;
    }
    s = TSlot{hash, int32_t(Items.size()), code};
    Items.push_back({tag, id, code});
}

void TRecordRegistry::Grow()
{
    std::vector<TSlot> old(std::max<size_t>(Slots.size() * 2, 1024));
    old.swap(Slots);
    const size_t mask = Slots.size() - 1;
    for (const TSlot &s : old) {
        if (s.Item < 0)
            continue;
        // Stored hashes are reused and keys are not compared, since the entries are already
        // distinct.
        size_t i = size_t(s.Hash) & mask;
        while (Slots[i].Item >= 0)
            i = (i + 1) & mask;
        Slots[i] = s;
    }
}
