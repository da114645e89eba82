#pragma once
// The entry point of a benchmark without windows: the heap is set up as the program's own
// entry points set it up (platform/HeapReserve.h), so that the figures are the program's.
#include "platform/HeapReserve.h"

#include <benchmark/benchmark.h>

#define ORRIMBER_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        ReserveHugePageHeap();                                                                     \
        benchmark::Initialize(&argc, argv);                                                        \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                    \
            return 1;                                                                              \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
