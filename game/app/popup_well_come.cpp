/*
 * Shows a welcome screen with a timed loading bar, then a play button that closes it. Awake writes
 * the first-run keys, OnEnable and OnDisable swap the backdrop with the screen that follows, and
 * Start runs the Load coroutine. Load starts the game scene in the background only when that scene
 * isn't present yet, and holds its activation until the bar's time is over.
 */
#include "game/app/popup_well_come.h"

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/app/boot_fill.h"
#include "game/ui/button_feedback.h"
#include "game/data/key_save_manager.h"
#include "game/scenes/game_scene.h"
#include "game/services/services.h"

namespace game {

void PopupWellCome::CreateFirstRunKeys(engine::SaveStore& store) {
    // Each key is written only when absent, so a stored rating or tutorial flag keeps its value on
    // later launches.
    if (!store.Exists(KeySaveManager::KeyRating)) store.Save(KeySaveManager::KeyRating, false);
    if (!store.Exists(KeySaveManager::KeyTut)) store.Save(KeySaveManager::KeyTut, false);
}

// Must be asked before Awake runs, since that creates both keys. NewBehaviourScript1::DeleteData
// removes KeyTut, which makes this true again.
bool PopupWellCome::IsFirstLaunch(const engine::SaveStore& store) {
    return !store.Exists(KeySaveManager::KeyRating) || !store.Exists(KeySaveManager::KeyTut);
}

void PopupWellCome::Awake() { CreateFirstRunKeys(world().Get<engine::SaveStore>()); }

void PopupWellCome::OnEnable() {
    SetShown(screenAfter, false);
    SetShown(backdrop, true);
}

void PopupWellCome::OnDisable() {
    SetShown(backdrop, false);
    SetShown(screenAfter, true);
}

void PopupWellCome::SetShown(engine::ObjectId id, bool shown) {
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(shown);
}

void PopupWellCome::Start() { StartRoutine(Load(engine::Handle<PopupWellCome>(this))); }

engine::Routine PopupWellCome::Load(engine::Handle<PopupWellCome> self) {
    PopupWellCome* s = self.Get();
    if (!s) co_return;
    engine::World& world = s->world();
    // The choice rests on ad availability alone; unlike LoadingController::Load, no launch count
    // is checked.
    const double duration = Services::Of(world).ads().IsCanShowAOA() ? kLoadSecondsWithAd : kLoadSeconds;
    SetFill(world, s->_imgFillLoading, 0.0f);
    // Hidden until the bar's time is up, so the player can't close the screen halfway through the
    // load.
    s->SetShown(s->btnPlay, false);
    s->loading_ = true;
    // Inside the game scene there is nothing to load: loading it again would start this
    // screen over on every load. The bar still runs its time, for the ad that may come.
    std::shared_ptr<engine::SceneLoadOperation> load;
    if (!FindGameScene(world)) {
        load = world.LoadSceneAsync(kGameSceneIndex);
        // Keeps a scene that loads faster than the bar from replacing this screen early.
        load->allowSceneActivation = false;
    }
    FillOver(world, s->_imgFillLoading, float(duration));
    co_await engine::WaitSeconds{duration};
    // Comes before the handle is checked, so a popup that went during the wait doesn't leave the
    // scene held back.
    if (load) load->allowSceneActivation = true;
    s = self.Get();
    if (!s) co_return;
    s->loading_ = false;
    s->SetShown(s->btnPlay, true);
}

void PopupWellCome::OnClickButtonPlay() {
    ButtonFeedback::ClickSound(world());
    // Deactivating the object leads to OnDisable, which hides the backdrop and brings up
    // screenAfter.
    gameObject().SetActive(false);
}

}  // namespace game
