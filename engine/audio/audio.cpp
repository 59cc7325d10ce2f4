/*
 * Turns play, pause, volume and mute requests on audio sources into calls on a replaceable
 * backend. A source checks its own switches first, then has Audio::Ensure find and load the clip,
 * and tells the backend to play it only if that succeeded. Ensure remembers the outcome for each
 * kind and clip, and a new backend or content root clears that memory. Music moves between
 * playing, paused and stopped, while effects are started without being tracked.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/null_audio_backend.h"
#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- AudioSource

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Stopped music needs no call here, because Play passes the current volume when it starts.
    if (kind_ == Kind::Music && state_ != State::Stopped) audio_.backend().SetMusicVolume(EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (kind_ == Kind::Music && state_ != State::Stopped) audio_.backend().SetMusicVolume(EffectiveVolume());
}

void AudioSource::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Enabling again does not resume anything; the caller has to call Play.
    if (!enabled) Stop();
}

void AudioSource::Play() {
    if (!enabled_ || clip_.empty()) return;
    // Effects return before `state_` is set, so Pause and UnPause have no effect on them.
    if (kind_ == Kind::Effects) {
        PlayOneShot(clip_, 1.0f);
        return;
    }
    if (!audio_.Ensure(clip_, kind_)) return;
    audio_.backend().PlayMusic(clip_, loop_, EffectiveVolume());
    state_ = State::Playing;
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    if (kind_ == Kind::Music) audio_.backend().PauseMusic();
    state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ != State::Paused || !enabled_) return;
    if (kind_ == Kind::Music) audio_.backend().ResumeMusic();
    state_ = State::Playing;
}

void AudioSource::Stop() {
    if (kind_ == Kind::Music) {
        if (state_ != State::Stopped) audio_.backend().StopMusic();
    } else {
        audio_.backend().StopEffects();
    }
    state_ = State::Stopped;
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (!enabled_ || mute_ || clip.empty()) return;
    if (!audio_.Ensure(clip, Kind::Effects)) return;
    // The product is clamped as well: a volume of 0.8 with a scale of 1.5 plays at 1.0, not 1.2.
    audio_.backend().PlayEffect(clip, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

// ---------------------------------------------------------------- Audio

Audio::Audio(World& world) : Subsystem(world), backend_(std::make_unique<NullAudioBackend>()) {}

Audio::~Audio() = default;

AudioBackend& Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Read before the swap, so music that was playing starts again from Play on the new backend.
    // The cache is cleared first, which makes Play load the clip there.
    bool musicWasPlaying = music_.isPlaying();
    if (backend_) backend_->StopMusic();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    loaded_.clear();
    if (musicWasPlaying) music_.Play();
    return *backend_;
}

void Audio::SetContentRoot(std::string root) {
    contentRoot_ = std::move(root);
    loaded_.clear();
}

bool Audio::Preload(const std::string& clip, AudioSource::Kind kind) { return Ensure(clip, kind); }

std::string Audio::FindFile(const std::string& clip) const {
    // Resource paths are relative and never climb out of the content folder.
    fs::path rel(clip);
    if (rel.is_absolute()) return {};
    for (const auto& part : rel) {
        if (part == "..") return {};
    }
    fs::path base = fs::path(contentRoot_) / rel;
    std::error_code ec;
    // A name with a dot, such as "theme.v2", is tried as it stands and then as "theme.v2.wav" and
    // "theme.v2.ogg", since the ending is appended and replaces nothing.
    if (rel.has_extension() && fs::is_regular_file(base, ec)) return base.string();
    for (const char* ext : {".wav", ".ogg"}) {
        fs::path p = base;
        p += ext;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool Audio::Ensure(const std::string& clip, AudioSource::Kind kind) {
    auto key = std::make_pair(int(kind), clip);
    // Failures are remembered too, so a missing clip is searched for and logged once, not at every
    // play.
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    bool ok = false;
    std::string file;
    // Without a content root no file is looked up, and the backend gets the clip name with an
    // empty path.
    if (!contentRoot_.empty()) {
        file = FindFile(clip);
        if (file.empty()) {
            Log().warn("audio: no clip \"{}\" under {}", clip, contentRoot_);
            loaded_[key] = false;
            return false;
        }
    }
    ok = kind == AudioSource::Kind::Music ? backend_->LoadMusic(clip, file) : backend_->LoadEffect(clip, file);
    if (!ok) Log().warn("audio: cannot play clip \"{}\"{}", clip, file.empty() ? "" : " from " + file);
    loaded_[key] = ok;
    return ok;
}

}  // namespace engine
