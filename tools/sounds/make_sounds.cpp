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

// One chord of the loop: its root (midi) and whether its third is minor.
struct Chord {
    float root;
    bool minor;
};

// The pad, the bass and the plucked broken chord of one bar.
void AddAccompaniment(Track& t, float start, float beat, Chord c, float pluckGain) {
    const float third = c.root + (c.minor ? 3 : 4), fifth = c.root + 7;
    for (float n : {c.root, third, fifth})
        AddNote(t, {start, 4.6f * beat, MidiHz(n), 0, 0.10f, 0.5f, Wave::Sine, false, 0.05f}, true);
    AddNote(t, {start, 1.8f * beat, MidiHz(c.root - 12), 0, 0.22f, 0.02f, Wave::Triangle}, true);
    AddNote(t, {start + 2 * beat, 1.8f * beat, MidiHz(c.root - 12), 0, 0.18f, 0.02f, Wave::Triangle}, true);
    const float pattern[] = {c.root + 12, third + 12, fifth + 12, third + 12,
                             c.root + 24, fifth + 12, third + 12, fifth + 12};
    for (int k = 0; k < 8; ++k) {
        const float gain = (k % 2 == 0 ? 0.14f : 0.1f) * pluckGain;
        AddNote(t, {start + k * beat * 0.5f, 1.1f * beat, MidiHz(pattern[k]), 0, gain, 0.004f, Wave::Triangle, true},
                true);
    }
}

Track Music() {
    // 16 bars of 4 beats at 80 bpm = 48 s, in four phrases so the ear does not tire of it:
    // A (the chords alone), A' (a bell tune over them), B (a quieter turn to the relative
    // minor) and A'' (the tune again, resolving to the first bar). Notes that run over the
    // end wrap round so the loop has no seam.
    const float beat = 60.0f / 80.0f;
    const Chord C{60, false}, Am{57, true}, F{53, false}, G{55, false}, Em{52, true}, Dm{50, true};
    const Chord bars[16] = {C, Am, F, G, C, Am, F, G, F, G, Em, Am, C, Am, Dm, G};
    Track t(kMusicRate, 16 * 4 * beat);
    for (int bar = 0; bar < 16; ++bar) {
        const bool quiet = bar >= 8 && bar < 12;
        AddAccompaniment(t, bar * 4 * beat, beat, bars[bar], quiet ? 0.7f : 1.0f);
    }
    // The tune: (beat offset in the phrase, length in beats, midi note), played in bars 4-7
    // and again, with its last bar changed, in bars 12-15.
    struct TuneNote {
        float at, beats, note;
    };
    const TuneNote tune[] = {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 2, 72},   {4, 1, 72},     {5, 1, 74},
                             {6, 2, 76},    {8, 1.5f, 77},   {9.5f, 0.5f, 76}, {10, 1, 74}, {11, 1, 72},
                             {12, 3, 74},   {15, 1, 71}};
    const TuneNote ending[] = {{12, 1, 74}, {13, 1, 77}, {14, 2, 79}};
    for (int pass = 0; pass < 2; ++pass) {
        const float phrase = (pass == 0 ? 4 : 12) * 4 * beat;
        for (const auto& n : tune) {
            if (pass == 1 && n.at >= 12) continue;
            AddNote(t, {phrase + n.at * beat, n.beats * beat + 0.6f, MidiHz(n.note), 0, 0.16f, 0.01f, Wave::Sine, true,
                        0.04f},
                    true);
        }
        if (pass == 1) {
            for (const auto& n : ending)
                AddNote(t, {phrase + n.at * beat, n.beats * beat + 0.6f, MidiHz(n.note), 0, 0.16f, 0.01f, Wave::Sine,
                            true, 0.04f},
                        true);
        }
    }
    // The B phrase answers with a few soft high notes.
    const float b = 8 * 4 * beat;
    for (int k = 0; k < 4; ++k)
        AddNote(t, {b + (k * 4 + 2) * beat, 2.5f * beat, MidiHz(84.0f - 3.0f * float(k % 2)), 0, 0.07f, 0.02f,
                    Wave::Sine, true},
                true);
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
