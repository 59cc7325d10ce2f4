/*
 * Keeps what is heard and felt in step with three stored switches. At startup the switches are
 * loaded and sound and music go through the same setters a later change uses, so the field, the
 * stored value and the audio source move together. One-shot effects pass through a single gate
 * that checks the switch and looks up the clip, while click and win feedback add a haptic if
 * vibration is on.
 */
#include "game/app/sound_controller.h"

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
    // Reached only by a value outside the three cases, such as a cast int; callers still get a
    // usable name and not null.
    return "SoftImpact";
}

void SoundController::Awake() {
    // The switches are applied before the instance can be found, as the singleton rule wants.
    Init();
    Singleton::Awake();
}

engine::AudioSource& SoundController::soundSource() const { return world().Get<engine::Audio>().effects(); }
engine::AudioSource& SoundController::musicSource() const { return world().Get<engine::Audio>().music(); }

void SoundController::Init() {
    auto& store = world().Get<engine::SaveStore>();
    isSoundOn_ = store.Load<bool>(PlayerPrefParameter::SOUND, SaveDefaults::Sound);
    isMusicOn_ = store.Load<bool>(PlayerPrefParameter::MUSIC, SaveDefaults::Music);
    isVibrationOn_ = store.Load<bool>(PlayerPrefParameter::VIBRATION, SaveDefaults::Vibration);
    // The setters also store what was just loaded, so a first run leaves the sound and music
    // defaults in the store. Vibration has no source to apply and is only read.
    SetSoundOn(isSoundOn_);
    SetMusicOn(isMusicOn_);
}

// Changes the field and the store but leaves the effects source alone; SetSoundOn does both.
void SoundController::IsSoundOn(bool value) {
    isSoundOn_ = value;
    world().Get<engine::SaveStore>().Save(PlayerPrefParameter::SOUND, value);
}

void SoundController::IsMusicOn(bool value) {
    isMusicOn_ = value;
    world().Get<engine::SaveStore>().Save(PlayerPrefParameter::MUSIC, value);
}

void SoundController::IsVibrationOn(bool value) {
    isVibrationOn_ = value;
    world().Get<engine::SaveStore>().Save(PlayerPrefParameter::VIBRATION, value);
}

void SoundController::SetSoundOn(bool isOn) {
    IsSoundOn(isOn);
    soundSource().SetEnabled(isOn);
}

void SoundController::SetMusicOn(bool isOn) {
    IsMusicOn(isOn);
    engine::AudioSource& music = musicSource();
    if (!isOn) {
        if (music.isPlaying()) music.Pause();
        return;
    }
    // A scene load keeps the music that already plays; a paused one goes on where it stopped.
    if (music.isPaused() && music.clip() == musicClip) {
        music.UnPause();
    } else if (!music.isPlaying() || music.clip() != musicClip) {
        // Reached when the source is stopped or holds another clip. If musicClip is already
        // playing, neither branch runs and the track does not restart.
        music.SetClip(musicClip);
        music.SetLoop(musicLoop);
        music.Play();
    }
}

void SoundController::SetVibrationOn(bool isOn) { IsVibrationOn(isOn); }

void SoundController::PlayOneShot(SoundType soundType, float volumeScale) {
    engine::AudioSource& source = soundSource();
    // The source and the switch are tested separately because IsSoundOn(bool) can change one
    // without the other.
    if (!source.enabled() || !isSoundOn_) return;
    auto clip = effectSoundData.GetSound(soundType);
    if (!clip) return;
    source.SetVolume(volumeScale);
    source.PlayOneShot(*clip, volumeScale);
}

void SoundController::PlayClick() {
    PlayClickSound();
    if (isVibrationOn_) PlayHaptic(HapticPreset::SoftImpact);
}

void SoundController::PlayClickSound() { PlayOneShot(SoundType::Click, 1.0f); }

void SoundController::PlayWin() {
    PlayOneShot(SoundType::Win, 1.0f);
    if (isVibrationOn_) PlayHaptic(HapticPreset::Success);
}

void SoundController::PlaySoundBallImpactDrop(int) { PlayOneShot(SoundType::BallImpact1, 1.0f); }

// Does not look at the switch itself: PlayClick and PlayWin test it first, and isVibrationOn()
// lets other callers do the same.
void SoundController::PlayHaptic(HapticPreset preset) { world().Get<sdk::HapticsDevice>().Play(HapticPresetName(preset)); }

}  // namespace game
