// Cost of one world frame carrying many live tweens and routines, against an empty world
// in the same run.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/camera.h"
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

// The per-frame camera lookups of the loops (every camera, to size them; the main one) in a
// scene of `objects` objects with one camera: in a scene that stays as it is, and in one where
// a component comes and goes before each lookup, which makes the lookup walk every object as
// it did before the lists per type were kept. The change alone is the third figure, so the
// walk costs (AfterAChange - ChangeAlone).
class Marker : public engine::Component {};

void BuildScene(engine::World& world, int objects) {
    engine::GameObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    for (int i = 1; i < objects; ++i) world.CreateObject("object").AddComponent<Marker>();
}

void LookUpCameras(engine::World& world) {
    for (engine::Camera* c : world.FindObjectsOfType<engine::Camera>(true)) benchmark::DoNotOptimize(c);
    benchmark::DoNotOptimize(engine::Camera::main());
}

void ComeAndGo(engine::GameObject& holder) {
    auto& m = holder.AddComponent<Marker>();
    holder.world().Destroy(m);
    holder.world().Tick(0);  // the destroy lands at the end of the frame
}

void BM_CameraLookupsInASteadyScene(benchmark::State& state) {
    engine::World world;
    BuildScene(world, int(state.range(0)));
    for (auto _ : state) LookUpCameras(world);
    state.counters["objects"] = double(state.range(0));
}
BENCHMARK(BM_CameraLookupsInASteadyScene)->Arg(2000)->Arg(12000)->Unit(benchmark::kMicrosecond);

void BM_CameraLookupsAfterAChange(benchmark::State& state) {
    engine::World world;
    BuildScene(world, int(state.range(0)));
    engine::GameObject& holder = world.CreateObject("holder");
    for (auto _ : state) {
        ComeAndGo(holder);
        LookUpCameras(world);
    }
    state.counters["objects"] = double(state.range(0));
}
BENCHMARK(BM_CameraLookupsAfterAChange)->Arg(2000)->Arg(12000)->Unit(benchmark::kMicrosecond);

void BM_ChangeAlone(benchmark::State& state) {
    engine::World world;
    BuildScene(world, int(state.range(0)));
    engine::GameObject& holder = world.CreateObject("holder");
    for (auto _ : state) ComeAndGo(holder);
    state.counters["objects"] = double(state.range(0));
}
BENCHMARK(BM_ChangeAlone)->Arg(2000)->Arg(12000)->Unit(benchmark::kMicrosecond);

}  // namespace
