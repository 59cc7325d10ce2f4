// Framing a part when it becomes the one being coloured: the HUD's free area measured from its
// layout, then the rig placed for the part's marbles at their rest place. Baseline in the same
// run: one frame of the play screen with the model open and nothing happening. The model is the
// largest shipped one; each part of it is framed in turn.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_content.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/win_display.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_start.h"
#include "game/view/camera_follow.h"
#include "game/view/part_framing.h"

namespace {

using namespace game;

using bench::ContentDir;
using bench::kStep;

// The game as a player has it, with the largest shipped model open and its first part down.
struct OpenGame {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("marbles-framing-bench-" + std::to_string(::getpid()));
    engine::World world;
    const GameSceneObjects* scene = nullptr;

    OpenGame() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        std::ostringstream err;
        if (SetUpGameWorld(world, {ContentDir(), dir.string(), ""}, err) != 0) return;
        world.LoadScene(kGameSceneIndex);
        Run(0.2);
        scene = FindGameScene(world);
        const Catalogue& catalogue = FindGameSceneSource(world)->catalogue;
        std::optional<ModelRef> largest;
        int most = 0;
        for (const std::string& name : ModelRefNames(catalogue)) {
            std::optional<ModelRef> ref = ParseModelRef(catalogue, name);
            if (!ref || !OpenModelDirect(world, *ref)) continue;
            const int marbles = int(PartRestMarbles(*scene->session->model.Get(), -1).centres.size());
            if (marbles > most) most = marbles, largest = ref;
            CloseModelDirect(world);
            Run(0.1);
        }
        if (largest) OpenModelDirect(world, *largest);
        Run(1.5);
    }
    ~OpenGame() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / kStep + 0.5); ++i) world.Tick(kStep);
    }
    ModelController* model() const { return scene && scene->session ? scene->session->model.Get() : nullptr; }
};

OpenGame& Game() {
    static OpenGame game;
    return game;
}

void BM_BaselineIdlePlayFrame(benchmark::State& state) {
    OpenGame& g = Game();
    if (!g.model()) return state.SkipWithError("no shipped model opened");
    for (auto _ : state) g.world.Tick(kStep);
    state.SetLabel(std::to_string(PartRestMarbles(*g.model(), -1).centres.size()) + " marbles");
}
BENCHMARK(BM_BaselineIdlePlayFrame)->Unit(benchmark::kMicrosecond);

void BM_MeasureFreeAreaAndFrameEachPart(benchmark::State& state) {
    OpenGame& g = Game();
    ModelController* mc = g.model();
    if (!mc) return state.SkipWithError("no shipped model opened");
    CameraFollow& rig = *g.scene->cameraRig.Get();
    WinDisplay& hud = *g.scene->session->UIGamePlay.Get();
    int part = 0;
    for (auto _ : state) {
        if (std::optional<FreeArea> area = hud.FreeAreaNow()) rig.freeArea = std::move(*area);
        benchmark::DoNotOptimize(FramePart(rig, *mc, part, 0.0f));
        part = (part + 1) % mc->PartCount();
    }
    state.SetLabel(std::to_string(mc->PartCount()) + " parts");
}
BENCHMARK(BM_MeasureFreeAreaAndFrameEachPart)->Unit(benchmark::kMicrosecond);

}  // namespace
