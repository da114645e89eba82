#pragma once
// Memory for a process that builds large data sets (a 100,000-person import touches some
// 200 MB): the heap is grown once by `bytes` and asked to be backed by huge pages where the
// system offers them, and freed memory stays with the process. Each first touch of a page
// costs the kernel a fault; with 2 MB pages there are some 500 times fewer of them. Memory
// is reserved, not used: only pages touched count. Call once, early in main().
#include <cstddef>

void ReserveHugePageHeap(size_t bytes = size_t(256) << 20);
