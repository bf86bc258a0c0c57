// The fault tests' entry point. Besides Google Test's own options:
//   --rounds N   rounds of the crash loop (50 unless given)
//   --seed S     the crash loop's seed (fixed unless given)
//   --operations N  each writer's operations in the concurrency run (150)
// and, run by the crash loop itself, "--writer …" makes this program one of
// its writer processes.

#include "faults/crashloop.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--writer") == 0) return tamzo::test::crashLoopWriter(argc - 2, argv + 2);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        unsigned long* setting = nullptr;
        if (std::strcmp(argv[i], "--rounds") == 0) setting = &tamzo::test::crashLoopRounds;
        if (std::strcmp(argv[i], "--seed") == 0) setting = &tamzo::test::crashLoopSeed;
        if (std::strcmp(argv[i], "--operations") == 0) setting = &tamzo::test::concurrentOperations;
        if (setting && i + 1 < argc) {
            *setting = std::stoul(argv[i + 1]);
            ++i;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
