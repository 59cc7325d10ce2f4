#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/subsystem.h"

namespace engine {

class Audio;

// One of the two sources of the Audio subsystem. Effects overlap (PlayOneShot); the music
// source plays one clip, usually looped, and keeps its place when paused.
class AudioSource {
public:
    enum class Kind { Effects, Music };

    AudioSource(Audio& audio, Kind kind) : audio_(audio), kind_(kind) {}
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    Kind kind() const { return kind_; }

    void SetClip(std::string clip) { clip_ = std::move(clip); }
    const std::string& clip() const { return clip_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    // 0..1; a playing music clip follows at once.
    void SetVolume(float volume);
    float volume() const { return volume_; }
    // Muted sources keep playing silently, so unmuting music resumes where it is.
    void SetMute(bool mute);
    bool mute() const { return mute_; }
    // A disabled source plays nothing and stops what it was playing.
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Plays `clip`: music from its start, an effect once.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Music: started and not paused or stopped. Effects: always false (they are fire and forget).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }

    // Plays a clip once over whatever plays, at volume() * volumeScale.
    void PlayOneShot(const std::string& clip, float volumeScale = 1.0f);

private:
    enum class State { Stopped, Playing, Paused };
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

    Audio& audio_;
    Kind kind_;
    std::string clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool enabled_ = true;
    State state_ = State::Stopped;
};

// The game's sound: an effects source and a music source over a backend (SDL_mixer on the
// desktop, a silent recorder headless). Clips are named by resource path ("Sounds/click")
// and found under the content folder as .wav or .ogg.
class Audio : public Subsystem {
public:
    explicit Audio(World& world);
    ~Audio() override;

    AudioSource& effects() { return effects_; }
    AudioSource& music() { return music_; }

    // Installs a backend; returns it. Sources keep their settings; music restarts on it.
    AudioBackend& SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // Where clips are looked up; empty: clips are played by name only (tests).
    void SetContentRoot(std::string root);
    const std::string& contentRoot() const { return contentRoot_; }

    // Loads a clip ahead of use. False (and one log line per clip) when it cannot be played.
    bool Preload(const std::string& clip, AudioSource::Kind kind = AudioSource::Kind::Effects);

private:
    friend class AudioSource;
    // Resolves and loads once; later calls answer from the cache.
    bool Ensure(const std::string& clip, AudioSource::Kind kind);
    std::string FindFile(const std::string& clip) const;

    std::unique_ptr<AudioBackend> backend_;
    std::string contentRoot_;
    std::map<std::pair<int, std::string>, bool> loaded_;
    AudioSource effects_{*this, AudioSource::Kind::Effects};
    AudioSource music_{*this, AudioSource::Kind::Music};
};

}  // namespace engine
