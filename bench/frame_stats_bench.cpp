// What frame statistics cost per frame: recording a frame's times (with and without labelled
// work in it) against reading the clock twice, the least any timing of a frame costs.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/world.h"
#include "engine/time/frame_stats.h"

namespace {

void BM_TwoClockReads(benchmark::State& state) {
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        auto b = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(b - a);
    }
}

// One frame as a loop records it: three clock reads and Record, frame times spread as a
// game's are (most quick, one in a hundred slow enough to enter the slowest ten for a while).
void BM_RecordFrame(benchmark::State& state) {
    engine::World world;
    auto& stats = world.Get<engine::FrameStats>();
    int64_t n = 0;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        auto b = std::chrono::steady_clock::now();
        auto c = std::chrono::steady_clock::now();
        double jitter = std::chrono::duration<double, std::milli>(c - a).count() + (b - a).count() * 0.0;
        double own = 0.4 + double(n % 17) * 0.05 + (n % 100 == 0 ? 3.0 + double(n % 7000) * 0.001 : 0.0);
        stats.Record(own + jitter, 1.2 + double(n % 23) * 0.1, true);
        ++n;
    }
    benchmark::DoNotOptimize(stats.frames());
}

// A frame in which three pieces of work opened a span each (layout, a store write, a load).
void BM_RecordFrameWithSpans(benchmark::State& state) {
    engine::World world;
    auto& stats = world.Get<engine::FrameStats>();
    int64_t n = 0;
    for (auto _ : state) {
        { engine::FrameStats::Span s(world, "layout"); }
        { engine::FrameStats::Span s(world, "store write"); }
        { engine::FrameStats::Span s(world, "model open"); }
        auto a = std::chrono::steady_clock::now();
        auto b = std::chrono::steady_clock::now();
        auto c = std::chrono::steady_clock::now();
        double own = std::chrono::duration<double, std::milli>(c - a).count() + (b - a).count() * 0.0 +
                     0.4 + double(n % 17) * 0.05;
        stats.Record(own, 1.0, true);
        ++n;
    }
}

}  // namespace

BENCHMARK(BM_TwoClockReads);
BENCHMARK(BM_RecordFrame);
BENCHMARK(BM_RecordFrameWithSpans);
