#include "Music.h"

#include <vector>

namespace soundgen {
namespace {

struct Chord {
    int root;      // MIDI note of the bass
    int tones[3];  // MIDI notes of the accompaniment
};

// Four bars of the form of a tune: a chord per bar, a melody figure per bar and how busy the
// rhythm section plays.
struct Section {
    std::vector<Chord> bars;
    std::vector<std::vector<int>> melody;  // per bar, one MIDI note per step, 0 a rest
    int transpose = 0;                     // added to the melody of this section
    bool drums = false;
    bool arpeggio = true;                  // accompaniment as rising eighths, else held chords
};

struct Tune {
    double bpm;
    int stepsPerBeat;
    std::vector<Section> form;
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

void playBar(Samples& out, const Section& section, size_t index, double t0, double beat, int stepsPerBeat) {
    const Chord& chord = section.bars[index % section.bars.size()];
    for (int i = 0; i < 4; ++i) {
        const double t = t0 + i * beat;
        render(out, voice(t, beat * 0.9, chord.root - 12, Wave::Triangle, 0.45, 2.5));
        if (section.arpeggio) {
            render(out, voice(t, beat * 0.45, chord.tones[i % 3], Wave::Sine, 0.16, 4));
            render(out, voice(t + beat / 2, beat * 0.45, chord.tones[(i + 1) % 3], Wave::Sine, 0.16, 4));
        } else if (i % 2 == 0) {
            for (int tone : chord.tones) render(out, voice(t, beat * 1.9, tone, Wave::Sine, 0.1, 1.2));
        }
        if (section.drums) {
            if (i % 2 == 0) render(out, drum(t, 0.15, 150, 50, Wave::Sine, 0.6, 18));
            if (i % 2 == 1) render(out, drum(t, 0.09, 2500, 1200, Wave::Noise, 0.22, 30));
            render(out, drum(t + beat / 2, 0.05, 7000, 7000, Wave::Noise, 0.12, 60));
        }
    }
    const std::vector<int>& figure = section.melody[index % section.melody.size()];
    const double step = beat / stepsPerBeat;
    for (size_t s = 0; s < figure.size(); ++s) {
        if (figure[s] == 0) continue;
        render(out, voice(t0 + step * static_cast<double>(s), step * 0.9, figure[s] + section.transpose,
                          Wave::Triangle, 0.3, 3));
    }
}

Samples play(const Tune& tune) {
    const double beat = 60.0 / tune.bpm;
    const double bar = 4 * beat;
    size_t bars = 0;
    for (const Section& section : tune.form) bars += section.bars.size();
    Samples out;
    double t0 = 0;
    for (const Section& section : tune.form)
        for (size_t b = 0; b < section.bars.size(); ++b, t0 += bar)
            playBar(out, section, b, t0, beat, tune.stepsPerBeat);
    out.resize(static_cast<size_t>(bar * static_cast<double>(bars) * kRate), 0.0f);  // notes end before the bar line
    return out;
}

// The menu tune: C, A minor, F, G and a bridge on F, G, E minor, A minor; quarter notes. Form
// A A' B A'' B' A (held chords in the second B), 28 bars at 112 bpm: a minute.
Tune menuTune() {
    const std::vector<Chord> verse = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
    const std::vector<Chord> bridge = {{41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {55, 59, 64}}, {45, {57, 60, 64}}};
    const std::vector<std::vector<int>> a = {{72, 76, 79, 76}, {81, 79, 76, 72}, {77, 81, 79, 77}, {74, 79, 77, 74}};
    const std::vector<std::vector<int>> a2 = {{72, 76, 79, 84}, {81, 0, 79, 76}, {77, 76, 74, 72}, {74, 71, 74, 0}};
    const std::vector<std::vector<int>> a3 = {{79, 0, 76, 72}, {76, 72, 69, 0}, {72, 77, 81, 84}, {83, 79, 74, 71}};
    const std::vector<std::vector<int>> b = {{81, 0, 77, 72}, {79, 0, 74, 71}, {76, 79, 83, 79}, {76, 0, 72, 0}};
    const std::vector<std::vector<int>> b2 = {{77, 81, 84, 81}, {79, 83, 86, 83}, {79, 76, 71, 76}, {72, 0, 0, 0}};
    Section sa{verse, a, 0, false, true}, sa2{verse, a2, 0, false, true}, sa3{verse, a3, 0, false, true};
    Section sb{bridge, b, 0, false, true}, sb2{bridge, b2, 0, false, false};
    Section coda{verse, a, 0, false, false};
    return {112, 1, {sa, sa2, sb, sa3, sb2, sa2, coda}};
}

// The game tune: G, E minor, C, D and a bridge on C, D, B minor, E minor; eighth notes with kick,
// snare and hi-hat. Form A A' B A B' (no drums) A'' B A', 32 bars plus a turnaround, 36 bars at
// 132 bpm: 65 seconds.
Tune gameTune() {
    const std::vector<Chord> verse = {{43, {55, 59, 62}}, {40, {52, 55, 59}}, {48, {52, 55, 60}}, {50, {54, 57, 62}}};
    const std::vector<Chord> bridge = {{48, {52, 55, 60}}, {50, {54, 57, 62}}, {47, {54, 59, 62}}, {40, {52, 55, 59}}};
    const std::vector<std::vector<int>> a = {{79, 0, 74, 79, 83, 81, 79, 74}, {76, 0, 71, 76, 79, 78, 76, 71},
                                             {72, 76, 79, 84, 83, 79, 76, 72}, {74, 78, 81, 86, 84, 81, 78, 74}};
    const std::vector<std::vector<int>> a2 = {{79, 0, 74, 79, 83, 0, 86, 83}, {76, 0, 79, 83, 79, 0, 76, 0},
                                              {72, 0, 76, 79, 84, 0, 79, 76}, {74, 0, 78, 0, 81, 0, 78, 0}};
    const std::vector<std::vector<int>> a3 = {{83, 81, 79, 74, 79, 0, 0, 74}, {76, 79, 83, 0, 81, 79, 76, 0},
                                              {79, 76, 72, 76, 79, 84, 0, 0}, {81, 78, 74, 78, 81, 0, 86, 0}};
    const std::vector<std::vector<int>> b = {{76, 0, 0, 79, 0, 0, 84, 0}, {78, 0, 0, 81, 0, 0, 86, 0},
                                             {83, 0, 81, 0, 78, 0, 74, 0}, {79, 0, 76, 0, 71, 0, 0, 0}};
    const std::vector<std::vector<int>> b2 = {{84, 83, 79, 76, 72, 0, 0, 0}, {86, 84, 81, 78, 74, 0, 0, 0},
                                              {83, 81, 78, 74, 71, 0, 0, 0}, {79, 76, 71, 67, 0, 0, 0, 0}};
    const std::vector<std::vector<int>> turn = {{79, 0, 0, 0, 74, 0, 0, 0}, {76, 0, 0, 0, 71, 0, 0, 0},
                                                {72, 0, 0, 0, 76, 0, 0, 0}, {74, 0, 78, 0, 81, 0, 0, 0}};
    Section sa{verse, a, 0, true, true}, sa2{verse, a2, 0, true, true}, sa3{verse, a3, 0, true, true};
    Section sb{bridge, b, 0, true, true}, sb2{bridge, b2, 0, false, false};
    Section st{verse, turn, 0, false, true};
    return {132, 2, {sa, sa2, sb, sa, sb2, sa3, sb, sa2, st}};
}

}  // namespace

bool isMusic(const std::string& name) { return name == "bgm1" || name == "bgm2"; }

Samples musicFor(const std::string& name) { return play(name == "bgm2" ? gameTune() : menuTune()); }

}  // namespace soundgen
