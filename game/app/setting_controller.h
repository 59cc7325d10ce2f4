#pragma once
#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/ui/sprite.h"
#include "game/gameplay/seam_ref.h"
#include "game/ui/hud_call_points.h"

namespace game {

class MenuAnimator;

// The settings menu: a button that opens and closes a small animated menu of toggles (music,
// sound, haptic, forgiving taps, the find-the-rest hint coming by itself, colour numbers), each showing its on- or off-picture. The sound switches live
// in the sound service, the others in the save store; the menu keeps a copy, read again each
// time it is shown.
class SettingController : public engine::Component, public MusicSwitch {
public:
    // Sound goes off this long after its toggle is tapped, so the tap's own click is heard.
    static constexpr double kSoundOffDelaySeconds = 0.3;

    // --- scene: off-pictures, on-pictures, the toggles' buttons (their "Icon" child shows the
    // picture), the settings button and the animator of the menu
    engine::Sprite UILockMussic, UILockSound, UILockHaptic;
    engine::Sprite UIMussic, UISound, UIHaptic;
    engine::Sprite UIForgivingTaps, UILockForgivingTaps;
    engine::Sprite UIFindRest, UILockFindRest;
    engine::ObjectId btnMussic, btnSound, btnHaptic, btnForgivingTaps, btnFindRest;
    engine::Sprite UIColourNumbers, UILockColourNumbers;
    engine::ObjectId btnColourNumbers;
    engine::ObjectId btnSetting;
    engine::Handle<MenuAnimator> animator;

    bool isMussic = true;
    bool isSound = true;
    bool isHaptic = true;
    bool isForgivingTaps = true;
    bool isFindRest = true;
    bool isColourNumbers = false;

    void Show(bool isState);
    void EventBtnMussic() override;
    void EventBtnSound();
    void EventBtnHaptic();
    void EventBtnForgivingTaps();
    void EventBtnFindRest();
    void EventBtnColourNumbers();
    void EvenBtnSetting();
    void SetUpMussic(bool value) override { isMussic = value; }

    bool isShown() const;
    // A switch-off of sound is waiting out its delay.
    bool soundOffPending() const { return soundOffPending_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowPicture(engine::ObjectId button, const engine::Sprite& picture);
    void ApplySoundOff();

    bool soundOffPending_ = false;
    engine::RoutineHandle soundOff_;
};

}  // namespace game
