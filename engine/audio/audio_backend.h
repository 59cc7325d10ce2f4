#pragma once
#include <string>

namespace engine {

// A sound device. Clips are named by resource path ("Sounds/click"); `file` is where the
// Audio subsystem found them (empty when it plays by name only, as tests do).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Loads (or finds already loaded) an effect or music clip. False: not playable.
    virtual bool LoadEffect(const std::string& clip, const std::string& file) = 0;
    virtual bool LoadMusic(const std::string& clip, const std::string& file) = 0;

    // Effects overlap; each plays once at `volume` (0..1).
    virtual void PlayEffect(const std::string& clip, float volume) = 0;
    virtual void StopEffects() = 0;

    // One music clip at a time.
    virtual void PlayMusic(const std::string& clip, bool loop, float volume) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;

    virtual std::string Describe() const = 0;
};

}  // namespace engine
