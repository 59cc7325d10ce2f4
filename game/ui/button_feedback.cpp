#include "game/ui/button_feedback.h"

#include "engine/audio/audio.h"
#include "engine/store/save_store.h"
#include "game/data/persisted_keys.h"
#include "game/data/player_pref_parameter.h"
#include "sdk/haptics/haptics.h"

namespace game {

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::SoftImpact: return "SoftImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::Success: return "Success";
    }
    return "SoftImpact";
}

bool ButtonFeedback::isSoundOn() const {
    return world().Get<engine::SaveStore>().Load<bool>(PlayerPrefParameter::SOUND, SaveDefaults::Sound);
}

bool ButtonFeedback::isVibrationOn() const {
    return world().Get<engine::SaveStore>().Load<bool>(PlayerPrefParameter::VIBRATION, SaveDefaults::Vibration);
}

void ButtonFeedback::PlayOneShot(const std::string& clip, float volume) {
    if (!isSoundOn() || !world().Has<engine::Audio>()) return;
    world().Get<engine::Audio>().effects().PlayOneShot(clip, volume);
}

void ButtonFeedback::PlayClick() {
    PlayClickSound();
    if (isVibrationOn()) PlayHaptic(HapticPreset::SoftImpact);
}

void ButtonFeedback::PlayClickSound() { PlayOneShot(kClickClip, 1.0f); }

void ButtonFeedback::PlaySoundBallImpactDrop(int) { PlayOneShot(kDropClip, 1.0f); }

void ButtonFeedback::PlayHaptic(HapticPreset preset) {
    if (haptics) haptics->Play(HapticPresetName(preset));
}

void ButtonFeedback::Click(engine::World& world) {
    if (ButtonFeedback* f = world.FindObjectOfType<ButtonFeedback>(true)) f->PlayClick();
}

void ButtonFeedback::ClickSound(engine::World& world) {
    if (ButtonFeedback* f = world.FindObjectOfType<ButtonFeedback>(true)) f->PlayClickSound();
}

}  // namespace game
