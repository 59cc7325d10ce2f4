/*
 * Builds sound by adding notes into a Track's sample buffer and then reshaping that buffer in
 * place. AddNote sums without a limit and never lengthens the track, so size it first, and call
 * Normalise after the last note and after Soften, which changes the peak. EncodeWav only reads the
 * track and clips what still lies outside -1..1.
 */
#include "tools/pipeline/synth.h"

#include <algorithm>
#include <cmath>

namespace pipeline {
namespace {

constexpr double kTau = 6.283185307179586;

double Shape(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTau * p);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(p - 0.5);
        case Wave::SoftSquare: return std::tanh(3.0 * std::sin(kTau * p)) * 0.8;
    }
    return 0;
}

void PutLE(std::vector<uint8_t>& v, uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

}  // namespace

float MidiHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void AddNote(Track& t, const Note& n, bool wrap) {
    const size_t total = t.samples.size();
    if (!total) return;
    const long first = long(std::lround(n.start * t.rate));
    const long count = long(std::lround(n.length * t.rate));
    // The phases are summed sample by sample rather than worked out from time, so glides and
    // vibrato bend the pitch without a jump in the wave.
    double phase = 0, phase2 = 0;
    for (long i = 0; i < count; ++i) {
        double time = double(i) / t.rate;
        double u = double(i) / double(count);
        double f = n.freqEnd > 0 ? n.freq * std::pow(double(n.freqEnd) / n.freq, u) : n.freq;
        if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(kTau * 5.0 * time) / 12.0);
        phase += f / t.rate;
        phase2 += 2.0 * f / t.rate;
        // Quick rise, then an exponential fall that lands on silence at the note's end.
        double env = time < n.attack ? time / n.attack : std::exp(-4.5 * (time - n.attack) / n.length);
        // The exponential alone would stop near exp(-4.5), about 0.011; this straight ramp over
        // the last 4 ms (88 samples at 22050 Hz) takes it down to almost nothing.
        env *= std::min(1.0, (count - i) / (0.004 * t.rate));
        double v = Shape(n.wave, phase);
        if (n.bell) v = 0.8 * v + 0.2 * std::sin(kTau * phase2) * std::exp(-8.0 * u);
        long k = first + i;
        // % keeps the sign of a negative k, so the total is added before a second %: with 100
        // samples, -3 becomes 97 and 205 becomes 5.
        if (wrap) k = ((k % long(total)) + long(total)) % long(total);
        if (k < 0 || k >= long(total)) continue;
        t.samples[size_t(k)] += float(v * env * n.gain);
    }
}

void Soften(Track& t, float cutoffHz, bool loop) {
    const float a = 1.0f - std::exp(-float(kTau) * cutoffHz / float(t.rate));
    float y = 0;
    // A looped track is filtered twice round so its start matches its end.
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
        for (auto& s : t.samples) {
            y += a * (s - y);
            // The first pass of a loop only warms up y; writing in it would filter the samples
            // twice.
            if (!loop || pass == 1) s = y;
        }
}

void Normalise(Track& t, float peak, bool loop) {
    float m = 0;
    for (float s : t.samples) m = std::max(m, std::abs(s));
    if (m > 0)
        for (float& s : t.samples) s *= peak / m;
    if (!loop) {
        // 5 ms at each end, 110 samples at 22050 Hz; the cap at half the track keeps the two fades
        // from overlapping.
        size_t fade = std::min(t.samples.size() / 2, size_t(t.rate / 200));
        for (size_t i = 0; i < fade; ++i) {
            float g = float(i) / float(fade);
            t.samples[i] *= g;
            t.samples[t.samples.size() - 1 - i] *= g;
        }
    }
}

std::vector<uint8_t> EncodeWav(const Track& t) {
    std::vector<uint8_t> v;
    const uint32_t dataBytes = uint32_t(t.samples.size() * 2);
    v.insert(v.end(), {'R', 'I', 'F', 'F'});
    // RIFF counts the bytes after this field: 36 of header plus the samples.
    PutLE(v, 36 + dataBytes, 4);
    v.insert(v.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(v, 16, 4);
    PutLE(v, 1, 2);  // PCM
    PutLE(v, 1, 2);  // mono
    PutLE(v, uint32_t(t.rate), 4);
    PutLE(v, uint32_t(t.rate * 2), 4);
    PutLE(v, 2, 2);
    PutLE(v, 16, 2);
    v.insert(v.end(), {'d', 'a', 't', 'a'});
    PutLE(v, dataBytes, 4);
    for (float s : t.samples) {
        int q = int(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLE(v, uint32_t(uint16_t(int16_t(q))), 2);
    }
    return v;
}

}  // namespace pipeline
