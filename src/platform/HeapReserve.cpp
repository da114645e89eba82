#include "platform/HeapReserve.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <vector>

void ReserveHugePageHeap(size_t bytes)
{
    constexpr size_t Block = size_t(16) << 20; // below the largest mmap threshold glibc takes
    constexpr uintptr_t HugePage = uintptr_t(2) << 20;
    // Blocks of this size and smaller come from the heap, and the heap is not given back.
    if (mallopt(M_MMAP_THRESHOLD, int(2 * Block)) == 0 ||
        mallopt(M_TRIM_THRESHOLD, int(std::min<size_t>(bytes, 1u << 30))) == 0)
        return;
    std::vector<void *> blocks;
    for (size_t got = 0; got < bytes; got += Block)
        if (void *p = std::malloc(Block - 64))
            blocks.push_back(p);
    if (!blocks.empty()) {
        // The blocks follow one another at the top of the heap; a stretch that does not is
        // left as it is.
        const auto lo =
            (reinterpret_cast<uintptr_t>(blocks.front()) + HugePage - 1) & ~(HugePage - 1);
        const auto hi = (reinterpret_cast<uintptr_t>(blocks.back()) + Block - 64) & ~(HugePage - 1);
        bool contiguous = true;
        for (size_t i = 1; i < blocks.size(); ++i)
            contiguous = contiguous && blocks[i] > blocks[i - 1];
        if (contiguous && hi > lo)
            madvise(reinterpret_cast<void *>(lo), hi - lo,
                    MADV_HUGEPAGE); // a hint: failure costs nothing
    }
    for (void *p : blocks)
        std::free(p);
}
