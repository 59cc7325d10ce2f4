// Cost of one world frame carrying many live tweens and routines, against an empty world
// in the same run.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"
#include "engine/tween/tweens.h"

namespace {

using engine::Routine;

constexpr double kFrame = 1.0 / 60.0;

// Each sequencer keeps a few routines alive: some step every frame, some wait seconds.
class Sequencer : public engine::Component {
public:
    int steps = 0;
    Routine EveryFrame() {
        while (true) {
            co_await engine::NextFrame{};
            ++steps;
        }
    }
    Routine Timed(double seconds) {
        while (true) {
            co_await engine::WaitSeconds{seconds};
            ++steps;
        }
    }
};

// Moves back and forth for ever, as idle animations do.
void PingPong(engine::Transform& t, float x, float seconds) {
    engine::DoLocalMove(t, {x, 0, 0}, seconds).SetEase(engine::Ease::InOutQuad).OnComplete([&t, x, seconds] {
        PingPong(t, -x, seconds);
    });
}

void BuildLoad(engine::World& world, int tweens, int routines) {
    for (int i = 0; i < tweens; ++i) {
        engine::GameObject& go = world.CreateObject("tweened");
        PingPong(go.transform(), 1.0f + float(i % 7), 0.5f + float(i % 5) * 0.3f);
    }
    const int perOwner = 10;
    for (int i = 0; i < routines / perOwner; ++i) {
        auto& s = world.CreateObject("sequencer").AddComponent<Sequencer>();
        for (int r = 0; r < perOwner; ++r) {
            if (r % 2 == 0) {
                s.StartRoutine(s.EveryFrame());
            } else {
                s.StartRoutine(s.Timed(0.2 + 0.1 * r));
            }
        }
    }
}

void BM_EmptyWorldFrame(benchmark::State& state) {
    engine::World world;
    world.Get<engine::TweenManager>();
    for (auto _ : state) world.Tick(kFrame);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTweensAndRoutines(benchmark::State& state) {
    engine::World world;
    int tweens = int(state.range(0));
    int routines = int(state.range(1));
    BuildLoad(world, tweens, routines);
    for (int i = 0; i < 120; ++i) world.Tick(kFrame);  // past every first step
    for (auto _ : state) world.Tick(kFrame);
    if (world.Get<engine::TweenManager>().ActiveCount() != size_t(tweens)) state.SkipWithError("tweens ended");
    if (world.routines().Count() != size_t(routines)) state.SkipWithError("routines ended");
    state.counters["tweens"] = tweens;
    state.counters["routines"] = routines;
}
BENCHMARK(BM_FrameWithTweensAndRoutines)->Args({1000, 1000})->Args({0, 1000})->Args({1000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
