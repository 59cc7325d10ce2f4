#include "engine/audio/null_audio_backend.h"

namespace engine {

void NullAudioBackend::PlayEffect(const std::string& clip, float volume) {
    played_.push_back({"effects", clip, volume, false});
}

void NullAudioBackend::PlayMusic(const std::string& clip, bool loop, float volume) {
    played_.push_back({"music", clip, volume, loop});
    music_ = clip;
    musicPaused_ = false;
    musicVolume_ = volume;
}

}  // namespace engine
