// Synthesises the game's sounds: soft sine and triangle blips with short envelopes, a small
// chord, an arpeggio fanfare and a gentle looping tune. Writes 16-bit mono WAV files.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/pipeline/content_hash.h"
#include "tools/pipeline/image.h"
#include "tools/pipeline/synth.h"

using namespace pipeline;

namespace {

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

Track Click() {
    Track t(kEffectRate, 0.06f);
    AddNote(t, {0.0f, 0.05f, 1500, 1050, 0.8f, 0.001f});
    AddNote(t, {0.0f, 0.02f, 3000, 2400, 0.15f, 0.001f, Wave::Triangle});
    Normalise(t, 0.45f, false);
    return t;
}

Track Pop() {
    // A round "bloop" for a marble landing; it plays many times a second, so it stays short.
    Track t(kEffectRate, 0.1f);
    AddNote(t, {0.0f, 0.09f, 780, 300, 0.8f, 0.002f});
    AddNote(t, {0.0f, 0.025f, 1900, 1600, 0.12f, 0.001f, Wave::Triangle});
    Normalise(t, 0.4f, false);
    return t;
}

Track PartDone() {
    // C major, notes rolled upwards, with a high sparkle.
    Track t(kEffectRate, 0.95f);
    const float notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i)
        AddNote(t, {0.045f * i, 0.8f, MidiHz(notes[i]), 0, 0.35f, 0.006f, Wave::Sine, true});
    AddNote(t, {0.16f, 0.6f, MidiHz(84), 0, 0.18f, 0.004f, Wave::Triangle, true});
    Soften(t, 6000, false);
    Normalise(t, 0.55f, false);
    return t;
}

Track Win() {
    // An arpeggio up to the octave, then the whole chord rings out.
    Track t(kEffectRate, 0.98f);
    const float run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddNote(t, {0.085f * i, 0.32f, MidiHz(run[i]), 0, 0.4f, 0.004f, Wave::Triangle, true});
    const float chord[] = {72, 76, 79, 84, 88};
    for (float n : chord)
        AddNote(t, {0.36f, 0.6f, MidiHz(n), 0, 0.22f, 0.01f, Wave::Sine, true, 0.08f});
    Soften(t, 5000, false);
    Normalise(t, 0.6f, false);
    return t;
}

Track Coins() {
    // Two bright ticks up a fourth, the usual "got something" shape.
    Track t(kEffectRate, 0.5f);
    AddNote(t, {0.0f, 0.1f, MidiHz(83), 0, 0.5f, 0.002f, Wave::Triangle, true});
    AddNote(t, {0.08f, 0.4f, MidiHz(88), 0, 0.5f, 0.002f, Wave::Triangle, true});
    AddNote(t, {0.16f, 0.3f, MidiHz(95), 0, 0.12f, 0.002f, Wave::Sine});
    Soften(t, 7000, false);
    Normalise(t, 0.5f, false);
    return t;
}

Track Music() {
    // 4 bars of 4 beats at 80 bpm = 12 s: C, A minor, F, G. Soft pad, a plucked pattern and
    // a light bass; notes that run over the end wrap round so the loop has no seam.
    const float beat = 60.0f / 80.0f;
    Track t(kMusicRate, 16 * beat);
    const float roots[] = {60, 57, 53, 55};
    const bool minor[] = {false, true, false, false};
    for (int bar = 0; bar < 4; ++bar) {
        float start = bar * 4 * beat;
        float r = roots[bar];
        float third = r + (minor[bar] ? 3 : 4), fifth = r + 7;
        for (float n : {r, third, fifth})
            AddNote(t, {start, 4.6f * beat, MidiHz(n), 0, 0.11f, 0.5f, Wave::Sine, false, 0.05f}, true);
        AddNote(t, {start, 1.8f * beat, MidiHz(r - 12), 0, 0.22f, 0.02f, Wave::Triangle}, true);
        AddNote(t, {start + 2 * beat, 1.8f * beat, MidiHz(r - 12), 0, 0.18f, 0.02f, Wave::Triangle}, true);
        const float pattern[] = {r + 12, third + 12, fifth + 12, third + 12,
                                 r + 24, fifth + 12, third + 12, fifth + 12};
        for (int k = 0; k < 8; ++k) {
            float gain = (k % 2 == 0) ? 0.14f : 0.1f;
            AddNote(t, {start + k * beat * 0.5f, 1.1f * beat, MidiHz(pattern[k]), 0, gain, 0.004f,
                        Wave::Triangle, true},
                    true);
        }
    }
    Soften(t, 3200, true);
    Normalise(t, 0.45f, true);
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = ParseGeneratorArgs(argc, argv, "make_sounds");
    if (!args) return 2;
    const std::string& out = args->out;
    const std::vector<std::string>& toolSources = args->toolSources;
    const bool force = args->force;
    struct Clip {
        const char* name;
        Track (*make)();
    };
    const Clip clips[] = {{"click", Click}, {"pop", Pop},     {"part_done", PartDone},
                          {"win", Win},     {"coins", Coins}, {"music", Music}};
    const std::string hash = HashFiles(FilesUnder(toolSources, {".cpp", ".h", ".txt"}));
    const std::string stamp = out + "/.sounds.hash";
    bool present = true;
    for (const auto& c : clips) present = present && !ReadText(out + "/" + c.name + ".wav").empty();
    if (!force && present && ReadText(stamp) == hash + "\n") {
        std::printf("make_sounds: sounds up to date (%s)\n", hash.c_str());
        return 0;
    }
    std::string err;
    for (const auto& c : clips) {
        Track t = c.make();
        if (!WriteIfChanged(out + "/" + c.name + ".wav", EncodeWav(t), &err)) {
            std::fprintf(stderr, "make_sounds: %s\n", err.c_str());
            return 1;
        }
        std::printf("make_sounds: %-9s %.2f s\n", c.name, t.seconds());
    }
    if (!WriteIfChanged(stamp, hash + "\n", &err)) {
        std::fprintf(stderr, "make_sounds: %s\n", err.c_str());
        return 1;
    }
    return 0;
}
