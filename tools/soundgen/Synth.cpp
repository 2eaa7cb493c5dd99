/*
 * Renders Notes into a float buffer and converts such buffers to 16-bit samples. For each sample,
 * render works out the gliding pitch, takes a value from waveAt or from filtered noise, shapes it
 * with envelope and adds it to what the buffer already holds, which is how notes mix.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFadeOut = 0.012;  // seconds; every note ends at zero so nothing clicks

// Per-note noise source: a fixed-seed linear congruential generator, so files are reproducible.
class Noise {
public:
    explicit Noise(uint32_t seed) : m_state(seed) {}
    double next() {
        // Unsigned wraparound serves as the modulus; the top 24 bits then map to -1 up to just
        // below 1.
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / 8388608.0 - 1.0;
    }

private:
    uint32_t m_state;
};

double waveAt(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2.0 * kPi * p);
        case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
        case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Saw: return 0.8 * (2.0 * p - 1.0);
        // render makes noise itself, as it needs filter state from sample to sample.
        case Wave::Noise: return 0.0;
    }
    return 0.0;
}

// Attack, decay and closing fade multiply, so a note shorter than attack plus fade never reaches
// full level. Decay counts from the end of the attack.
double envelope(const Note& note, double t) {
    double level = note.attack > 0 && t < note.attack ? t / note.attack : 1.0;
    if (note.decay > 0 && t > note.attack) level *= std::exp(-(t - note.attack) * note.decay);
    const double left = note.length - t;
    if (left < kFadeOut) level *= std::max(0.0, left / kFadeOut);
    return level;
}

}  // namespace

double midiToHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void render(Samples& out, const Note& note) {
    const auto first = static_cast<size_t>(std::lround(note.start * kRate));
    const auto count = static_cast<size_t>(std::lround(note.length * kRate));
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    const double endFreq = note.freqEnd > 0 ? note.freqEnd : note.freq;
    // The seed comes from position and length, so a note gets the same noise on every run.
    Noise noise(static_cast<uint32_t>(first * 2654435761u + count));
    double phase = 0.0;
    double lowPassed = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        double freq = note.freq * std::pow(endFreq / note.freq, progress);
        if (note.vibratoDepth > 0) freq *= 1.0 + note.vibratoDepth * std::sin(2.0 * kPi * note.vibratoHz * t);
        double value;
        if (note.wave == Wave::Noise) {
            // One-pole low-pass whose corner follows the glide.
            const double a = 1.0 - std::exp(-2.0 * kPi * freq / kRate);
            lowPassed += a * (noise.next() - lowPassed);
            value = lowPassed * 1.5;
        } else {
            value = waveAt(note.wave, phase);
            // Summing the phase step by step keeps the wave continuous while glide and vibrato
            // change the pitch.
            phase += freq / kRate;
        }
        out[first + i] += static_cast<float>(value * note.gain * envelope(note, t));
    }
}

std::vector<int16_t> toPcm16(const Samples& samples) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples) {
        // Overlapping notes can sum past 1, which would not fit in int16_t.
        const float clipped = std::clamp(s, -1.0f, 1.0f);
        pcm.push_back(static_cast<int16_t>(std::lround(clipped * 32767.0f)));
    }
    return pcm;
}

}  // namespace soundgen
