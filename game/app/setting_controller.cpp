/*
 * Runs the settings menu: Awake wires the buttons once, and OnEnable reloads the switches and
 * redraws their pictures every time the menu is enabled. A tap flips the local copy, changes the
 * picture and hands the new value to its owner: SoundController for music, sound and vibration,
 * ColourNumbers for the numbers, and the save store for the rest. Switching sound off is the
 * exception, as it waits in a routine that a second tap cancels and that OnDisable completes
 * early.
 */
#include "game/app/setting_controller.h"

#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/store/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/menu_animator.h"
#include "game/app/sound_controller.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/colour_numbers.h"
#include "game/data/player_pref_parameter.h"
#include "game/ui/button_feedback.h"

namespace game {

namespace {

// Waits in real seconds, not game time, and calls `apply` only if the controller still exists by
// then.
engine::Routine SoundOffAfterDelay(engine::Handle<SettingController> self, double seconds,
                                   std::function<void()> apply) {
    co_await engine::WaitRealSeconds{seconds};
    if (self.Get()) apply();
}

// A missing object or Button is skipped silently, so a menu may leave out some toggles. The
// connection is never dropped, which is why the callbacks passed in hold a handle and check it on
// every click.
void OnClick(engine::World& world, engine::ObjectId button, std::function<void()> fn) {
    engine::GameObject* go = world.Resolve(button);
    engine::Button* b = go ? go->GetComponent<engine::Button>() : nullptr;
    if (b) b->onClick.ConnectForever(std::move(fn));
}

}  // namespace

// Every callback captures a handle instead of `this`, because the buttons are separate objects and
// may outlive the controller.
void SettingController::Awake() {
    engine::Handle<SettingController> self(this);
    OnClick(world(), btnMussic, [self] {
        SettingController* s = self.Get();
        if (!s) return;
        s->EventBtnMussic();
        ButtonFeedback::Click(s->world());
    });
    OnClick(world(), btnSound, [self] {
        SettingController* s = self.Get();
        if (!s) return;
        // Going off: the click is played while sound is still on.
        if (s->isSound && !s->soundOffPending_) ButtonFeedback::Click(s->world());
        s->EventBtnSound();
    });
    OnClick(world(), btnHaptic, [self] {
        SettingController* s = self.Get();
        if (!s) return;
        // The click comes before the toggle, so its feedback runs while the haptic switch still
        // has its old value.
        ButtonFeedback::Click(s->world());
        s->EventBtnHaptic();
    });
    OnClick(world(), btnForgivingTaps, [self] {
        SettingController* s = self.Get();
        if (!s) return;
        ButtonFeedback::Click(s->world());
        s->EventBtnForgivingTaps();
    });
    OnClick(world(), btnFindRest, [self] {
        SettingController* s = self.Get();
        if (!s) return;
        ButtonFeedback::Click(s->world());
        s->EventBtnFindRest();
    });
    OnClick(world(), btnColourNumbers, [self] {
        SettingController* s = self.Get();
        if (!s) return;
        ButtonFeedback::Click(s->world());
        s->EventBtnColourNumbers();
    });
    OnClick(world(), btnSetting, [self] {
        if (SettingController* s = self.Get()) s->EvenBtnSetting();
    });
}

// The switches are read before any picture is chosen, since each picture follows from its flag. A
// key that was never stored gives its SaveDefaults value.
void SettingController::OnEnable() {
    auto& store = world().Get<engine::SaveStore>();
    isSound = store.Load<bool>(PlayerPrefParameter::SOUND, SaveDefaults::Sound);
    isMussic = store.Load<bool>(PlayerPrefParameter::MUSIC, SaveDefaults::Music);
    isHaptic = store.Load<bool>(PlayerPrefParameter::VIBRATION, SaveDefaults::Vibration);
    isForgivingTaps = store.Load<bool>(SaveKeys::ForgivingTaps, SaveDefaults::ForgivingTaps);
    isFindRest = store.Load<bool>(SaveKeys::FindRestHint, SaveDefaults::FindRestHint);
    // Read from the ColourNumbers service, which owns this switch, and not from the save store
    // directly.
    isColourNumbers = world().Get<ColourNumbers>().on();
    // Puts the menu in its closed state each time the component is enabled, whatever state it was
    // left in.
    if (MenuAnimator* a = animator.Get()) a->Snap(false);
    ShowPicture(btnSound, isSound ? UISound : UILockSound);
    ShowPicture(btnMussic, isMussic ? UIMussic : UILockMussic);
    ShowPicture(btnHaptic, isHaptic ? UIHaptic : UILockHaptic);
    ShowPicture(btnForgivingTaps, isForgivingTaps ? UIForgivingTaps : UILockForgivingTaps);
    ShowPicture(btnFindRest, isFindRest ? UIFindRest : UILockFindRest);
    ShowPicture(btnColourNumbers, isColourNumbers ? UIColourNumbers : UILockColourNumbers);
}

void SettingController::OnDisable() {
    // A menu hidden within the delay still turns sound off: the player asked for it and the
    // picture said so.
    if (soundOffPending_) ApplySoundOff();
}

void SettingController::Show(bool isState) {
    if (MenuAnimator* a = animator.Get()) a->SetBool(isState);
}

// The open state lives only in the animator; without one the menu counts as closed.
bool SettingController::isShown() const {
    const MenuAnimator* a = animator.Get();
    return a && a->GetBool();
}

// Depends on the button having a child named "Icon" with an Image; if any link is missing, nothing
// changes.
void SettingController::ShowPicture(engine::ObjectId button, const engine::Sprite& picture) {
    engine::GameObject* go = world().Resolve(button);
    engine::Transform* icon = go ? go->transform().Find("Icon") : nullptr;
    engine::Image* image = icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    image->SetSprite(picture);
    // Must follow SetSprite, because the native size is taken from the picture now set.
    image->SetNativeSize();
}

// The flag and picture change even when there is no SoundController; only passing the value on is
// skipped.
void SettingController::EventBtnMussic() {
    isMussic = !isMussic;
    ShowPicture(btnMussic, isMussic ? UIMussic : UILockMussic);
    if (SoundController* sound = SoundController::I()) sound->SetMusicOn(isMussic);
}

void SettingController::EventBtnHaptic() {
    isHaptic = !isHaptic;
    ShowPicture(btnHaptic, isHaptic ? UIHaptic : UILockHaptic);
    if (SoundController* sound = SoundController::I()) sound->IsVibrationOn(isHaptic);
}

void SettingController::EventBtnForgivingTaps() {
    isForgivingTaps = !isForgivingTaps;
    ShowPicture(btnForgivingTaps, isForgivingTaps ? UIForgivingTaps : UILockForgivingTaps);
    // Saved here directly, as no service stands between this switch and the store; OnEnable reads
    // the same key back.
    world().Get<engine::SaveStore>().Save<bool>(SaveKeys::ForgivingTaps, isForgivingTaps);
}

void SettingController::EventBtnFindRest() {
    isFindRest = !isFindRest;
    ShowPicture(btnFindRest, isFindRest ? UIFindRest : UILockFindRest);
    world().Get<engine::SaveStore>().Save<bool>(SaveKeys::FindRestHint, isFindRest);
}

void SettingController::EventBtnColourNumbers() {
    isColourNumbers = !isColourNumbers;
    ShowPicture(btnColourNumbers, isColourNumbers ? UIColourNumbers : UILockColourNumbers);
    world().Get<ColourNumbers>().SetOn(isColourNumbers);
}

// Handles three cases: a switch-off is pending, sound is off, or sound is on. With the 0.3 second
// delay, a tap at 0 shows the off-picture while isSound stays true; a second tap at 0.2 cancels
// the routine and restores the on-picture. Without that second tap, ApplySoundOff runs at about
// 0.3.
void SettingController::EventBtnSound() {
    if (soundOffPending_) {
        // A second tap within the delay takes the first back: sound never went off.
        StopRoutine(soundOff_);
        soundOff_ = {};
        soundOffPending_ = false;
        ShowPicture(btnSound, UISound);
        if (SoundController* sound = SoundController::I()) sound->PlayOneShot(SoundType::Click, 1.0f);
        return;
    }
    // Shows the state being switched to, ahead of the flag: during the delay the picture says off
    // while isSound is still true.
    ShowPicture(btnSound, isSound ? UILockSound : UISound);
    if (!isSound) {
        if (SoundController* sound = SoundController::I()) {
            // Sound is switched on before the click is played, so this tap can be heard as well.
            sound->SetSoundOn(true);
            sound->PlayOneShot(SoundType::Click, 1.0f);
        }
        isSound = true;
        return;
    }
    // From here until ApplySoundOff or a cancelling tap, this flag marks the delay; the next tap
    // and OnDisable both depend on it.
    soundOffPending_ = true;
    engine::Handle<SettingController> self(this);
    soundOff_ = StartRoutine(SoundOffAfterDelay(self, kSoundOffDelaySeconds, [self] {
        if (SettingController* s = self.Get()) s->ApplySoundOff();
    }));
}

// Reached from the delayed routine or from OnDisable. Clearing the pending flag and the routine
// handle ends the delay, so the next tap counts as a fresh one.
void SettingController::ApplySoundOff() {
    soundOffPending_ = false;
    soundOff_ = {};
    // Once isSound is false, a repeated call does not touch the sound service again.
    if (isSound) {
        if (SoundController* sound = SoundController::I()) sound->SetSoundOn(false);
    }
    isSound = false;
}

void SettingController::EvenBtnSetting() {
    ButtonFeedback::Click(world());
    // Toggles from the animator's own state, so there is no second open flag to keep in step.
    Show(!isShown());
}

}  // namespace game
