/*
 * Plays sound effects and music through SDL_mixer, from clips loaded beforehand under a name. The
 * load methods check a file and store it in a map; the play methods look the name up there and do
 * nothing when it is missing. Effects also keep a list of channels per clip, which caps how many
 * copies sound at once. A callback on the finished mix counts clipped samples on the audio thread
 * and shares only atomics with the rest.
 */
#include "engine/platform/sdl/sdl_audio_backend.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/sound_check.h"
#include "engine/log/log.h"

namespace engine {

namespace {
constexpr int kChannels = 16;
// A burst of the same sound (marbles landing in quick succession) would sum past full scale
// and crackle; beyond this many at once, the oldest copy makes way.
constexpr size_t kMaxSameClip = 3;
int MixVolume(float v) { return int(std::clamp(v, 0.0f, 1.0f) * float(MIX_MAX_VOLUME) + 0.5f); }

// Samples of the final mix that sit on the rails: the mix was louder than full scale and was
// cut, which is heard as crackle. Counted on the audio thread, reported at most once a second.
std::atomic<uint64_t> clippedSamples{0};
std::atomic<uint32_t> lastReportMs{0};
constexpr uint32_t kReportEveryMs = 1000;

// `len` is in bytes, two per sample. The cast holds because Open installs this callback only when
// the device format is native 16-bit.
void CountClipped(void*, Uint8* stream, int len) {
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    uint64_t clipped = 0;
    for (int i = 0; i < len / 2; ++i) clipped += samples[i] >= 32767 || samples[i] <= -32768;
    if (clipped) clippedSamples += clipped;
    const uint32_t now = SDL_GetTicks();
    // Unsigned subtraction stays right when the millisecond counter wraps to 0.
    if (now - lastReportMs.load() < kReportEveryMs) return;
    lastReportMs = now;
    // Reading and zeroing in one step means no count is lost or reported twice.
    if (const uint64_t n = clippedSamples.exchange(0)) Log().warn("audio: {} clipped samples in the last second", n);
}
}  // namespace

std::unique_ptr<AudioBackend> SdlAudioBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log().warn("audio: no sound device ({}); playing silently", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log().warn("audio: no sound device ({}); playing silently", Mix_GetError());
        // No object exists yet whose destructor would undo the init above, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS) Mix_SetPostMix(CountClipped, nullptr);
    // The constructor is private, out of reach of make_unique. From here on the destructor does
    // the closing down.
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    const char* driver = SDL_GetCurrentAudioDriver();
    b->description_ = std::string("SDL_mixer on ") + (driver ? driver : "unknown driver");
    return b;
}

// The order matters: the callback goes first, playback halts before the clips it reads are freed,
// and the clips are freed before the mixer closes.
SdlAudioBackend::~SdlAudioBackend() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [name, m] : music_) Mix_FreeMusic(m);
    for (auto& [name, c] : effects_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::LoadEffect(const std::string& clip, const std::string& file) {
    // A name loaded before keeps its first file, so a chunk that may be playing is never replaced.
    if (effects_.count(clip)) return true;
    if (file.empty()) return false;
    std::string why;
    if (!CheckSoundFile(file, &why)) {
        Log().warn("audio: {} refused: {}", file, why);
        return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        Log().warn("audio: cannot read {}: {}", file, Mix_GetError());
        return false;
    }
    effects_[clip] = chunk;
    return true;
}

bool SdlAudioBackend::LoadMusic(const std::string& clip, const std::string& file) {
    if (music_.count(clip)) return true;
    if (file.empty()) return false;
    std::string why;
    if (!CheckSoundFile(file, &why)) {
        Log().warn("audio: {} refused: {}", file, why);
        return false;
    }
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (!m) {
        Log().warn("audio: cannot read {}: {}", file, Mix_GetError());
        return false;
    }
    music_[clip] = m;
    return true;
}

void SdlAudioBackend::PlayEffect(const std::string& clip, float volume) {
    auto it = effects_.find(clip);
    if (it == effects_.end()) return;
    Mix_Chunk* chunk = it->second;
    std::deque<int>& voices = voices_[clip];
    // Channels are reused, so a listed one may have finished or gone to another clip; comparing
    // the chunk catches the second case.
    std::erase_if(voices, [chunk](int ch) { return !Mix_Playing(ch) || Mix_GetChunk(ch) != chunk; });
    int channel = -1;
    // With three copies sounding, the fourth takes over the channel of the first.
    if (voices.size() >= kMaxSameClip) {
        channel = voices.front();
        voices.pop_front();
    } else {
        // Pick the channel first so its volume is set before the sound starts.
        channel = Mix_GroupAvailable(-1);
        // All 16 channels are busy: take the one playing longest, whatever its clip.
        if (channel < 0) channel = Mix_GroupOldest(-1);
    }
    if (channel < 0) return;
    // Halted before the volume changes, so the old sound is not heard at the new level.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) voices.push_back(channel);
}

// The channel lists are left as they are; the next PlayEffect of a clip drops its stopped
// channels.
void SdlAudioBackend::StopEffects() { Mix_HaltChannel(-1); }

void SdlAudioBackend::PlayMusic(const std::string& clip, bool loop, float volume) {
    auto it = music_.find(clip);
    if (it == music_.end()) return;
    Mix_VolumeMusic(MixVolume(volume));
    // The mixer takes -1 as endless and 1 as a single play.
    if (Mix_PlayMusic(it->second, loop ? -1 : 1) != 0) Log().warn("audio: cannot play {}: {}", clip, Mix_GetError());
}

void SdlAudioBackend::PauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::ResumeMusic() { Mix_ResumeMusic(); }
void SdlAudioBackend::StopMusic() { Mix_HaltMusic(); }
void SdlAudioBackend::SetMusicVolume(float volume) { Mix_VolumeMusic(MixVolume(volume)); }

}  // namespace engine
