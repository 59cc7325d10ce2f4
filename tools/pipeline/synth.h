#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pipeline {

// Mono floating-point audio being assembled, -1..1.
struct Track {
    int rate = 22050;
    std::vector<float> samples;
    explicit Track(int sampleRate, float seconds = 0)
        : rate(sampleRate), samples(size_t(seconds * float(sampleRate) + 0.5f), 0.0f) {}
    float seconds() const { return float(samples.size()) / float(rate); }
};

enum class Wave { Sine, Triangle, SoftSquare };

// One note: a tone with a pitch glide and an attack/decay envelope. Bell adds a quiet
// octave partial for a glassy ring.
struct Note {
    float start = 0;       // seconds
    float length = 0.2f;   // seconds until silent
    float freq = 440;      // Hz at the start
    float freqEnd = 0;     // Hz at the end (0: no glide)
    float gain = 0.5f;
    float attack = 0.005f;
    Wave wave = Wave::Sine;
    bool bell = false;
    float vibrato = 0;     // depth in semitones
};

// Mixes the note into the track; with `wrap`, what runs past the end continues at the
// start (seamless loops).
void AddNote(Track& t, const Note& n, bool wrap = false);
// A midi note number's frequency (69 = A 440 Hz).
float MidiHz(float midi);
// Scales so the loudest sample reaches `peak` (0..1); gentle fades at both ends unless looped.
void Normalise(Track& t, float peak, bool loop);
// A soft low-pass (one pole) to take the edge off bright waves.
void Soften(Track& t, float cutoffHz, bool loop);
// 16-bit mono PCM WAV bytes.
std::vector<uint8_t> EncodeWav(const Track& t);

}  // namespace pipeline
