#include "Music.h"

#include <vector>

namespace soundgen {
namespace {

struct Chord {
    int root;         // MIDI note of the bass
    int tones[3];     // MIDI notes of the accompaniment
};

struct Tune {
    double bpm;
    std::vector<Chord> bars;  // one chord per 4/4 bar
    std::vector<int> melody;  // one MIDI note per step, 0 a rest
    int stepsPerBeat;
    bool drums;
};

Note voice(double start, double length, int midi, Wave wave, double gain, double decay) {
    Note n;
    n.start = start;
    n.length = length;
    n.freq = midiToHz(midi);
    n.wave = wave;
    n.gain = gain;
    n.decay = decay;
    n.attack = 0.006;
    return n;
}

Note drum(double start, double length, double from, double to, Wave wave, double gain, double decay) {
    Note n;
    n.start = start;
    n.length = length;
    n.freq = from;
    n.freqEnd = to;
    n.wave = wave;
    n.gain = gain;
    n.decay = decay;
    n.attack = 0.001;
    return n;
}

Samples play(const Tune& tune) {
    const double beat = 60.0 / tune.bpm;
    const double bar = 4 * beat;
    const size_t total = static_cast<size_t>(bar * static_cast<double>(tune.bars.size()) * kRate);
    Samples out;
    for (size_t b = 0; b < tune.bars.size(); ++b) {
        const Chord& chord = tune.bars[b];
        const double t0 = bar * static_cast<double>(b);
        for (int i = 0; i < 4; ++i) {
            const double t = t0 + i * beat;
            // Bass on every beat, accompaniment as rising eighths.
            render(out, voice(t, beat * 0.9, chord.root - 12, Wave::Triangle, 0.45, 2.5));
            render(out, voice(t, beat * 0.45, chord.tones[i % 3], Wave::Sine, 0.16, 4));
            render(out, voice(t + beat / 2, beat * 0.45, chord.tones[(i + 1) % 3], Wave::Sine, 0.16, 4));
            if (tune.drums) {
                if (i % 2 == 0) render(out, drum(t, 0.15, 150, 50, Wave::Sine, 0.6, 18));
                render(out, drum(t + beat / 2, 0.05, 7000, 7000, Wave::Noise, 0.12, 60));
            }
        }
    }
    const double step = beat / tune.stepsPerBeat;
    for (size_t s = 0; s < tune.melody.size(); ++s) {
        if (tune.melody[s] == 0) continue;
        render(out, voice(step * static_cast<double>(s), step * 0.9, tune.melody[s], Wave::Triangle, 0.3, 3));
    }
    out.resize(total, 0.0f);  // every note has ended before the bar line
    return out;
}

// C, A minor, F, G; quarter-note melody.
const Tune kMenuTune = {
    112,
    {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}},
    {72, 76, 79, 76, 81, 79, 76, 72, 77, 81, 79, 77, 74, 79, 77, 74},
    1,
    false,
};

// G, E minor, C, D; eighth-note melody with kick and hi-hat.
const Tune kGameTune = {
    132,
    {{43, {55, 59, 62}}, {40, {52, 55, 59}}, {48, {52, 55, 60}}, {50, {54, 57, 62}}},
    {79, 0, 74, 79, 83, 81, 79, 74, 76, 0, 71, 76, 79, 78, 76, 71,
     72, 76, 79, 84, 83, 79, 76, 72, 74, 78, 81, 86, 84, 81, 78, 74},
    2,
    true,
};

}  // namespace

bool isMusic(const std::string& name) { return name == "bgm1" || name == "bgm2"; }

Samples musicFor(const std::string& name) { return play(name == "bgm2" ? kGameTune : kMenuTune); }

}  // namespace soundgen
