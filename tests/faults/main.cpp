// The fault tests' entry point. Besides Google Test's own options:
//   --rounds N   rounds of the crash loop (50 unless given)
//   --seed S     the crash loop's seed (fixed unless given)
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
        if ((std::strcmp(argv[i], "--rounds") == 0 || std::strcmp(argv[i], "--seed") == 0) && i + 1 < argc) {
            (std::strcmp(argv[i], "--rounds") == 0 ? tamzo::test::crashLoopRounds : tamzo::test::crashLoopSeed) =
                std::stoul(argv[i + 1]);
            ++i;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
