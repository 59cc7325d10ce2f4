#pragma once
#include <string>

#include "engine/core/singleton.h"
#include "game/app/sound_data.h"
#include "game/services/feedback.h"

namespace engine {
class AudioSource;
}

namespace game {

// The sound service: effects and music on the Audio subsystem's two sources, the three
// switches (sound, music, vibration) kept in the save store, and the feedback every screen
// and the play session call. Haptic presets go to the device's haptics when vibration is on.
class SoundController : public engine::Singleton<SoundController>, public SessionFeedback {
public:
    static inline const std::string kMusicClip = "Sounds/music";

    // --- scene
    SoundData effectSoundData;
    // The music clip and its looping are the scene's; the source starts when music is on.
    std::string musicClip = kMusicClip;
    bool musicLoop = true;

    // Reads the three switches (default on), then applies sound and music (which stores them).
    void Init();

    // Reading gives the switch; writing sets it and stores it at once.
    bool IsSoundOn() const { return isSoundOn_; }
    void IsSoundOn(bool value);
    bool IsMusicOn() const { return isMusicOn_; }
    void IsMusicOn(bool value);
    bool IsVibrationOn() const { return isVibrationOn_; }
    void IsVibrationOn(bool value);

    // Effects source enabled or disabled; the value stored.
    void SetSoundOn(bool isOn);
    // Music plays or pauses where it is; the value stored.
    void SetMusicOn(bool isOn);
    void SetVibrationOn(bool isOn);

    // Once over whatever plays, when the effects source is enabled and sound is on.
    void PlayOneShot(SoundType soundType, float volumeScale);

    // --- SessionFeedback
    void PlayClick() override;
    void PlayClickSound() override;
    // The marble-landing sound; which of the impact sounds the caller meant is not used.
    void PlaySoundBallImpactDrop(int value) override;
    bool isVibrationOn() const override { return isVibrationOn_; }
    void PlayHaptic(HapticPreset preset) override;
    void PlayWin() override;

protected:
    void Awake() override;

private:
    engine::AudioSource& soundSource() const;
    engine::AudioSource& musicSource() const;

    bool isSoundOn_ = true;
    bool isMusicOn_ = true;
    bool isVibrationOn_ = true;
};

const char* HapticPresetName(HapticPreset preset);

}  // namespace game
