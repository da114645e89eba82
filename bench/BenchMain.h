#pragma once
// The entry point of a benchmark without windows: the heap is set up as the program's own
// entry points set it up (platform/HeapReserve.h), so that the figures are the program's.
#include "platform/HeapReserve.h"
#include "platform/RuntimeEnvironment.h"

#include <QApplication>
#include <benchmark/benchmark.h>

inline int RunBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#define ORRIMBER_BENCHMARK_MAIN()                                                                  \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        ReserveHugePageHeap();                                                                     \
        return RunBenchmarks(argc, argv);                                                          \
    }

// The same for a benchmark that measures fonts, pages or painting: these need an application
// object, offscreen unless QT_QPA_PLATFORM says otherwise, as in the companion.
#define ORRIMBER_APPLICATION_BENCHMARK_MAIN()                                                      \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        ReserveHugePageHeap();                                                                     \
        PrepareRuntimeEnvironment(true);                                                           \
        QApplication app(argc, argv);                                                              \
        return RunBenchmarks(argc, argv);                                                          \
    }
