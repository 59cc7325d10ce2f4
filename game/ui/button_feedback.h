#pragma once
#include <memory>
#include <string>

#include "engine/core/singleton.h"
#include "game/services/feedback.h"

namespace sdk {
class Haptics;
}

namespace game {

// Feedback for button presses and the session's effects: the click sound on the effects
// source of the Audio subsystem (when the game has one and sound is switched on) and haptic
// presets (when vibration is switched on). The switches are read from the save store at the
// moment of use, so a settings screen that writes them is obeyed at once.
class ButtonFeedback : public engine::Singleton<ButtonFeedback>, public SessionFeedback {
public:
    static inline const std::string kClickClip = "Sounds/click";
    static inline const std::string kWinClip = "Sounds/win";
    static inline const std::string kDropClip = "Sounds/pop";

    // Where haptic presets go; none: haptics are skipped.
    std::shared_ptr<sdk::Haptics> haptics;

    // The click sound and the soft-impact haptic.
    void PlayClick() override;
    void PlayClickSound() override;
    void PlaySoundBallImpactDrop(int which) override;
    bool isVibrationOn() const override;
    void PlayHaptic(HapticPreset preset) override;
    bool isSoundOn() const;
    // Plays a clip once on the effects source, when sound is on.
    void PlayOneShot(const std::string& clip, float volume = 1.0f);

    // Click feedback through the scene's instance; nothing when there is none.
    static void Click(engine::World& world);
    static void ClickSound(engine::World& world);
};

const char* HapticPresetName(HapticPreset preset);

}  // namespace game
