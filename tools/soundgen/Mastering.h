#pragma once
// The finished sound of every name of the sound table: synthesised (music or effect) and brought
// to the loudness of its kind, so that effects sit with the music under them and nothing clips
// when they play together.
//
// Loudness is measured as the RMS of the loudest 50 ms window (what the ear hears of a short
// effect), and the peak as the largest sample magnitude.

#include <string>

#include "Synth.h"

namespace soundgen {

enum class SoundKind { Effect, Music };

struct Loudness {
    float peak = 0;     // largest |sample|
    float rms = 0;      // RMS of the loudest 50 ms window
    double seconds = 0;
};

// Target loudness and the highest peak a kind may reach.
struct LevelTarget {
    float rms;
    float maxPeak;
};

SoundKind kindOf(const std::string& name);
LevelTarget targetFor(SoundKind kind);
Loudness measure(const Samples& samples);

// Scales to the target loudness, or lower where the peak would pass the kind's highest peak.
void levelTo(Samples& samples, const LevelTarget& target);

// Synthesised and levelled.
Samples finishedSound(const std::string& name);

}  // namespace soundgen
