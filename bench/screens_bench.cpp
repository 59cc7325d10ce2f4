// How long the player waits on the screens: from an empty world to a catalogue that takes
// taps, and from a tap on a tile to the first frame of the model, with the shipped content.
// Each is set against a plain frame of the same world, in the same run.
#include <filesystem>
#include <memory>
#include <sstream>

#include <benchmark/benchmark.h>

#include "bench/bench_folder.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_start.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/ui/popup_ui_game_play.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The run's save folder, emptied for each first launch.
const bench::BenchFolder& SaveFolder() {
    static const bench::BenchFolder folder("marbles-screens-bench");
    return folder;
}

const std::filesystem::path& SaveDir() { return SaveFolder().path(); }
void FreshSaveDir() { SaveFolder().Empty(); }

// The world as `marbles` starts it, up to a catalogue whose buttons are laid out.
std::unique_ptr<engine::World> Boot() {
    auto world = std::make_unique<engine::World>();
    std::ostringstream err;
    game::SetUpGameWorld(*world, {MARBLES_BENCH_CONTENT_DIR, SaveDir().string(), ""}, err);
    world->LoadScene(game::StartSceneIndex(*world));
    world->Tick(kFrame);
    return world;
}

game::PopupChooseModelController* Home(engine::World& world) {
    const game::GameSceneObjects* o = game::FindGameScene(world);
    return o ? o->selection.Get() : nullptr;
}

void BM_PlainFrameAtTheCatalogue(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    FreshSaveDir();
    auto world = Boot();
    for (auto _ : state) world->Tick(kFrame);
}
BENCHMARK(BM_PlainFrameAtTheCatalogue)->Unit(benchmark::kMillisecond);

void BM_BootToInteractiveCatalogue(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    const bool firstLaunch = state.range(0) == 1;
    FreshSaveDir();
    for (auto _ : state) {
        state.PauseTiming();
        if (firstLaunch) FreshSaveDir();
        state.ResumeTiming();
        auto world = Boot();
        game::PopupChooseModelController* home = Home(*world);
        if (!home || !home->setUpDone || home->CatergoryManager->buttons().empty()) {
            state.SkipWithError("the catalogue did not come up");
            break;
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BootToInteractiveCatalogue)->Arg(1)->Arg(0)->ArgNames({"firstLaunch"})->Unit(benchmark::kMillisecond);

struct ModelCase {
    game::TypeCatergory catergory;
    game::TypeModel model;
};
const ModelCase kModels[] = {{game::TypeCatergory::Rainbow_Friends, game::TypeModel::Purple},
                             {game::TypeCatergory::Vehicle, game::TypeModel::Car},
                             {game::TypeCatergory::Marvel_Comic, game::TypeModel::Ironman}};

// A tap on the tile to the end of the next frame: template loaded (first time) or taken from
// the cache, part entries made and written, the model restored and drawn once.
void BM_OpenModelFromTile(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    const ModelCase c = kModels[state.range(0)];
    const bool firstTime = state.range(1) == 1;
    FreshSaveDir();
    std::unique_ptr<engine::World> world;
    for (auto _ : state) {
        state.PauseTiming();
        if (firstTime || !world) {
            world.reset();
            FreshSaveDir();
            world = Boot();
        }
        game::PopupChooseModelController* home = Home(*world);
        game::CatergoryManager* categories = home->CatergoryManager.Get();
        // A player looks before tapping: the screens take taps once they have settled.
        for (int i = 0; i < 15; ++i) world->Tick(kFrame);
        categories->OnClickCatergory(c.catergory);
        for (int i = 0; i < 15; ++i) world->Tick(kFrame);
        game::PrefabItemModel* tile = home->ListModelController->Tile(c.model);
        state.ResumeTiming();

        tile->OnClick();
        world->Tick(kFrame);

        state.PauseTiming();
        game::GamePlayController* session = game::FindGameScene(*world)->session.Get();
        if (!session->gameObject().activeSelf() || !session->isIsPlay) {
            state.SkipWithError("the model did not open");
            break;
        }
        game::FindGameScene(*world)->hud->ReturnToCatalogue();
        world->Tick(kFrame);
        state.ResumeTiming();
    }
    state.SetLabel(std::string(game::ToString(c.model)) + (firstTime ? " first open" : " reopen"));
}
BENCHMARK(BM_OpenModelFromTile)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"model", "firstTime"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
