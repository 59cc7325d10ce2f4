#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// Plays through SDL2_mixer: effects on mixer channels, music as the mixer's music stream.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the sound device. Returns null (and logs one line) when there is none, so the
    // game runs silently.
    static std::unique_ptr<AudioBackend> Open();
    ~SdlAudioBackend() override;

    bool LoadEffect(const std::string& clip, const std::string& file) override;
    bool LoadMusic(const std::string& clip, const std::string& file) override;
    void PlayEffect(const std::string& clip, float volume) override;
    void StopEffects() override;
    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    std::string Describe() const override { return description_; }

private:
    SdlAudioBackend() = default;

    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, std::deque<int>> voices_;  // channels each clip plays on, oldest first
    std::map<std::string, _Mix_Music*> music_;
    std::string description_;
};

}  // namespace engine
