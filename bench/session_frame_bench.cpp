// Logic cost of one frame of a play session in the real game scene (input, event system,
// auto-fill or touch colouring, falling marbles, tweens, bucket bar and the rest of the UI
// refresh, the throttled record writes to an in-memory store), on the largest shipped model and
// on a 20,000-marble synthetic one. Baselines in the same run: an empty world's frame, and the
// game scene's frame with no model open.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/bench_content.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/camera.h"
#include "game/data/progress_record.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/scenes/game_scene.h"

namespace {

using namespace game;

using bench::ContentDir;
using bench::kStep;

// 20,000 marbles in 10 parts, 12 colours, a hollow box of marbles per part.
ModelTemplate Synthetic(int marbles) {
    ModelTemplate t;
    t.type = "Hulk";
    const int parts = 10;
    for (int p = 0; p < parts; ++p) {
        TemplatePart part;
        part.name = "Part" + std::to_string(p);
        part.typePart = p;
        part.resetVector3 = {0.0f, 0.04f * float(p), 0.0f};
        // Integer division sets the share: 20,000 marbles give 2,000 per part and 1,000 give 100,
        // while a total that is not a multiple of 10 loses its remainder.
        const int n = marbles / parts;
        for (int i = 0; i < n; ++i) {
            // The index unrolls into a grid: 40 columns along x, 10 rows along z, then a new layer
            // in y every 400 marbles. For i = 445 in part 0 that is column 5, row 1, layer 1, so x
            // = -1.5, z = -0.4, y = 0.1.
            float x = 0.1f * float(i % 40) - 2.0f;
            float z = 0.1f * float((i / 40) % 10) - 0.5f;
            float y = 0.4f * float(p) + 0.1f * float(i / 400);
            // The last value runs from 1 to 12. Since 7 and 12 share no factor, twelve marbles in
            // a row take twelve different values: part 0 starts 1, 8, 3.
            part.marbles.push_back({{x, y, z}, 1 + (i * 7 + p) % 12});
        }
        t.parts.push_back(std::move(part));
    }
    return t;
}

// A world with its scene built and the model to open in it. The benchmark bodies test `ok` before
// calling Open, because a failed load still returns a Fixture, with a world but no model.
struct Fixture {
    std::unique_ptr<engine::World> world;
    ModelRef ref;
    int marbles = 0;
    bool ok = false;
};

// The game scene without the catalogue screens, from the shipped content; the largest model.
Fixture Shipped() {
    Fixture f;
    f.world = std::make_unique<engine::World>();
    auto& resources = f.world->Get<engine::ResourceStore>();
    resources.SetRoot(ContentDir());
    std::string why;
    auto loaded = LoadGameSceneSource(resources, &why);
    if (!loaded) return f;
    loaded->withScreens = false;
    // Each template is loaded just to be counted. The comparison is strict, so the first of two
    // equally large models wins, and a template that does not load is passed over.
    for (const auto& [cat, config] : loaded->catalogue.configs) {
        for (const auto& [model, pictures] : config.AssetModels) {
            auto t = loaded->loadTemplate(cat, model);
            if (t && t->MarbleCount() > f.marbles) {
                f.marbles = t->MarbleCount();
                f.ref = {cat, model};
            }
        }
    }
    // The search above has to come first: it reads the catalogue and the loader out of `loaded`,
    // which is moved from here.
    auto source = std::make_shared<const GameSceneSource>(std::move(*loaded));
    BuildGameScene(*f.world, source);
    f.ok = f.marbles > 0;
    return f;
}

// Builds the source in memory with one category and one model, so this fixture needs no content
// folder and its `ok` is true on return.
Fixture SyntheticScene(int marbles) {
    Fixture f;
    f.world = std::make_unique<engine::World>();
    auto source = std::make_shared<GameSceneSource>();
    DataConfig config;
    config.AssetModels.Add(TypeModel::Hulk, AssetModel{"full", "plain"});
    source->catalogue.assetCatergory.Catergorys.Add(TypeCatergory::Marvel_Comic, "icon");
    source->catalogue.configs.Set(TypeCatergory::Marvel_Comic, std::move(config));
    // Synthetic hands out the numbers 1 to 12; thirteen entries, M00 to M12, put each of them
    // within the list.
    for (int i = 0; i < 13; ++i) {
        NamedMaterial m;
        m.name = "M" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        m.material.color = glm::vec4(float(i) / 13.0f, 0.5f, 0.5f, 1.0f);
        source->dataAsset.listMaterials.push_back(m);
    }
    auto t = std::make_shared<ModelTemplate>(Synthetic(marbles));
    // The shared pointer captured by value keeps the template alive as long as this function
    // object, and each load gets a copy of its own.
    source->loadTemplate = [t](TypeCatergory, TypeModel) -> std::optional<ModelTemplate> { return *t; };
    BuildGameScene(*f.world, source);
    f.ref = {TypeCatergory::Marvel_Comic, TypeModel::Hulk};
    f.marbles = t->MarbleCount();
    f.ok = true;
    return f;
}

// Needs a world that BuildGameScene has already filled, since both the scene and its session are
// dereferenced directly.
GamePlayController& Session(engine::World& w) { return *FindGameScene(w)->session.Get(); }

// A model that has no record yet counts as not done.
bool Done(Fixture& f) {
    const DataModel* r = f.world->Get<ProgressRecord>().record().FindModel(f.ref.catergory, f.ref.model);
    return r && r->IsDone;
}

// Runs before the timed loops, so the cost of opening the model and of the first frames after it
// stays out of the figures. The auto-fill click comes 60 frames after opening, and 120 more frames
// let the colouring get going.
void Open(Fixture& f, bool autoFill) {
    OpenModelDirect(*f.world, f.ref);
    for (int i = 0; i < 60; ++i) f.world->Tick(kStep);
    if (autoFill) Session(*f.world).OnClickButtonAutofill();
    for (int i = 0; i < 120; ++i) f.world->Tick(kStep);
}

// Restarts the same model in the same world, with a 60-frame pause before auto-fill is set again
// through the session's own flags. With `autoFill` false those flags are left as they are.
void Replay(Fixture& f, bool autoFill) {
    GamePlayController& s = Session(*f.world);
    s.RessetModel();
    for (int i = 0; i < 60; ++i) f.world->Tick(kStep);
    if (autoFill) {
        s.SetIsTest(true);
        s.isAutoFill = true;
    }
}

void BM_EmptyWorldFrame(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) world.Tick(kStep);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneWithoutModelFrame(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    // The source offers a 1,000-marble model, but Open is not called, so these frames run with the
    // scene built and no model in play.
    Fixture f = SyntheticScene(1000);
    for (auto _ : state) f.world->Tick(kStep);
}
BENCHMARK(BM_SceneWithoutModelFrame)->Unit(benchmark::kMicrosecond);

// Auto-fill colouring (one marble claimed every third frame, 30 falling marbles in the air).
void AutoFillFrames(benchmark::State& state, Fixture f) {
    if (!f.ok) {
        state.SkipWithError("no content");
        return;
    }
    Open(f, true);
    int64_t claimed = 0;
    for (auto _ : state) {
        f.world->Tick(kStep);
        // Once the model is finished there is nothing left to colour, and later frames would
        // measure an idle scene. The restart runs with the timer paused.
        if (Done(f)) {
            state.PauseTiming();
            Replay(f, true);
            state.ResumeTiming();
        }
    }
    // The claimed count is read from the record as it stands after the last iteration; it is not a
    // tally kept across replays.
    for (const auto& [t, p] : f.world->Get<ProgressRecord>().record().FindModel(f.ref.catergory, f.ref.model)->DataPartTheModel)
        claimed += int64_t(p->listIdMarblesFillColor.size());
    state.counters["marbles"] = f.marbles;
    state.counters["claimed"] = double(claimed);
}

// A finger held on the model and circling over it: a ray cast into the model every frame,
// colouring what it crosses and turning the model.
void TouchFrames(benchmark::State& state, Fixture f) {
    if (!f.ok) {
        state.SkipWithError("no content");
        return;
    }
    Open(f, false);
    auto& input = f.world->Get<engine::Input>();
    const glm::vec2 centre{540, 960};
    // The press gets a frame of its own before the first move. Down, Move and Up all carry pointer
    // 0, which makes them one continuous gesture.
    input.Feed(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, centre});
    f.world->Tick(kStep);
    int64_t frame = 0;
    for (auto _ : state) {
        // 0.05 radians per frame closes the circle in about 126 frames. The first move goes to
        // (660, 960), and the angle carries on across a replay, with the finger still down.
        float a = float(frame++) * 0.05f;
        input.Feed(engine::PointerEvent{engine::PointerEvent::Type::Move, 0, centre + 120.0f * glm::vec2(std::cos(a), std::sin(a))});
        f.world->Tick(kStep);
        if (Done(f)) {
            state.PauseTiming();
            Replay(f, false);
            state.ResumeTiming();
        }
    }
    input.Feed(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, centre});
    f.world->Tick(kStep);
    state.counters["marbles"] = f.marbles;
}

void BM_AutoFillFrame_Largest(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    // The library may call this function more than once while it settles the iteration count; each
    // call builds a new fixture, outside the timed loop.
    AutoFillFrames(state, Shipped());
}
BENCHMARK(BM_AutoFillFrame_Largest)->Unit(benchmark::kMicrosecond);

void BM_AutoFillFrame_Synthetic20k(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    AutoFillFrames(state, SyntheticScene(20000));
}
BENCHMARK(BM_AutoFillFrame_Synthetic20k)->Unit(benchmark::kMicrosecond);

void BM_TouchFrame_Largest(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    TouchFrames(state, Shipped());
}
BENCHMARK(BM_TouchFrame_Largest)->Unit(benchmark::kMicrosecond);

void BM_TouchFrame_Synthetic20k(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    TouchFrames(state, SyntheticScene(20000));
}
BENCHMARK(BM_TouchFrame_Synthetic20k)->Unit(benchmark::kMicrosecond);

}  // namespace
