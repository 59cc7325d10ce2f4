#pragma once
#include <cstdlib>
#include <string>

// What the benchmarks run the game on.
namespace bench {

// The content folder: $MARBLES_CONTENT when set, else the tree's own.
inline std::string ContentDir() {
    if (const char* env = std::getenv("MARBLES_CONTENT")) return env;
    return MARBLES_BENCH_CONTENT_DIR;
}

// One frame of game time, as the platform loop steps it.
inline constexpr double kStep = 1.0 / 60.0;

}  // namespace bench
