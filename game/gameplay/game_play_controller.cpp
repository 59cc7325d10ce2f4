/*
 * Runs one play session on a pooled model, from set-up through colouring to the win view.
 * SetUpModel spawns the instance and restores it from its record; the model then reports back
 * through the session hooks, while Update drives touch colouring and auto-fill until DoneGame ends
 * the play. Falling marbles, view, throwing points and tutorial live in helper members, and
 * progress goes to the ProgressRecord service. Order matters throughout: marbles in flight are
 * dropped before their model is cleared or given back, and the throwing points leave a model
 * before it is parked.
 */
#include "game/gameplay/game_play_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/pool/object_pool.h"
#include "engine/store/save_store.h"
#include "engine/tween/tweens.h"
#include "game/data/persisted_keys.h"
#include "game/data/progress_record.h"
#include "game/gameplay/button_cooldown.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/gameplay/session_input.h"
#include "game/model/model_controller.h"
#include "game/model/model_factory.h"
#include "game/model/part_the_model.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/services/services.h"
#include "game/selection/process_controller.h"
#include "game/view/camera_follow.h"
#include "game/view/find_centeroid_point.h"
#include "game/view/rotate_with_mouse.h"

namespace game {

namespace {

// Brings each angle into the 0 to 360 range. fmod keeps the sign of its input, so negatives need
// the extra turn: -90 stays -90 and becomes 270, while 725 becomes 5.
glm::vec3 Wrap360(glm::vec3 degrees) {
    for (int i = 0; i < 3; ++i) {
        float d = std::fmod(degrees[i], 360.0f);
        if (d < 0) d += 360.0f;
        degrees[i] = d;
    }
    return degrees;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void GamePlayController::Awake() {
    isPopupNext = false;
    isAutoFill = false;
    isPause = false;
    isLockButton = false;
    isVibration = true;
    if (engine::GameObject* off = world().Resolve(BtnAutoFillTestOff)) {
        if (auto* b = off->GetComponent<engine::Button>()) {
            // The click holds a handle instead of `this`, and resolves it on each press, so a
            // press that outlives the controller does nothing.
            engine::Handle<GamePlayController> me(this);
            offClick_ = b->onClick.Connect([me] {
                if (auto* s = me.Get()) s->OnClickBtnAutoFillTestOff();
            });
        }
    }
    if (auto* on = BtnAutoFillTestOn.Get()) {
        engine::Handle<GamePlayController> self(this);
        on->SetUp([self] {
            if (auto* s = self.Get()) s->OnClickButtonAutofill();
        });
    }
    Singleton::Awake();
}

void GamePlayController::OnEnable() {
    if (TutorialDone() && !isHideBtnAutofill) {
        if (auto* on = BtnAutoFillTestOn.Get()) on->gameObject().SetActive(true);
    }
    isPause = false;
    markers_.Rewind();
}

void GamePlayController::Start() {
    tutorial_.Begin();
}

void GamePlayController::Update() {
    AutoFillColorMask();
    // The auto-fill driver: a fill step does nothing unless armed, so only armed frames start one.
    const bool online = Services::Of(world()).ads().CheckInternet();
    // isTest_ is the mode the player switches with the buttons, while isAutoFill is the arming
    // flag that the model can also change through SetAutoFill. Both must be set, so the model can
    // stop the filling without leaving the mode.
    if (isTest_ && online && !isPauseAutoFill && !isPopupNext && isAutoFill) StartRoutine(FillColorAuto(false));
}

void GamePlayController::OnDisable() {
    falling_.DropAll();
    // Leaving the session: the catalogue comes up at once, the disk catches up on its own.
    records().WriteSoon();
    // Both auto-fill buttons are hidden when the tutorial's hint object exists but is inactive.
    // The Resolve test is needed because IsObjectActive also answers false for an object that
    // isn't there.
    if (world().Resolve(tut_Button_Autofill) && !IsObjectActive(tut_Button_Autofill)) {
        SetObjectActive(BtnAutoFillTestOff, false);
        if (auto* on = BtnAutoFillTestOn.Get()) on->gameObject().SetActive(false);
    }
    // Clearing the mode as well as the arming flag means the next session doesn't start out
    // filling by itself.
    isTest_ = false;
    isAutoFill = false;
    if (auto* area = InputController.Get()) area->gameObject().SetActive(false);
    if (auto* hud = UIGamePlay.Get()) hud->ShowUIWin(false);
    view_.StartingFieldOfView();
    world().Get<engine::TweenManager>().RestartAll();
    // The engine stops this component's routines as it is disabled.
}

// Focus loss, pause and quit write with WriteNow, unlike the deferred write in OnDisable, because
// the process may get no further time to finish one.
void GamePlayController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveDataUser();
}

void GamePlayController::OnApplicationPause(bool paused) {
    if (paused) SaveDataUser();
}

void GamePlayController::OnApplicationQuit() { SaveDataUser(); }

// ---------------------------------------------------------------- set-up

void GamePlayController::SetUpModel(const DataModel& record, TypeModel type, int amountGoldReceived,
                                    const AssetModel& spriteModels) {
    if (auto* bar = colorBucketController.Get()) bar->ResetBucket();
    isIsPlay = false;
    winShown_ = false;
    // No part is current until the restore makes one so (a finished model has none).
    dataPartChoose = DataPartChoose(-1, nullptr);

    if (auto* p = popupChageColorBg.Get()) p->SetModelPictures(spriteModels);
    if (auto* p = popupProcessController.Get()) p->SetModelPictures(spriteModels);
    AmountGoldReceived = amountGoldReceived;
    // Colouring stays paused during set-up. UnLock lifts the pause afterwards, so the early return
    // for a failed spawn has to lift it itself.
    isPause = true;

    // Marbles in flight are bound to a part of the old model, so they go before that model returns
    // to the pool.
    falling_.DropAll();
    GiveBackModel();
    engine::GameObject* parent = world().Resolve(TransformParentModel);
    engine::GameObject* go = world().Get<engine::ObjectPool>().Spawn(ModelPoolName(type),
                                                                     parent ? &parent->transform() : nullptr);
    ModelController* mc = go ? go->GetComponent<ModelController>() : nullptr;
    if (!mc) {
        engine::Log().error("session: no model instance for {}", ToString(type));
        isPause = false;
        return;
    }
    model = mc;
    transformModel = go->id();
    go->transform().SetLocalPosition(glm::vec3(0.0f));
    vecRotation = Wrap360(go->transform().localEulerAngles());
    mc->SetSession(this);
    // Every marble coloured is a won model even when the run ended before the win was kept.
    DataModel data = record;
    // The correction is made on a local copy because the caller's record is const. ModelWon tells
    // the service the same thing, and everything below reads the copy, so such a model opens
    // directly as a finished one.
    if (!data.IsDone && mc->RecordColoursEveryMarble(data)) {
        engine::Log().info("session: every marble of {} is coloured; it counts as done", ToString(type));
        data.IsDone = true;
        records().ModelWon();
    }
    const DataModel* dataModel = &data;

    // Every model opens at the starting field of view, whatever the last one was zoomed to, and
    // is framed for it.
    view_.StartingFieldOfView();
    view_.FrameModel(*mc);

    if (auto* bar = Process.Get()) bar->ResetUI();
    if (auto* hud = UIGamePlay.Get()) hud->UIShow(dataModel->IsDone);
    if (auto* r = RotateWithMouse.Get()) r->target = go->id();
    mc->SetProcess(Process.Get());
    // The restore can call back into this session, for example through SetPartChoose, so the
    // session, progress bar and rotation target are connected first. If dataPartChoose still holds
    // -1 afterwards, no part became current.
    mc->SetUp(*dataModel, false);

    if (dataModel->IsDone) {
        if (auto* hud = UIGamePlay.Get()) hud->ShowUIWinWhenOpenModel();
    }
    if (auto* hud = UIGamePlay.Get()) hud->ShowHud();
    // Framed again for the HUD as it is laid out now it shows (the first time it had no layout).
    if (!dataModel->IsDone && dataPartChoose.IndexPartChoose >= 0) view_.FocusPart(*mc, dataPartChoose.IndexPartChoose);
    if (auto* area = InputController.Get()) area->gameObject().SetActive(true);
    // The throwing points return under the session, are then placed from the new model, and only
    // after that move into it with the call below.
    markers_.Restore();
    markers_.PlaceFromModel(*mc);
    RessetPostionParentMaskInit();
}

// ---------------------------------------------------------------- parts

void GamePlayController::SetPartChoose(int Index) {
    ModelController* mc = model.Get();
    PartTheModel* part = mc ? mc->Part(Index) : nullptr;
    if (!part) return;
    part->SetPartChoose();

    tutorial_.PartChanged(NumberMarblesInBucket);

    view_.FocusPart(*mc, Index);

    // Until this assignment CurrentPart() still answers with the previous part, so the tutorial
    // and view calls above can't rely on it for the new one.
    dataPartChoose = DataPartChoose(Index, part->marbleValues);
    if (auto* bar = colorBucketController.Get()) bar->ShowColorBucket(part->marbleValues, part->listKey);
}

void GamePlayController::MarbleColoured(TypePart typePart, int id) { records().MarbleColoured(typePart, id); }

void GamePlayController::PartShown(TypePart typePart) { records().PartShown(typePart); }

void GamePlayController::PartFinished(TypePart typePart) { records().PartFinished(typePart); }

ProgressRecord& GamePlayController::records() const { return world().Get<ProgressRecord>(); }

void GamePlayController::ShowAllBucketInModel() {
    ModelController* mc = model.Get();
    auto* bar = colorBucketController.Get();
    if (!mc || !bar) return;
    bar->HileAllBucket();
    for (int i = 0; i < mc->PartCount(); ++i) {
        if (PartTheModel* p = mc->Part(i)) bar->SetUpShowBucket(p->marbleValues, p->listKey);
    }
}

void GamePlayController::SetPostionPart0(PartTheModel& part) {
    if (auto* c = FindCenteroidPoint.Get()) c->SetPostionPart0(part.gameObject());
}

void GamePlayController::SetPostionPartN(PartTheModel& part) {
    if (auto* c = FindCenteroidPoint.Get()) c->SetPostionPartN(part.gameObject());
}

// Resolved afresh on each call, so it follows a change of model or part. The index may be -1,
// which is passed on to Part() unchecked; callers must handle null.
PartTheModel* GamePlayController::CurrentPart() const {
    ModelController* mc = model.Get();
    return mc ? mc->Part(dataPartChoose.IndexPartChoose) : nullptr;
}

ItemColorBucket* GamePlayController::SelectedBucket() const { return itemColorBucketChoose.Get(); }

// ---------------------------------------------------------------- falling marbles

void GamePlayController::InitMaskColor(PartTheModel& part, Marbles& marble) {
    // Once per thrown marble: kept out of the console, still in the log.
    engine::Log().debug("New Layer");
    const engine::ObjectId marker = markers_.Next();
    // The bucket's count drops when the marble is thrown, not when it lands, so it matches the
    // claim the caller has already made.
    if (auto* bucket = SelectedBucket()) bucket->MinusQuantity();
    falling_.Throw(PrefabMarblesFillColor, marker, part, marble);
}

// ---------------------------------------------------------------- touch colouring

int GamePlayController::TouchCount() const { return SessionInput::TouchCount(world()); }

bool GamePlayController::IsFingerOnScreen() const { return SessionInput::TouchCount(world()) >= 1; }

// ---------------------------------------------------------------- auto-fill buttons

void GamePlayController::OnClickButtonAutofill() {
    Services::Of(world()).analytics().LogEvent("click_open_auto_fill");
    bool asked = false;
    bool ready = false;
    // No advert is asked for before the tutorial is done.
    if (TutorialDone()) {
        asked = true;
        ready = Services::Of(world()).ads().IsReadyToShowInterstitail(true, false);
    }
    SetObjectActive(BtnAutoFillTestOff, true);
    if (auto* on = BtnAutoFillTestOn.Get()) on->gameObject().SetActive(false);
    isTest_ = true;
    isAutoFill = true;
    isPauseAutoFill = false;
    // The button lock is released here only when an advert was asked for and none was ready. In
    // the other cases the flag keeps its value.
    if (asked && !ready) isLockButton = false;
}

void GamePlayController::OnClickBtnAutoFillTestOff() {
    Services& services = Services::Of(world());
    // With the remote switch off, the press is ignored entirely: no event, no click sound, and
    // auto-fill stays on.
    if (!services.remote().auto_fill_on_off()) return;
    services.analytics().LogEvent("click_off_auto_fill");
    services.feedback().PlayClick();
    if (auto* on = BtnAutoFillTestOn.Get()) on->gameObject().SetActive(true);
    SetObjectActive(BtnAutoFillTestOff, false);
    // isAutoFill is left alone; clearing the mode is enough, because Update requires both flags.
    isTest_ = false;
}

// ---------------------------------------------------------------- view reset, replay

void GamePlayController::OnClickBtnScaleDown(std::function<void()> action) {
    Services::Of(world()).feedback().PlayClick();
    view_.Reset(std::move(action));
}

void GamePlayController::ResetUIModelInList() {
    ModelController* mc = model.Get();
    if (auto* home = PopupChooseModelController.Get(); home && mc) home->ResetUIListModel(mc->type);
}

// transformModel keeps its value after the despawn, so the activeSelf test is what stops the same
// instance from being given back twice.
void GamePlayController::GiveBackModel() {
    engine::GameObject* old = world().Resolve(transformModel);
    // A parked model is inactive: it has been given back already.
    if (!old || !old->activeSelf()) return;
    // A model still out (one opened over another without leaving it) goes back to the pool,
    // and the throwing points come back out of it first so they are not parked with it.
    markers_.Restore();
    world().Get<engine::ObjectPool>().Despawn(*old);
}

void GamePlayController::RessetModel() {
    RebuildModel([this] { return records().ResetModel(); });
}

void GamePlayController::RestoreModel(const DataModel& before) {
    // Capturing `before` by reference is fine because RebuildModel calls the function before it
    // returns and doesn't keep it.
    RebuildModel([this, &before] { return records().RestoreModel(before); });
    // RebuildModel doesn't show the win view, so a record that was finished before the replay has
    // it brought back here.
    const DataModel* data = records().openRecord();
    if (data && data->IsDone) {
        if (auto* hud = UIGamePlay.Get()) hud->ShowUIWinWhenOpenModel();
    }
}

// Shared by replay and its undo. It reuses the instance already out instead of going through the
// pool, and asks for the new record only after the model has been cleared.
void GamePlayController::RebuildModel(const std::function<const DataModel*()>& newRecord) {
    ModelController* mc = model.Get();
    if (!mc) return;
    falling_.DropAll();
    // Counts left from the part that was current would otherwise be selectable in part 0.
    if (auto* bar = colorBucketController.Get()) bar->ResetBucket();
    mc->ResetModel();
    winShown_ = false;
    const DataModel* data = newRecord();
    if (!data) return;

    isPause = true;
    engine::Transform& t = mc->transform();
    t.SetLocalPosition(glm::vec3(0.0f));
    vecRotation = Wrap360(t.localEulerAngles());
    if (auto* bar = Process.Get()) bar->ResetUI();
    if (auto* hud = UIGamePlay.Get()) hud->UIShow(data->IsDone);
    if (auto* r = RotateWithMouse.Get()) r->target = mc->gameObject().id();
    mc->SetProcess(Process.Get());
    mc->SetUp(*data, false);
    if (auto* hud = UIGamePlay.Get()) hud->ShowHud();
    // The HUD takes the throwing points out of the model before a replay, so they are put back in
    // once it is set up again.
    RessetPostionParentMaskInit();
}

// isPause is a plain flag, not a count: one call ends the pause however many places set it.
// OnUpClick and the model's hook both come through here.
void GamePlayController::UnLock() {
    SetObjectActive(bloeckPanel, false);
    isPause = false;
}

// ---------------------------------------------------------------- completion

engine::Routine GamePlayController::DoneGame() { return DoneGameRoutine(engine::Handle<GamePlayController>(this)); }

engine::Routine GamePlayController::DoneGameRoutine(engine::Handle<GamePlayController> self) {
    GamePlayController* s = self.Get();
    if (!s) co_return;
    // Won at the last landing, and written at once with its reward owed: a run that ends
    // before the win or its reward popup shows must lose neither.
    s->records().ModelWon();
    if (RewardPopup* reward = s->popupRVGold.Get()) reward->Owe();
    auto& store = s->world().Get<engine::SaveStore>();
    // The flag is kept in the save store, so the checkpoint event is logged for the first finished
    // model only, across runs as well.
    if (!store.Load<bool>(SaveKeys::FinishGameFirst, SaveDefaults::FinishGameFirst)) {
        store.Save(SaveKeys::FinishGameFirst, true);
        Services::Of(s->world()).analytics().LogEventCheckPoint("checkpoint_finish_game");
    }
    if (ModelController* mc = s->model.Get()) {
        Services::Of(s->world()).analytics().LogEvent("finish_model_" + std::string(ToString(mc->type)));
    }
    if (AdsService& ads = Services::Of(s->world()).ads(); ads.IsTutorial()) ads.SetIsTutorial(false);

    co_await engine::WaitSeconds{kWinDelaySeconds};
    // The session may have been destroyed during the wait, so the pointer from before it must not
    // be reused.
    s = self.Get();
    if (!s) co_return;
    s->isPause = true;
    s->SetUpWinGame();
    if (auto* hud = s->UIGamePlay.Get()) hud->ShowUIWin(true);
    s->SetUpUIWinGame();
    s->isLockButton = false;
}

// Public, so it can also run outside DoneGame. Within DoneGame it is the second ModelWon for the
// same win, so that call has to tolerate being repeated.
void GamePlayController::SetUpWinGame() {
    if (!model.Get()) return;
    records().ModelWon();
    view_.CentreForWin();
}

// Also a session hook, so the model can bring up the win view without DoneGame. winShown_ stays
// set until SetUpModel or RebuildModel clears it.
void GamePlayController::SetUpUIWinGame() {
    winShown_ = true;
    view_.ShowWin();
}

// ---------------------------------------------------------------- saving

void GamePlayController::SaveDataUser() { records().WriteNow(); }

// ---------------------------------------------------------------- helpers

void GamePlayController::SetObjectActive(engine::ObjectId id, bool active) {
    // An id that resolves to nothing is skipped, so a scene may leave out optional objects such as
    // the blocking panel.
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(active);
}

bool GamePlayController::IsObjectActive(engine::ObjectId id) const {
    engine::GameObject* go = world().Resolve(id);
    return go && go->activeSelf();
}

}  // namespace game
