#pragma once
// The crash loop's settings (from the command line) and its writer process.

namespace tamzo::test {

inline unsigned long crashLoopRounds = 50;
inline unsigned long crashLoopSeed = 20261214;
// Operations of each writer in the concurrency run (--operations N).
inline unsigned long concurrentOperations = 150;

// One writer: stores, extends and settles checks until it is killed.
// Arguments: engine ("sqlite" or "postgresql"), the SQLite file or the libpq
// connection text, the configuration folder, the seed, the writer's tag (its
// terminal), and optionally how many operations before it ends by itself.
int crashLoopWriter(int argc, char** argv);

}  // namespace tamzo::test
