/*
 * Runs the screen over the model during play: it swaps the groups of controls, holds the session
 * while a popup is up, times the win sequence, starts replays and keeps the background colour. A
 * win goes from ShowUIWin through ShowUIGroupWin into the WinSequence routine, which reveals the
 * won controls and then the reward popup. Replay and the win sequence both finish later, so they
 * reach the HUD through a handle and look it up again when they resume. Disabling the HUD resets
 * the flags those delayed steps depend on.
 */
#include "game/ui/popup_ui_game_play.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/pool/object_pool.h"
#include "engine/render/particles.h"
#include "engine/scene/camera.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/data/player_pref_parameter.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/model/model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/process_controller.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"
#include "game/ui/replay_undo.h"
#include "game/ui/widget_sync.h"
#include "game/ui/win_moment.h"
#include "game/view/camera_follow.h"

namespace game {

namespace {

// Key i belongs to channel i of a glm::vec4, so reordering the table would swap channels in
// colours already saved. It holds addresses, so it does not depend on the strings being
// constructed first.
const std::string* const kColorKeys[4] = {&KeySaveManager::KeyColorR, &KeySaveManager::KeyColorG,
                                          &KeySaveManager::KeyColorB, &KeySaveManager::KeyColorA};

}  // namespace

// ---------------------------------------------------------------- helpers

void PopupUIGamePlay::SetObjectActive(engine::ObjectId id, bool active) {
    // An id that resolves to nothing is skipped, so callers pass scene objects without checking
    // them.
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(active);
}

bool PopupUIGamePlay::IsObjectActive(engine::ObjectId id) const {
    engine::GameObject* go = world().Resolve(id);
    return go && go->activeSelf();
}

// A missing session counts as locked. Handlers that get past this check can therefore use
// gamePlayController without testing it again.
bool PopupUIGamePlay::ButtonsLocked() const {
    GamePlayController* s = gamePlayController.Get();
    return !s || s->isLockButton || !isActiveAndEnabled();
}

void PopupUIGamePlay::HoldSession() {
    GamePlayController* s = gamePlayController.Get();
    if (!s) return;
    s->isPauseAutoFill = true;
    if (auto* input = s->InputController.Get()) input->gameObject().SetActive(false);
    s->Lock();
}

// Undoes the three steps of HoldSession. It does not check that anything was held, so its callers
// first make sure their own panel is open; otherwise a stray close would unlock a session locked
// for another reason.
void PopupUIGamePlay::ReleaseSession() {
    GamePlayController* s = gamePlayController.Get();
    if (!s) return;
    s->isPauseAutoFill = false;
    if (auto* input = s->InputController.Get()) input->gameObject().SetActive(true);
    s->UnLock();
}

// ---------------------------------------------------------------- lifecycle

void PopupUIGamePlay::Start() {
    started_ = true;
    // On a fresh install this also saves the default colour, so later starts find all four keys.
    SetUpUIBG(true);
}

void PopupUIGamePlay::OnEnable() {
    // backgroundColor_ is the last colour applied, not one merely previewed in pickerColor.
    ApplyBackground(backgroundColor_);
    // Without its popup the colour button would hold the session with no way out.
    SetObjectActive(BtnColorBg, popupChageColorBg.Get() != nullptr);
    auto& store = world().Get<engine::SaveStore>();
    // The HUD drives the music switch itself only while no choice is stored: on here, off again in
    // OnDisable. Once the key exists, its value is just read.
    if (!store.Exists(PlayerPrefParameter::MUSIC)) {
        if (auto* settings = SettingController.Get()) {
            settings->SetUpMussic(true);
            settings->EventBtnMussic();
        }
    } else {
        isMussic = store.Load<bool>(PlayerPrefParameter::MUSIC, SaveDefaults::Music);
    }
}

void PopupUIGamePlay::OnDisable() {
    SetObjectActive(PopupNext, false);
    if (GamePlayController* s = gamePlayController.Get()) s->isPopupNext = false;
    auto& store = world().Get<engine::SaveStore>();
    if (!store.Exists(PlayerPrefParameter::MUSIC) && isMussic) {
        if (auto* settings = SettingController.Get()) {
            settings->SetUpMussic(false);
            settings->EventBtnMussic();
        }
    }
    // The engine stops this component's routines with it.
    winSequence_ = {};
    winSequenceRunning_ = false;
    // Cancels a replay whose callback has yet to run, even if the HUD is active again by then.
    replayPending_ = false;
}

// ---------------------------------------------------------------- groups

void PopupUIGamePlay::UIShow(bool isState) {
    // The playing and won groups are opposites: UIShow(false) returns to the playing controls. The
    // reopened-model group is off in both cases.
    SetObjectActive(GroupShowWin, isState);
    SetObjectActive(GroupUIPlay, !isState);
    SetObjectActive(GroupUIWinWhenOpenModel, false);
}

void PopupUIGamePlay::ShowUIWinWhenOpenModel() {
    SetObjectActive(GroupUIPlay, false);
    SetObjectActive(GroupShowWin, false);
    SetObjectActive(GroupUIWinWhenOpenModel, true);
}

void PopupUIGamePlay::ShowHud() { gameObject().SetActive(true); }

// ---------------------------------------------------------------- win

void PopupUIGamePlay::ShowUIWin(bool isSate) {
    // Hidden for either argument; ShowUIWin(false) does not bring the playing controls back,
    // UIShow(false) does.
    SetObjectActive(GroupUIPlay, false);
    for (engine::Particles* fx : {fxWin.Get(), fxWin2.Get()}) {
        if (fx) fx->gameObject().SetActive(isSate);
    }
    if (!isSate) {
        if (auto* moment = winMoment.Get()) moment->End();
        return;
    }
    if (auto* moment = winMoment.Get()) moment->Begin();
    Services::Of(world()).feedback().PlayWin();
    ShowUIGroupWin();
    for (engine::Particles* fx : {fxWin.Get(), fxWin2.Get()}) {
        if (fx) fx->Play();
    }
}

void PopupUIGamePlay::ShowUIGroupWin() {
    // A disabled HUD starts nothing, so winSequenceRunning_ is not left set with no routine to
    // clear it.
    if (!isActiveAndEnabled()) return;
    // One celebration at a time: a second call restarts the wait rather than doubling it.
    if (winSequence_) StopRoutine(winSequence_);
    winSequenceRunning_ = true;
    winSequence_ = StartRoutine(WinSequence(engine::Handle<PopupUIGamePlay>(this)));
}

// Static and given a handle, because the HUD may be gone when the wait ends; the handle is
// resolved after the wait for that reason.
engine::Routine PopupUIGamePlay::WinSequence(engine::Handle<PopupUIGamePlay> self) {
    co_await engine::WaitSeconds{kWinSequenceSeconds};
    PopupUIGamePlay* s = self.Get();
    if (!s) co_return;
    auto& store = s->world().Get<engine::SaveStore>();
    RatingPrompt* rating = s->_panelRating.Get();
    // Without a rating prompt the flag is left for the day one is there to ask.
    if (rating && !store.Load<bool>(KeySaveManager::KeyRating, SaveDefaults::KeyRating)) {
        // Saved before the prompt is asked to show, so later wins skip it whatever the player does
        // with it.
        store.Save(KeySaveManager::KeyRating, true);
        rating->CheckShow();
    }
    s->SetObjectActive(s->GroupShowWin, true);
    if (auto* moment = s->winMoment.Get()) moment->PopIn(s->GroupShowWin);
    // The reward popup gives way to a rating prompt that is on screen, so the two do not stack.
    // With no prompt in the scene it opens straight away.
    if (!(rating && rating->IsShowing())) s->ShowPopupRVGold();
    // Flag and handle are cleared together, so a later replay or win does not try to stop a
    // finished routine.
    s->winSequenceRunning_ = false;
    s->winSequence_ = {};
}

void PopupUIGamePlay::ShowPopupRVGold() {
    GamePlayController* s = gamePlayController.Get();
    if (!s) return;
    if (auto* popup = s->popupRVGold.Get()) popup->Show();
}

// ---------------------------------------------------------------- buttons

void PopupUIGamePlay::OnClickBtnBack() {
    if (ButtonsLocked()) return;
    ButtonFeedback::Click(world());
    ReturnToCatalogue();
}

// Tests that the session exists and the HUD is enabled, but not the button lock, so it also works
// while the pause panel holds the session.
void PopupUIGamePlay::ReturnToCatalogue() {
    GamePlayController* s = gamePlayController.Get();
    if (!s || !isActiveAndEnabled()) return;
    PopupChooseModelController* owner = PopupChooseModelController::I();
    s->RestorePositionMarkers();

    TypeModel type = TypeModel::None;
    if (ModelController* mc = s->model.Get()) {
        // Read before the despawn, while the model is still ours; the type stays None when no
        // model is open.
        type = mc->type;
        world().Get<engine::ObjectPool>().Despawn(mc->gameObject());
    }
    // The pool keeps the object for reuse, so the handle is dropped by hand rather than left
    // pointing at a pooled model.
    s->model = engine::Handle<ModelController>();
    if (owner) owner->gameObject().SetActive(true);
    s->SetIsTest(false);
    if (owner) {
        const ProcessController* bar = s->Process.Get();
        owner->UpdateUIModel(type, bar ? bar->processFake : 0.0f);
        owner->ShowListModel(owner->TypeCatergory);
    }
    if (auto* rig = s->_cameraFollow.Get()) rig->ResetDefault();
    s->gameObject().SetActive(false);
    // Triggers OnDisable, which ends the win sequence and drops a pending replay.
    gameObject().SetActive(false);
}

void PopupUIGamePlay::OnClickBtnRepPlay() {
    GamePlayController* s = gamePlayController.Get();
    // While the model completes, a replay would race the win that is about to be recorded;
    // a second press while the view turns back would replay twice.
    if (!s || !isActiveAndEnabled() || replayPending_ || s->isLockButton) return;
    SetObjectActive(GroupUIWinWhenOpenModel, false);
    ButtonFeedback::Click(world());
    if (auto* moment = winMoment.Get()) moment->End();
    if (winSequence_) {
        StopRoutine(winSequence_);
        winSequence_ = {};
        winSequenceRunning_ = false;
    }
    s->RestorePositionMarkers();
    // Set before the call: a callback that ran at once would otherwise find it false and give up.
    replayPending_ = true;
    engine::Handle<PopupUIGamePlay> self(this);
    s->OnClickBtnScaleDown([self] {
        PopupUIGamePlay* hud = self.Get();
        // The player may have left meanwhile: nothing is replayed then.
        if (!hud || !hud->replayPending_ || !hud->isActiveAndEnabled()) return;
        // Cleared before the session is checked, so a replay abandoned below does not block the
        // next press.
        hud->replayPending_ = false;
        GamePlayController* session = hud->gamePlayController.Get();
        if (!session || !session->gameObject().activeInHierarchy()) return;
        // Must come before the two resets, since the offer copies the open record while it still
        // holds the progress.
        if (auto* undo = hud->replayUndo.Get()) undo->Offer();
        session->ResetUIModelInList();
        session->RessetModel();
    });
}

void PopupUIGamePlay::OnClickBtnColorBg() {
    if (ButtonsLocked()) return;
    // The popup is its own feature; with none there is nothing to open and nothing to hold.
    if (!popupChageColorBg.Get()) return;
    GamePlayController* s = gamePlayController.Get();
    // The first part of HoldSession; the lock follows in BtnChageColorBg, together with the
    // blocking panel.
    s->isPauseAutoFill = true;
    if (auto* input = s->InputController.Get()) input->gameObject().SetActive(false);
    BtnChageColorBg();
}

void PopupUIGamePlay::BtnChageColorBg() {
    ButtonFeedback::Click(world());
    GamePlayController* s = gamePlayController.Get();
    if (s) {
        SetObjectActive(s->bloeckPanel, true);
        s->Lock();
    }
    if (auto* popup = popupChageColorBg.Get()) popup->Open();
}

void PopupUIGamePlay::OnClickBtnTips() {
    if (ButtonsLocked() || IsObjectActive(popupTuT)) return;
    GamePlayController* s = gamePlayController.Get();
    s->isPauseAutoFill = true;
    if (auto* input = s->InputController.Get()) input->gameObject().SetActive(false);
    ButtonFeedback::Click(world());
    s->Lock();
    SetObjectActive(popupTuT, true);
}

void PopupUIGamePlay::HidePopupTuT() {
    if (!IsObjectActive(popupTuT)) return;
    ButtonFeedback::ClickSound(world());
    SetObjectActive(popupTuT, false);
    ReleaseSession();
}

void PopupUIGamePlay::ShowPausePanel() {
    if (ButtonsLocked() || IsPausePanelShowed()) return;
    ButtonFeedback::Click(world());
    HoldSession();
    SetObjectActive(_pausePanel, true);
}

void PopupUIGamePlay::HidePausePanel() {
    if (!IsPausePanelShowed()) return;
    ButtonFeedback::Click(world());
    SetObjectActive(_pausePanel, false);
    ReleaseSession();
}

bool PopupUIGamePlay::IsPausePanelShowed() const { return IsObjectActive(_pausePanel); }

// ---------------------------------------------------------------- background colour

void PopupUIGamePlay::SetUpUIBG(bool isFirst) {
    auto& store = world().Get<engine::SaveStore>();
    bool all = true;
    for (const std::string* key : kColorKeys) all = all && store.Exists(*key);
    if (isFirst && all) {
        // A channel that cannot be read (the store keeps no NaN, it reads back empty) is not a number.
        glm::vec4 c;
        for (int i = 0; i < 4; ++i) c[i] = store.Load<float>(*kColorKeys[i]).value_or(std::nanf(""));
        pickerColor = StoredColor(c);
    } else {
        // The starting colour of a fresh install is no reason to hold the frame for the disk; a
        // colour the player picked is.
        auto batch = store.Transaction(/*waitForDisk=*/!isFirst);
        for (int i = 0; i < 4; ++i) store.Save(*kColorKeys[i], pickerColor[i]);
    }
    ApplyBackground(pickerColor);
}

glm::vec4 PopupUIGamePlay::StoredColor(const glm::vec4& stored) {
    for (int i = 0; i < 4; ++i) {
        // Tested before clamping, which does not reliably remove a NaN. One bad channel discards
        // the whole colour, while {1.2, 0.5, -0.1, 1} merely becomes {1, 0.5, 0, 1}.
        if (std::isnan(stored[i])) return kDefaultBackground;
    }
    return glm::clamp(stored, glm::vec4(0.0f), glm::vec4(1.0f));
}

void PopupUIGamePlay::SetUpResset() {
    if (GamePlayController* s = gamePlayController.Get()) {
        if (auto* input = s->InputController.Get()) input->gameObject().SetActive(true);
    }
    // Drops an unsaved pick by going back to the colour the backdrop still carries.
    pickerColor = backgroundColor_;
}

void PopupUIGamePlay::OnPickerColorChanged(const glm::vec4& color) {
    // The backdrop stays as it is until SetUpUIBG applies pickerColor.
    pickerColor = color;
    SetImageColor(world(), imgPrevew, color);
}

void PopupUIGamePlay::ApplyBackground(const glm::vec4& color) {
    // The one place that changes backgroundColor_, which keeps it in step with the camera and the
    // strip.
    backgroundColor_ = color;
    if (engine::Camera* cam = imgBG.Get()) cam->backgroundColor = color;
    SetImageColor(world(), imgBg2, color);
}

}  // namespace game
