#include "game/scenes/game_start.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/subsystem.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "engine/ui/image_store.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "game/ads/ads_install.h"
#include "game/ads/house_ad_surface.h"
#include "game/app/app_shell.h"
#include "game/app/boot_flow.h"
#include "game/app/popup_well_come.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/owed_win_reward.h"
#include "game/model/model_controller.h"
#include "game/my_models/player_catalogue.h"
#include "game/data/progress_record.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loading_scene.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/picture_prefetch.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/services/bootstrapper_3rd.h"
#include "game/services/services.h"
#include "game/ui/save_problem_banner.h"

namespace game {

namespace {

// Present once the game scene is registered.
class GameStartState : public engine::Subsystem {
public:
    explicit GameStartState(engine::World& world) : Subsystem(world) {}
};

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// A house ad's button opens the model it promotes, unless one is being played: that one is
// not left behind for an ad.
void OpenPromotedModel(engine::World& world, const GameSceneSource& source, const std::string& target) {
    const std::optional<ModelRef> ref = ParseModelRef(source.catalogue, target);
    if (!ref) return;
    const GameSceneObjects* scene = FindGameScene(world);
    const GamePlayController* session = scene ? scene->session.Get() : nullptr;
    if (session && session->gameObject().activeSelf()) {
        Services::Of(world).ads().ShowMessage("The " + ModelLabel(ref->model) + " waits for you in the catalogue");
        return;
    }
    OpenModelDirect(world, *ref);
}

}  // namespace

int StartSceneIndex(engine::World& world) { return world.Has<GameStartState>() ? kGameSceneIndex : kLoadingSceneIndex; }

int BootSceneIndex(engine::World& world) {
    world.Get<BootFlow>().welcome = true;
    return kLoadingSceneIndex;
}

int SetUpGameWorld(engine::World& world, const GameStartOptions& options, std::ostream& err) {
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(options.contentDir);
    world.RegisterScene(kLoadingSceneIndex, [](engine::World& w) { BuildLoadingScene(w, nullptr); });
    world.Get<engine::ImageStore>().SetRoot(options.contentDir);
    std::string why;
    auto loaded = LoadGameSceneSource(resources, &why);
    if (!loaded) {
        // Without content there is nothing to play, but the program may still run (the demo).
        if (options.autoplay.empty()) {
            engine::Log().warn("game: {}", why);
            return 0;
        }
        err << "marbles: " << why << "\n";
        return 1;
    }
    AddPlayerModels(*loaded, options.saveDir, world.Get<engine::ImageStore>());
    auto source = std::make_shared<const GameSceneSource>(std::move(*loaded));
    world.RegisterScene(kLoadingSceneIndex, [source](engine::World& w) {
        BuildLoadingScene(w, &source->dataAsset);
        // The loading screen's own pictures are in; the game scene's decode while it is up.
        PrefetchGameScenePictures(w, source->catalogue);
    });

    std::optional<ModelRef> ref;
    if (!options.autoplay.empty()) {
        ref = ParseModelRef(source->catalogue, options.autoplay);
        if (!ref) {
            err << "marbles: unknown model '" << options.autoplay
                << "' (valid: " << Join(ModelRefNames(source->catalogue)) << ")\n";
            return 2;
        }
    }

    const std::filesystem::path file = std::filesystem::path(options.saveDir) / kSaveFileName;
    if (auto& store = world.Get<engine::SaveStore>(); !store.Open(file)) {
        // The game still plays, in memory; the player is told nothing will be kept.
        err << "marbles: cannot use the save file " << file.string() << " ("
            << engine::SaveStore::Describe(store.writeProblem()) << "); progress is kept in memory only\n";
    }
    // A game stopped while the win reward popup was open still pays what it showed.
    OwedWinReward::PayLeftOver(world.Get<engine::SaveStore>());
    // The preference store lives beside the save store; one it cannot use leaves the game
    // running with preferences in memory.
    const std::filesystem::path prefsFile = std::filesystem::path(options.saveDir) / kPrefsFileName;
    if (!world.Get<engine::PrefStore>().Open(prefsFile))
        engine::Log().warn("prefs: {} cannot be used; preferences last until the game closes", prefsFile.string());
    SetUpAppShell(world);
    Bootstrapper3rd::Execute(world);
    InstallAds(world, &source->catalogue);
    if (auto* surface = world.FindObjectOfType<HouseAdSurface>(true)) {
        surface->openModel = [&world, source](const std::string& target) { OpenPromotedModel(world, *source, target); };
    }
    CreateSaveProblemBanner(world);
    world.RegisterScene(kGameSceneIndex, [source](engine::World& w) {
        // What the screens store as they come up (first-run flags, the sound switches) goes to
        // the disk in one commit, not one wait for the disk per key in the frame that builds them.
        engine::SaveStore::Batch batch(w.Get<engine::SaveStore>());
        // Queued already behind a loading screen; started without one, the scene comes up at
        // once and its pictures follow as they are decoded.
        PrefetchGameScenePictures(w, source->catalogue);
        BuildGameScene(w, source);
    });
    world.Get<GameStartState>();
    if (!ref) return 0;

    world.LoadScene(kGameSceneIndex);
    if (!OpenModelDirect(world, *ref, &why)) {
        err << "marbles: cannot open " << options.autoplay << ": " << why << "\n";
        return 1;
    }
    GamePlayController* session = FindGameScene(world)->session.Get();
    ModelController* model = session->model.Get();
    if (model && model->isDone) {
        engine::Log().info("autoplay: {} is already done", options.autoplay);
    } else {
        session->OnClickButtonAutofill();
    }
    return 0;
}

bool CatalogueReady(engine::World& world) {
    const GameSceneObjects* o = FindGameScene(world);
    if (!o || world.activeScene() != kGameSceneIndex) return false;
    const PopupWellCome* welcome = o->welcome.Get();
    if (welcome && welcome->isActiveAndEnabled()) return false;
    const PopupChooseModelController* home = o->selection.Get();
    const CatergoryManager* categories = home ? home->CatergoryManager.Get() : nullptr;
    if (!categories || !categories->isActiveAndEnabled() || categories->buttons().empty()) return false;
    return true;
}

bool AutoplayDone(engine::World& world) {
    const GameSceneObjects* o = FindGameScene(world);
    GamePlayController* session = o ? o->session.Get() : nullptr;
    ModelController* model = session ? session->model.Get() : nullptr;
    if (!model) return false;
    const auto& records = world.Get<ProgressRecord>();
    const DataModel* record = records.openRecord();
    return record && records.openModel() == model->type && record->IsDone && !records.dirty() && session->winShown();
}

int64_t AutoplayFrameBudget(engine::World& world) {
    const GameSceneObjects* o = FindGameScene(world);
    GamePlayController* session = o ? o->session.Get() : nullptr;
    ModelController* model = session ? session->model.Get() : nullptr;
    if (!model) return 0;
    // About three frames per marble and a second per part hand-over; twice that and a minute.
    return int64_t(model->MarbleCount()) * 6 + int64_t(model->PartCount()) * 120 + 3600;
}

}  // namespace game
