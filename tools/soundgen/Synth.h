#pragma once
// A tiny additive synthesiser for the game's generated sounds: notes of simple waves or filtered
// noise with an attack, an exponential decay and a short fade-out, summed into a mono buffer at
// kRate. Deterministic: the same notes give the same samples on every machine and every run.

#include <cstdint>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;  // samples per second of every generated file

using Samples = std::vector<float>;  // mono, nominal range -1 .. 1

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    double start = 0.0;       // seconds from the start of the buffer
    double length = 0.1;      // seconds, fade-out included
    double freq = 440.0;      // Hz; for noise, the low-pass corner
    double freqEnd = 0.0;     // Hz at the end (exponential glide); 0 keeps freq
    Wave wave = Wave::Sine;
    double gain = 0.5;
    double attack = 0.004;    // seconds
    double decay = 0.0;       // 1/s of the exponential decay after the attack; 0 sustains
    double vibratoHz = 0.0;   // pitch wobble rate
    double vibratoDepth = 0;  // fraction of the pitch
};

double midiToHz(int midiNote);

// Sums the note into `out`, growing it to fit.
void render(Samples& out, const Note& note);

// 16-bit samples, clipped.
std::vector<int16_t> toPcm16(const Samples& samples);

}  // namespace soundgen
