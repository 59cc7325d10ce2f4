#include "engine/audio/null_audio_backend.h"

namespace engine {

void NullAudioBackend::Remember(Played p) {
    // Dropping half at a time keeps each play cheap on average.
    if (played_.size() >= 2 * kRemembered) played_.erase(played_.begin(), played_.end() - kRemembered);
    played_.push_back(std::move(p));
}

void NullAudioBackend::PlayEffect(const std::string& clip, float volume) { Remember({"effects", clip, volume, false}); }

void NullAudioBackend::PlayMusic(const std::string& clip, bool loop, float volume) {
    Remember({"music", clip, volume, loop});
    music_ = clip;
    musicPaused_ = false;
    musicVolume_ = volume;
}

}  // namespace engine
