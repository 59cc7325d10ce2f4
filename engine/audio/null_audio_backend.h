#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Plays nothing and remembers what it was asked to play, for tests and headless runs: the
// last kRemembered plays at least (a long run plays a sound per marble; older ones go).
class NullAudioBackend : public AudioBackend {
public:
    static constexpr size_t kRemembered = 1024;

    struct Played {
        std::string source;  // "effects" or "music"
        std::string clip;
        float volume = 1;
        bool loop = false;
    };

    bool LoadEffect(const std::string& clip, const std::string& file) override { return true; }
    bool LoadMusic(const std::string& clip, const std::string& file) override { return true; }
    void PlayEffect(const std::string& clip, float volume) override;
    void StopEffects() override {}
    void PlayMusic(const std::string& clip, bool loop, float volume) override;
    void PauseMusic() override { musicPaused_ = true; }
    void ResumeMusic() override { musicPaused_ = false; }
    void StopMusic() override {
        music_.clear();
        musicPaused_ = false;
    }
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    std::string Describe() const override { return "silent"; }

    const std::vector<Played>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }
    const std::string& music() const { return music_; }  // empty when stopped
    bool musicPaused() const { return musicPaused_; }
    float musicVolume() const { return musicVolume_; }

private:
    void Remember(Played p);

    std::vector<Played> played_;
    std::string music_;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
};

}  // namespace engine
