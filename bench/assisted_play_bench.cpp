// Scripted play of the three largest shipped models by taps only, assists on and off, on the
// game as a player gets it: the app's own world set-up with its screens and HUD, a 540x960
// screen, and every touch fed as the device's finger events (the path a script's taps take).
//
// The player taps only a marble of the selected colour that can be seen: on the screen, the
// first thing along the ray from its screen point, and not under a button. When nothing of
// the colour can be seen, with the assists on the player presses the HUD's find-the-rest
// button; with them off the player turns the model by dragging across empty screen until
// something shows, and after kDragsBeforeGivingUp fruitless drags taps empty space (the game
// then throws a marble at the next one of the colour). Reports taps, hint presses, drags,
// blind taps and the game time to finish; a run that stops making progress, or runs past
// kMaxGameSeconds, says so in its label instead of hanging. One iteration per case: the
// figures are counts and game seconds, not timings.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/bench_content.h"
#include "app/app_options.h"
#include "app/script/device.h"
#include "app/script/game_script_host.h"
#include "app/script/script_failure.h"
#include "app/script/script_parser.h"
#include "app/script/script_runner.h"
#include "app/script/ui_press.h"
#include "app/world_setup.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/platform/headless_platform.h"
#include "engine/resources/resource_store.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "engine/ui/tap_reach.h"
#include "game/app/tap_targets.h"
#include "game/data/persisted_keys.h"
#include "game/data/progress_record.h"
#include "game/gameplay/find_rest_hint.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_start.h"

namespace {

using bench::ContentDir;
using app::script::Device;

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
// A brisk player: a tap, then a moment to aim at the next one.
constexpr double kBetweenTaps = 0.2;
constexpr int kDragsBeforeGivingUp = 40;
// Presses of the hint in a row that bring nothing into view before the run counts as stuck.
constexpr int kFruitlessHints = 8;
constexpr double kMaxGameSeconds = 6 * 3600;
// Waiting for the game (a part dropping in, marbles in the air) longer than this is stuck.
constexpr double kMaxWaitSeconds = 60;
constexpr const char* kHintButton = "Canvas/UIGamePlay/GroupUIPlay/BtnFindRest";

struct ShippedModel {
    game::TypeCatergory catergory;
    game::TypeModel model;
    int marbles = 0;
    std::string name;  // CATEGORY/MODEL
};

// The shipped models, largest first.
std::vector<ShippedModel> ModelsBySize() {
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(ContentDir());
    std::vector<ShippedModel> out;
    auto source = game::LoadGameSceneSource(resources, nullptr);
    if (!source) return out;
    for (const auto& [cat, config] : source->catalogue.configs) {
        for (const auto& [model, pictures] : config.AssetModels) {
            auto t = source->loadTemplate(cat, model);
            if (!t) continue;
            out.push_back({cat, model, t->MarbleCount(),
                           std::string(game::ToString(cat)) + "/" + std::string(game::ToString(model))});
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.marbles > b.marbles; });
    return out;
}

struct Tally {
    int taps = 0, hints = 0, drags = 0, blindTaps = 0;
    std::string stuck;  // why the run stopped before the model was done
};

// The game as the app sets it up, headless, on a phone-sized screen with a fresh save folder.
class Game {
public:
    explicit Game(const std::string& saveDir) : platform_(kScreenWidth, kScreenHeight) {
        app::AppOptions options;
        options.headless = true;
        options.seed = 19;
        options.saveDir = saveDir;
        options.contentDir = ContentDir();
        if (app::SetUpWorld(world, options, platform_) != 0) return;
        world.LoadScene(game::StartSceneIndex(world));
        host_ = std::make_unique<app::script::GameScriptHost>(world, platform_, false);
        host_->Frame();
        ok_ = true;
    }
    bool ok() const { return ok_; }
    app::script::GameScriptHost& host() { return *host_; }

    // Opens the model from its tile as a player does (locked ones are unlocked first, free).
    bool Open(const ShippedModel& m, std::string& why) {
        auto& records = world.Get<game::ProgressRecord>();
        const game::DataModel* record = records.Find(m.catergory, m.model);
        if (record && record->IsLock) {
            auto& store = world.Get<engine::SaveStore>();
            records.Unlock(m.catergory, m.model, [&](const auto& write) {
                write(store);
                return true;
            });
        }
        auto parsed = app::script::ParseScript("open " + m.name + "\nwait 1\n");
        app::script::ScriptRunner runner(*host_, nullptr);
        auto outcome = runner.Run(parsed.script);
        why = outcome.message;
        return outcome.exitCode == app::script::kExitOk;
    }

    engine::World world;

private:
    engine::HeadlessPlatform platform_;
    std::unique_ptr<app::script::GameScriptHost> host_;
    bool ok_ = false;
};

class Player {
public:
    Player(Game& game, const ShippedModel& model, bool assists)
        : game_(game), w_(game.world), device_(game.host()), model_(model), assists_(assists) {}

    bool Done() const {
        const game::DataModel* r = w_.Get<game::ProgressRecord>().Find(model_.catergory, model_.model);
        return r && r->IsDone;
    }

    void Run() {
        int fruitlessDrags = 0, fruitlessHints = 0;
        double waited = 0;
        while (!Done()) {
            if (w_.clock().time() > kMaxGameSeconds) return Stop("past the time limit");
            if (!Playable()) {
                // A part dropping in, the last marbles in the air, the win coming.
                if ((waited += kBetweenTaps) > kMaxWaitSeconds) return Stop("the game stopped taking taps");
                device_.RunFrames(Device::FramesFor(kBetweenTaps));
                continue;
            }
            waited = 0;
            if (auto at = VisibleTarget()) {
                device_.Tap(*at, 0);
                device_.RunFrames(Device::FramesFor(kBetweenTaps));
                ++tally.taps;
                fruitlessDrags = fruitlessHints = 0;
                continue;
            }
            if (assists_) {
                if (++fruitlessHints > kFruitlessHints) return Stop("the hint shows nothing: " + WhyHintedUnreachable());
                if (!PressHint()) return;
            } else if (fruitlessDrags < kDragsBeforeGivingUp) {
                if (!Drag(fruitlessDrags++)) return;
            } else {
                if (!BlindTap()) return;
                fruitlessDrags = 0;
            }
        }
    }

    Tally tally;

private:
    void Stop(const std::string& why) { tally.stuck = why; }

    game::GamePlayController* Session() {
        const game::GameSceneObjects* scene = game::FindGameScene(w_);
        return scene ? scene->session.Get() : nullptr;
    }
    bool Playable() {
        game::GamePlayController* s = Session();
        return s && s->isActiveAndEnabled() && s->isIsPlay && !s->isPause && !game::TapTargets(w_).empty();
    }
    engine::Camera* ViewCamera() {
        const game::GameSceneObjects* scene = game::FindGameScene(w_);
        return scene ? scene->camera.Get() : nullptr;
    }
    bool OnScreen(glm::vec3 s, const engine::Camera& cam) const {
        return s.z > cam.nearClipPlane && s.x >= 0 && s.y >= 0 && s.x < float(cam.pixelWidth()) &&
               s.y < float(cam.pixelHeight());
    }

    // The first marble of the colour the player can see and reach, in input pixels.
    std::optional<glm::vec2> VisibleTarget() {
        engine::Camera* cam = ViewCamera();
        if (!cam) return std::nullopt;
        const auto& physics = w_.Get<engine::Physics>();
        const int mask = game::TouchLayerMask(w_);
        for (const game::TapTarget& t : game::TapTargets(w_)) {
            const glm::vec3 s = cam->WorldToScreenPoint(t.worldPosition);
            if (!OnScreen(s, *cam)) continue;
            const glm::vec2 at(s);
            auto hit = physics.Raycast(cam->ScreenPointToRay(at), game::GamePlayController::kRayLength, mask);
            if (!hit || hit->object != t.part || game::MarbleIdFromHit(w_, *hit) != t.marbleId) continue;
            if (game::PointReachesModel(w_, at)) return at;
        }
        return std::nullopt;
    }

    // Where the pulsing marble is, and what keeps a finger from it.
    std::string WhyHintedUnreachable() {
        const game::GameSceneObjects* scene = game::FindGameScene(w_);
        const game::FindRestHint* hint = scene ? scene->findRest.Get() : nullptr;
        engine::Camera* cam = ViewCamera();
        const int id = hint ? hint->pulsingMarble() : -1;
        if (id < 0 || !cam) return "no marble pulses";
        for (const game::TapTarget& t : game::TapTargets(w_)) {
            if (t.marbleId != id) continue;
            const glm::vec3 s = cam->WorldToScreenPoint(t.worldPosition);
            const std::string at = "marble " + std::to_string(id) + " at (" + std::to_string(int(s.x)) + ", " +
                                   std::to_string(int(s.y)) + ") px";
            if (!OnScreen(s, *cam)) return at + ", off the screen";
            auto hit = w_.Get<engine::Physics>().Raycast(cam->ScreenPointToRay(glm::vec2(s)),
                                                        game::GamePlayController::kRayLength, game::TouchLayerMask(w_));
            if (!hit || hit->object != t.part || game::MarbleIdFromHit(w_, *hit) != t.marbleId) return at + ", behind another";
            const engine::GameObject* taker = engine::ClickTakerAt(w_, glm::vec2(s));
            return at + ", under " + (taker ? taker->Path() : std::string("nothing that takes taps"));
        }
        return "marble " + std::to_string(id) + " is no target";
    }

    // A point of empty screen (nothing of the model under it, no button) to start a drag or a
    // blind tap from: the first of a few spots down the screen's left and right edges.
    std::optional<glm::vec2> EmptySpot() {
        engine::Camera* cam = ViewCamera();
        if (!cam) return std::nullopt;
        const auto& physics = w_.Get<engine::Physics>();
        for (float y : {300.0f, 1500.0f, 500.0f, 1300.0f, 900.0f}) {
            for (float x : {120.0f, 960.0f}) {
                const glm::vec2 at = device_.ToPixels({x, y});
                if (!game::PointReachesModel(w_, at)) continue;
                if (physics.Raycast(cam->ScreenPointToRay(at), game::GamePlayController::kRayLength, game::TouchLayerMask(w_)))
                    continue;
                return at;
            }
        }
        return std::nullopt;
    }

    bool PressHint() {
        engine::GameObject* button = w_.FindByPath(kHintButton);
        if (!button) {
            Stop(std::string("no ") + kHintButton);
            return false;
        }
        try {
            app::script::PressButton(device_, *button, "the hint");
        } catch (const app::script::ScriptFailure& f) {
            Stop(f.message);
            return false;
        }
        ++tally.hints;
        const game::GameSceneObjects* scene = game::FindGameScene(w_);
        game::FindRestHint* hint = scene ? scene->findRest.Get() : nullptr;
        // The turn is at most 0.6 s; the player looks again once it has stopped.
        for (int i = 0; i < 60 && hint && hint->turning(); ++i) device_.RunFrames(1);
        device_.RunFrames(Device::FramesFor(kBetweenTaps));
        return true;
    }

    // Turns the model: mostly sideways, every third drag up or down, over a third of a second.
    bool Drag(int n) {
        auto from = EmptySpot();
        if (!from) {
            Stop("no empty screen to drag from");
            return false;
        }
        const float side = from->x < float(kScreenWidth) / 2 ? 1.0f : -1.0f;
        const glm::vec2 by = n % 3 == 2 ? glm::vec2(0.0f, (n / 3) % 2 ? 130.0f : -130.0f) : glm::vec2(side * 130.0f, 0.0f);
        device_.Drag(*from, *from + by, Device::FramesFor(0.33));
        ++tally.drags;
        device_.RunFrames(Device::FramesFor(kBetweenTaps));
        return true;
    }

    bool BlindTap() {
        auto at = EmptySpot();
        if (!at) {
            Stop("no empty screen to tap");
            return false;
        }
        device_.Tap(*at, 0);
        ++tally.blindTaps;
        device_.RunFrames(Device::FramesFor(kBetweenTaps));
        return true;
    }

    Game& game_;
    engine::World& w_;
    Device device_;
    const ShippedModel& model_;
    bool assists_;
};

void BM_PlayByTaps(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    static const std::vector<ShippedModel> models = ModelsBySize();
    const size_t rank = size_t(state.range(0));
    const bool assists = state.range(1) != 0;
    if (rank >= models.size()) {
        state.SkipWithError("no content");
        return;
    }
    const ShippedModel& model = models[rank];
    for (auto _ : state) {
        const std::filesystem::path saveDir = std::filesystem::temp_directory_path() /
                                              ("marbles_assisted_play_" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
        Tally tally;
        bool done = false;
        double gameSeconds = 0;
        std::string why;
        {
            Game game(saveDir.string());
            if (!game.ok()) {
                state.SkipWithError("the game did not start");
                break;
            }
            auto& store = game.world.Get<engine::SaveStore>();
            store.Save<bool>(game::SaveKeys::ForgivingTaps, assists);
            store.Save<bool>(game::SaveKeys::FindRestHint, assists);
            if (!game.Open(model, why)) {
                state.SkipWithError(("cannot open " + model.name + ": " + why).c_str());
                break;
            }
            const double start = game.world.clock().time();
            Player player(game, model, assists);
            player.Run();
            tally = player.tally;
            done = player.Done();
            gameSeconds = game.world.clock().time() - start;
            game.world.SendApplicationQuit();
        }
        std::filesystem::remove_all(saveDir);
        state.SetLabel(model.name + (assists ? " assists on" : " assists off") +
                       (tally.stuck.empty() ? "" : " NOT FINISHED: " + tally.stuck));
        state.counters["marbles"] = model.marbles;
        state.counters["done"] = done;
        state.counters["taps"] = tally.taps;
        state.counters["hints"] = tally.hints;
        state.counters["drags"] = tally.drags;
        state.counters["blind_taps"] = tally.blindTaps;
        state.counters["game_s"] = gameSeconds;
    }
}
// What the hint's check that a finger reaches a place costs: one hit test of the play screen
// (the HUD over the largest model), against one ray cast through the same point. The search
// makes the hit test only for turns whose ray already shows the marble, and stops at the
// first that passes.
void BM_PlayScreenHitTest(benchmark::State& state) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    static const std::vector<ShippedModel> models = ModelsBySize();
    if (models.empty()) {
        state.SkipWithError("no content");
        return;
    }
    const std::filesystem::path saveDir =
        std::filesystem::temp_directory_path() / ("marbles_hit_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(saveDir);
    {
        Game game(saveDir.string());
        std::string why;
        if (!game.ok() || !game.Open(models.front(), why)) {
            state.SkipWithError("cannot open the largest model");
            return;
        }
        const game::GameSceneObjects* scene = game::FindGameScene(game.world);
        engine::Camera* cam = scene ? scene->camera.Get() : nullptr;
        if (!cam) {
            state.SkipWithError("no camera");
            return;
        }
        const bool hitTest = state.range(0) != 0;
        const glm::vec2 at(float(cam->pixelWidth()) * 0.5f, float(cam->pixelHeight()) * 0.55f);
        const auto& physics = game.world.Get<engine::Physics>();
        const int mask = game::TouchLayerMask(game.world);
        for (auto _ : state) {
            if (hitTest) {
                benchmark::DoNotOptimize(engine::ClickTakerAt(game.world, at));
            } else {
                benchmark::DoNotOptimize(physics.Raycast(cam->ScreenPointToRay(at), game::GamePlayController::kRayLength, mask));
            }
        }
        state.SetLabel(hitTest ? "hit test of the play screen" : "ray cast (baseline)");
        game.world.SendApplicationQuit();
    }
    std::filesystem::remove_all(saveDir);
}
BENCHMARK(BM_PlayScreenHitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_PlayByTaps)->ArgsProduct({{0, 1, 2}, {1, 0}})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
