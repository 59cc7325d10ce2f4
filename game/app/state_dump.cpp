/*
 * Builds one JSON snapshot of the running game from the scene's handles, the world's subsystems
 * and the save store. DumpState finds the scene, lets the helpers describe screens, popups and the
 * session, then adds stored progress, coins, analytics, ads, sound, haptics, services and
 * notifications. Parts of the game may be absent at the time, so lookups are tested and give null,
 * an empty list or a default. Two orders matter: entries are pushed topmost first, and the session
 * is described before the progress record is flushed.
 */
#include "game/app/state_dump.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/ads/ads_dump.h"
#include "game/app/loading_controller.h"
#include "game/app/popup_well_come.h"
#include "game/app/sound_controller.h"
#include "game/app/panel_no_internet.h"
#include "game/data/key_save_manager.h"
#include "game/data/progress_record.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_json.h"
#include "game/gameplay/button_cooldown.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/colour_numbers.h"
#include "game/gameplay/find_rest_hint.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/notifications/notifications_dump.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/list_model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/popup_reset_data_model.h"
#include "game/selection/popup_un_lock.h"
#include "game/selection/popup_process_controller.h"
#include "game/ui/popup_daily.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/scenes/game_scene.h"
#include "game/services/analytics_journal.h"
#include "game/services/services.h"
#include "sdk/analytics/analytics_log.h"
#include "sdk/haptics/haptics.h"
#include "game/selection/process_controller.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// An id that resolves to no object counts as not shown, so callers may pass an empty one.
bool IsShown(engine::World& world, engine::ObjectId id) {
    engine::GameObject* go = world.Resolve(id);
    return go && go->activeInHierarchy();
}

// Gives an empty list without a bar. The selected bucket is recognised by pointer, so two buckets
// of the same colour would not both be marked.
Json Buckets(engine::World& world, const ColorBucketController* bar, const ItemColorBucket* selected) {
    Json out = Json::array();
    if (!bar) return out;
    std::vector<const ItemColorBucket*> shown;
    for (const auto& h : bar->ColorBucket) {
        // Empty handles and hidden buckets are left out, so the list can be shorter than the bar's
        // own collection.
        const ItemColorBucket* b = h.Get();
        if (b && b->gameObject().activeInHierarchy()) shown.push_back(b);
    }
    // In the order the bar shows them.
    std::sort(shown.begin(), shown.end(), [](const ItemColorBucket* a, const ItemColorBucket* b) {
        return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
    });
    const auto& numbers = world.Get<ColourNumbers>();
    for (const ItemColorBucket* b : shown) {
        const int number = numbers.NumberOf(b->Number);
        // Every inner brace is a pair that starts with a string, which makes the JSON library
        // build an object here and not an array of arrays.
        out.push_back({{"colour", b->Number},
                       {"count", b->Quantity},
                       {"selected", b == selected},
                       {"number", number},
                       {"shape", ColourNumbers::ShapeName(ColourNumbers::ShapeOf(number))}});
    }
    return out;
}

Json AutoFill(engine::World& world, const GameSceneObjects& scene, const GamePlayController& session) {
    Json out;
    out["on"] = session.isTest();
    const ButtonCooldown* on = scene.autoFillOn.Get();
    out["onButton"] = on && on->gameObject().activeInHierarchy();
    out["offButton"] = IsShown(world, scene.autoFillOff);
    out["cooling"] = on && on->isCooldown;
    // The timer may have run past zero while isCooldown is still set; -0.01 is then dumped as 0.
    out["cooldown"] = on && on->isCooldown ? std::max(0.0f, on->cooldownTimer) : 0.0f;
    out["paused"] = session.isPauseAutoFill;
    return out;
}

Json Session(engine::World& world, const GameSceneObjects& scene) {
    const GamePlayController* session = scene.session.Get();
    // A missing session and a disabled one look the same in the dump: null.
    if (!session || !session->isActiveAndEnabled()) return nullptr;
    const ModelController* model = session->model.Get();
    const auto& records = world.Get<ProgressRecord>();
    // The open record counts only if it belongs to the model in the session; otherwise another
    // model's progress would appear under this one. Without a match, "model" and "record" are
    // null.
    const DataModel* record = model && records.openModel() == model->type ? records.openRecord() : nullptr;
    Json out;
    out["model"] = record ? Json(std::string(ToString(records.openCatergory())) + "/" +
                                 std::string(ToString(model->type)))
                          : Json(nullptr);
    out["ready"] = session->isIsPlay;
    // The model learns it is done only when it is set up again; the record knows at the win.
    out["done"] = (model && model->isDone) || (record && record->IsDone);
    out["parts"] = model ? model->PartCount() : 0;
    const PartTheModel* part = session->CurrentPart();
    // The stored index is given only while there is a current part, so an index left behind with
    // no part shows as null.
    out["part"] = part ? Json(session->dataPartChoose.IndexPartChoose) : Json(nullptr);
    out["partName"] = part ? Json(ToString(part->typePart)) : Json(nullptr);
    out["partUncoloured"] = part ? part->quantityMarblesUncolor : 0;
    const ItemColorBucket* selected = session->SelectedBucket();
    out["selectedColour"] = selected ? Json(selected->Number) : Json(nullptr);
    out["buckets"] = Buckets(world, scene.bucketBar.Get(), selected);
    out["autoFill"] = AutoFill(world, scene, *session);
    const ProcessController* bar = scene.progressBar.Get();
    out["progress"] = bar ? bar->FillAmount : 0.0f;
    out["progressText"] = bar ? bar->txtProcess : "";
    out["locked"] = session->isPause;
    out["fallingMarbles"] = session->FallingMarblesInFlight();
    out["record"] = record ? ToJson(*record) : Json(nullptr);
    const engine::Camera* camera = scene.camera.Get();
    out["fieldOfView"] = camera ? Json(camera->fieldOfView) : Json(nullptr);
    const engine::GameObject* modelObject = model ? &model->gameObject() : nullptr;
    if (modelObject) {
        glm::vec3 e = modelObject->transform().localEulerAngles();
        // Adding +0.0 turns -0.0 into +0.0 and leaves other values as they are, so equal rotations
        // print alike.
        e += glm::vec3(0.0f);  // no "-0" in the dump
        // Three plain numbers in braces become a JSON array, unlike the string-led pairs used for
        // objects.
        out["rotation"] = {e.x, e.y, e.z};
    } else {
        out["rotation"] = nullptr;
    }
    // Tells whether the record had unsaved changes before DumpState flushes it. Taken after the
    // flush, it would no longer describe the state the dump was asked about.
    out["recordUnsaved"] = records.dirty();
    // Without a hint object the "hint" key is missing altogether and not null, so a reader must
    // test for the key.
    if (const FindRestHint* hint = scene.findRest.Get()) {
        const int pulsing = hint->pulsingMarble();
        // A negative value means that no marble pulses and becomes null, which keeps marble 0
        // apart from none.
        out["hint"] = {{"auto", hint->autoOn()},
                       {"turning", hint->turning()},
                       {"pulsing", pulsing >= 0 ? Json(pulsing) : Json(nullptr)},
                       {"idle", hint->idleSeconds()}};
    }
    return out;
}

// The catalogue screen and the HUD with the popups over them, topmost first.
void AddScreens(engine::World& world, const GameSceneObjects& scene, Json& screens, Json& popups) {
    // The order of the pushes below is the order in the dump, so a new popup or screen belongs at
    // the point that matches what it covers.
    const PopupUIGamePlay* hud = scene.hud.Get();
    const PopupChooseModelController* home = scene.selection.Get();
    // The daily gift lies over the catalogue's popups.
    if (const PopupDaily* gift = world.FindObjectOfType<PopupDaily>(); gift && gift->IsOpen() && IsShown(world, gift->panel))
        popups.push_back(gift->gameObject().Path());
    // Over the model list, so over the catalogue's tip panel too.
    if (const auto* unlock = world.FindObjectOfType<PopupUnLock>()) popups.push_back(unlock->gameObject().Path());
    // Being found is enough for the unlock and reset popups, whereas the daily gift and the
    // progress popup must also report themselves open.
    if (const auto* reset = world.FindObjectOfType<PopupResetDataModel>()) popups.push_back(reset->gameObject().Path());
    // Without a HUD or home screen an empty id takes its place, which IsShown turns away.
    for (engine::ObjectId id : {hud ? hud->_pausePanel : engine::ObjectId{}, hud ? hud->popupTuT : engine::ObjectId{},
                                home ? home->popupTuT : engine::ObjectId{}}) {
        // IsShown has just resolved this id, so the second Resolve can be used without a null
        // test.
        if (IsShown(world, id)) popups.push_back(world.Resolve(id)->Path());
    }
    if (const auto* progress = world.FindObjectOfType<PopupProcessController>(); progress && progress->IsOpen())
        popups.push_back(progress->gameObject().Path());
    const PopupWellCome* welcome = scene.welcome.Get();
    if (welcome && welcome->isActiveAndEnabled()) screens.push_back(welcome->gameObject().Path());
    if (hud && hud->isActiveAndEnabled()) screens.push_back(hud->gameObject().Path());
    if (home && home->isActiveAndEnabled()) {
        screens.push_back(home->gameObject().Path());
        // The category and model lists are parts of the home screen, so they are considered only
        // while it is active and listed after it.
        for (engine::GameObject* part : {home->CatergoryManager ? &home->CatergoryManager->gameObject() : nullptr,
                                         home->ListModelController ? &home->ListModelController->gameObject() : nullptr}) {
            if (part && part->activeInHierarchy()) screens.push_back(part->Path());
        }
    }
}

// The three switches as the sound service holds them and what the two sources are doing.
Json SoundState(engine::World& world) {
    Json out;
    // Without a sound service the switches are null, which tells "unknown" apart from "off".
    const SoundController* sound = SoundController::I();
    out["sound"] = sound ? Json(sound->IsSoundOn()) : Json(nullptr);
    out["music"] = sound ? Json(sound->IsMusicOn()) : Json(nullptr);
    out["vibration"] = sound ? Json(sound->IsVibrationOn()) : Json(nullptr);
    // The source keys are present only when the world has an Audio subsystem.
    if (world.Has<engine::Audio>()) {
        auto& audio = world.Get<engine::Audio>();
        out["effectsEnabled"] = audio.effects().enabled();
        out["musicClip"] = audio.music().clip();
        out["musicPlaying"] = audio.music().isPlaying();
        out["musicPaused"] = audio.music().isPaused();
    }
    return out;
}

}  // namespace

Json DumpState(engine::World& world) {
    Json out;
    const GameSceneObjects* scene = FindGameScene(world);
    Json screens = Json::array();
    const GamePlayController* session = scene ? scene->session.Get() : nullptr;
    Json popups = Json::array();
    if (scene) AddScreens(world, *scene, screens, popups);
    // The connectivity gate lies over everything.
    if (const PanelNoInternet* gate = world.FindObjectOfType<PanelNoInternet>(); gate && gate->isShow)
        popups.insert(popups.begin(), gate->gameObject().Path());
    if (const LoadingController* loader = world.FindObjectOfType<LoadingController>()) {
        screens.push_back(loader->gameObject().Path());
    }
    // The session comes after the HUD, home and loader because it is the view that those screens
    // lie over.
    if (session && session->isActiveAndEnabled()) screens.push_back(session->gameObject().Path());
    out["screens"] = std::move(screens);
    out["popups"] = std::move(popups);
    // Must come before the Flush below, so that "recordUnsaved" shows the state on entry.
    out["session"] = scene ? Session(world, *scene) : Json(nullptr);
    Json progress = nullptr;
    int coins = 0;
    if (world.Has<engine::SaveStore>()) {
        const auto& store = world.Get<engine::SaveStore>();
        // Flushing first brings changes held in memory into the store, so the progress read next
        // agrees with the session's record.
        if (world.Has<ProgressRecord>()) world.Get<ProgressRecord>().Flush();
        // Read without naming a type, so a damaged value shows as it is rather than in the log.
        if (auto stored = store.LoadAny(KeySaveManager::KeyDataProgressModels)) {
            // Only a value held as a Document is copied; one of another kind leaves progress null.
            if (auto* doc = std::get_if<engine::Document>(&*stored)) progress = *doc;
        }
        coins = ReadCoin(store);
    }
    out["progress"] = std::move(progress);
    out["coins"] = coins;
    Json analytics = Json::array();
    // The journal belongs to the scene, so outside the game scene the list is empty.
    if (const AnalyticsJournal* journal = scene ? scene->analytics.Get() : nullptr) {
        for (const auto& e : journal->log().events()) {
            Json event = {{"kind", e.kind}, {"name", e.name}};
            // The first parameter creates the "params" object; an event without parameters has no
            // such key.
            for (const auto& [k, v] : e.params) event["params"][k] = v;
            analytics.push_back(std::move(event));
        }
    }
    out["analytics"] = std::move(analytics);
    out["ads"] = DumpAds(world);
    out["sound"] = SoundState(world);
    Json haptics = Json::array();
    if (world.Has<sdk::HapticsDevice>()) {
        for (const auto& preset : world.Get<sdk::HapticsDevice>().recorded().played()) haptics.push_back(preset);
    }
    out["haptics"] = std::move(haptics);
    out["services"] = Services::Of(world).State();
    out["notifications"] = DumpNotifications(world);
    return out;
}

}  // namespace game
