/*
 * Builds the samples of one sound effect from its name. effectFor looks the name up in a table of
 * small functions and runs the one it finds; any other name gets a blip pitched by pitchOf.
 * Recipes describe Notes with tone, glide and wobble, and of or arpeggio pass them to render,
 * which mixes them into one buffer. Layers are placed by their start times, not by their order,
 * and operator+ lays whole buffers over each other.
 */
#include "Effects.h"

// Effects by name. Times in seconds, pitches in Hz or MIDI notes.

#include <functional>
#include <map>

namespace soundgen {
namespace {

// decay is an exponential rate per second: 10 leaves about 37 percent 0.1 s after the attack, and
// 0 holds the level until the closing fade. With Wave::Noise, hz is the corner of a low-pass
// filter, so a lower value sounds duller.
Note tone(double start, double length, double hz, Wave wave = Wave::Sine, double gain = 0.5, double decay = 0.0) {
    Note n;
    n.start = start;
    n.length = length;
    n.freq = hz;
    n.wave = wave;
    n.gain = gain;
    n.decay = decay;
    return n;
}

// The pitch moves by equal ratios: 400 to 1600 passes 800 halfway. Both ends must be above zero,
// since render divides by the first and takes a second of zero or less as no glide.
Note glide(double start, double length, double from, double to, Wave wave, double gain, double decay) {
    Note n = tone(start, length, from, wave, gain, decay);
    n.freqEnd = to;
    return n;
}

// depth is a fraction of the current pitch: 0.05 at 1000 Hz swings between 950 and 1050, hz times
// a second.
Note wobble(Note n, double hz, double depth) {
    n.vibratoHz = hz;
    n.vibratoDepth = depth;
    return n;
}

// The buffer grows to the latest note end, and notes sound together wherever their times overlap.
Samples of(std::initializer_list<Note> notes) {
    Samples out;
    for (const Note& n : notes) render(out, n);
    return out;
}

// Notes one after another, `step` apart, each `length` long.
Samples arpeggio(std::initializer_list<int> midi, double step, double length, Wave wave, double decay,
                 double start = 0.0) {
    // With step shorter than length the notes ring into each other. A start above zero leaves
    // silence in front, so that operator+ can put the run after another layer.
    Samples out;
    double t = start;
    for (int m : midi) {
        render(out, tone(t, length, midiToHz(m), wave, 0.4, decay));
        t += step;
    }
    return out;
}

// a is a copy, padded with silence to the longer length before the sum. Values may pass 1 here;
// levelTo scales the finished sound.
Samples operator+(Samples a, const Samples& b) {
    if (a.size() < b.size()) a.resize(b.size(), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
    return a;
}

// The upper partials are not whole multiples of f, which makes the tone metallic, and they fade
// faster and end sooner, leaving the plain sine to ring out.
Samples bell(int midi) {
    const double f = midiToHz(midi);
    return of({tone(0, 0.6, f, Wave::Sine, 0.5, 6), tone(0, 0.4, f * 2.76, Wave::Sine, 0.15, 9),
               tone(0, 0.3, f * 5.4, Wave::Sine, 0.05, 14)});
}

// The order of the arguments sets the direction: 1800 to 300 falls, 300 to 1800 rises. The noise
// burst at the front is the same either way.
Samples laser(double from, double to) {
    return of({glide(0, 0.3, from, to, Wave::Saw, 0.45, 6), glide(0, 0.1, 5000, 2000, Wave::Noise, 0.3, 20)});
}

// The closing noise filter darkens the blast while a sine drops below it. The sine stops at 70
// percent of length, so a 0.6 s blast has 0.42 s of it.
Samples explosion(double start, double length) {
    return of({glide(start, length, 2600, 160, Wave::Noise, 0.9, 5),
               glide(start, length * 0.7, 110, 40, Wave::Sine, 0.7, 6)});
}

using Recipe = std::function<Samples()>;

// Built on the first call and shared afterwards. An entry holds a function, so no sound is
// rendered until effectFor runs it. Keys must match the requested name exactly; a misspelt key
// gives no error, just the fallback blip.
const std::map<std::string, Recipe>& recipes() {
    using W = Wave;
    static const std::map<std::string, Recipe> table = {
        // Buttons, coins and the HUD.
        {"btnClick", [] { return of({tone(0, 0.05, 1400, W::Sine, 0.6, 60), tone(0, 0.04, 700, W::Triangle, 0.3, 70)}); }},
        {"goldDeduction",
         [] { return of({tone(0, 0.08, 988, W::Triangle, 0.35), tone(0.07, 0.3, 1319, W::Triangle, 0.35, 10)}); }},
        {"collect",
         [] {
             return of({glide(0, 0.14, 600, 1300, W::Sine, 0.5, 8), glide(0, 0.14, 1200, 2600, W::Triangle, 0.15, 10)});
         }},
        {"complete", [] { return arpeggio({72, 76, 79}, 0.08, 0.25, W::Triangle, 8); }},
        {"targetComplete",
         [] {
             // The three notes start at 0, 0.1 and 0.2, so the start of 0.3 puts the long top
             // note, and the low one under it, on the next step.
             return arpeggio({72, 76, 79}, 0.1, 0.25, W::Triangle, 7) + arpeggio({84}, 0.1, 0.7, W::Triangle, 4, 0.3) +
                    of({tone(0.3, 0.7, midiToHz(60), W::Sine, 0.3, 3)});
         }},
        {"shock",
         [] { return of({glide(0, 0.25, 3000, 400, W::Noise, 0.6, 6), glide(0, 0.2, 160, 60, W::Sine, 0.5, 8)}); }},
        {"showTarget",
         [] { return of({glide(0, 0.3, 400, 3000, W::Noise, 0.5, 2), glide(0, 0.3, 300, 900, W::Sine, 0.2, 3)}); }},
        {"showTargetClose",
         [] { return of({glide(0, 0.3, 3000, 400, W::Noise, 0.5, 2), glide(0, 0.3, 900, 300, W::Sine, 0.2, 3)}); }},
        {"addTime",
         [] { return of({tone(0, 0.1, 880, W::Triangle, 0.45, 6), tone(0.09, 0.25, 1175, W::Triangle, 0.45, 8)}); }},
        {"timeWarning", [] { return of({tone(0, 0.12, 880, W::Triangle, 0.35, 10)}); }},
        // Result screens and the gift box.
        {"win",
         [] {
             // Steps of 0.15 put the run at 0, 0.15 and 0.3; the final chord enters at 0.45, just
             // as the third note ends.
             return arpeggio({72, 76, 79}, 0.15, 0.15, W::Triangle, 2) + arpeggio({84}, 0.1, 0.8, W::Triangle, 2.5, 0.45) +
                    of({tone(0.45, 0.8, midiToHz(48), W::Triangle, 0.15, 2.5), tone(0.45, 0.8, midiToHz(64), W::Sine, 0.2, 2.5)});
         }},
        {"lose",
         [] {
             return arpeggio({67, 66, 65}, 0.3, 0.3, W::Triangle, 1.5) +
                    of({wobble(tone(0.9, 0.8, midiToHz(64), W::Triangle, 0.4, 2), 6, 0.015)});
         }},
        {"popStar", [] { return of({glide(0, 0.08, 1600, 500, W::Sine, 0.6, 20)}); }},
        {"ui_winstar1", [] { return bell(84); }},
        {"ui_winstar2", [] { return bell(88); }},
        {"ui_winstar3", [] { return bell(91); }},
        {"ui_open_chest",
         [] {
             // The run starts at 0.25, slightly before the creak ends at 0.3, so there is no gap
             // between them.
             return of({wobble(glide(0, 0.3, 110, 90, W::Saw, 0.3, 3), 12, 0.05), tone(0, 0.3, 800, W::Noise, 0.3, 6)}) +
                    arpeggio({84, 88, 91, 96}, 0.06, 0.3, W::Sine, 6, 0.25);
         }},
        // The board.
        {"drop1", [] { return of({glide(0, 0.09, 200, 90, W::Sine, 0.7, 25)}); }},
        {"xiediao", [] { return of({glide(0, 0.09, 520, 330, W::Triangle, 0.5, 18)}); }},
        // A soft two-note "uh-oh" falling a fourth, rounded off by a low thump.
        {"error",
         [] {
             return of({tone(0, 0.1, 440, W::Triangle, 0.4, 16), tone(0.1, 0.16, 330, W::Triangle, 0.4, 12),
                        glide(0, 0.12, 180, 110, W::Sine, 0.3, 20)});
         }},
        {"elimate", [] { return of({tone(0, 0.22, 1047, W::Sine, 0.4, 12), tone(0, 0.22, 1568, W::Sine, 0.25, 14)}); }},
        {"tips", [] { return of({tone(0, 0.3, 1319, W::Sine, 0.5, 9), tone(0, 0.2, 2637, W::Sine, 0.1, 12)}); }},
        {"hecheng",
         [] {
             return of({wobble(glide(0, 0.35, 400, 1600, W::Sine, 0.4, 3), 18, 0.03)}) +
                    arpeggio({79, 84, 88}, 0.08, 0.15, W::Triangle, 10, 0.15);
         }},
        {"skillBomb", [] { return explosion(0, 0.6); }},
        {"skillH", [] { return laser(1800, 300); }},
        {"skillV", [] { return laser(300, 1800); }},
        {"skillHV", [] { return laser(1800, 300) + laser(300, 1800); }},
        {"skillX", [] { return of({wobble(glide(0, 0.35, 1200, 250, W::Triangle, 0.35, 5), 30, 0.05)}); }},
        {"caiqiu",
         [] {
             // Notes last five steps, so up to five sound at once. The last starts at 0.36 and
             // ends at 0.56, inside the 0.6 s of noise.
             return arpeggio({84, 88, 91, 86, 89, 93, 88, 91, 96, 100}, 0.04, 0.2, W::Sine, 10) +
                    of({tone(0, 0.6, 6000, W::Noise, 0.15, 4)});
         }},
        // Boosters: hammer, shovel, missile, bottle.
        {"prop1",
         [] {
             return of({tone(0, 0.12, 1200, W::Noise, 0.6, 30), tone(0, 0.15, 220, W::Triangle, 0.3, 20),
                        tone(0, 0.2, 90, W::Sine, 0.6, 15)});
         }},
        {"prop2",
         [] { return of({glide(0, 0.35, 1800, 900, W::Noise, 0.5, 4), tone(0, 0.2, 180, W::Triangle, 0.3, 10)}); }},
        {"prop3", [] { return of({glide(0, 0.4, 500, 4000, W::Noise, 0.4, 0)}) + explosion(0.4, 0.5); }},
        {"prop4",
         [] {
             Samples out;
             // Each glide lasts 0.06 of its 0.08 slot, which leaves a short gap between them, and
             // each starts higher: 400 to 900 first, 640 to 1220 last.
             for (int i = 0; i < 5; ++i) render(out, glide(0.08 * i, 0.06, 400 + 60 * i, 900 + 80 * i, W::Sine, 0.5, 10));
             return out;
         }},
        // Sounds named by the piece, tile and overlay tables.
        {"objRemove",
         [] {
             return of({glide(0, 0.12, 880, 1320, W::Sine, 0.45, 15), tone(0, 0.1, 440, W::Triangle, 0.2, 20)});
         }},
        {"crateBreak",
         [] { return of({tone(0, 0.18, 1500, W::Noise, 0.6, 18), glide(0, 0.12, 180, 120, W::Triangle, 0.3, 25)}); }},
        {"seedMerge",
         [] {
             return of({glide(0, 0.15, 330, 500, W::Triangle, 0.45, 10), tone(0.05, 0.15, 660, W::Sine, 0.25, 12)});
         }},
        {"sproutBloom", [] { return arpeggio({76, 81, 88}, 0.05, 0.2, W::Sine, 10); }},
        {"jellyRemove", [] { return of({wobble(glide(0, 0.2, 300, 150, W::Sine, 0.6, 8), 25, 0.08)}); }},
        {"carpetRemove", [] { return of({glide(0, 0.2, 2000, 800, W::Noise, 0.5, 10)}); }},
        {"lockRemove",
         [] {
             return of({tone(0, 0.06, 1568, W::Triangle, 0.3, 40), tone(0, 0.15, 2349, W::Sine, 0.3, 20),
                        tone(0, 0.05, 4000, W::Noise, 0.3, 40)});
         }},
        {"netRemove",
         [] { return of({tone(0, 0.08, 3500, W::Noise, 0.5, 30), glide(0, 0.1, 880, 440, W::Triangle, 0.3, 20)}); }},
        {"iceRemove",
         [] {
             return of({glide(0, 0.2, 6000, 2500, W::Noise, 0.5, 12), tone(0, 0.2, 2093, W::Sine, 0.25, 15),
                        tone(0, 0.15, 3136, W::Sine, 0.15, 18)});
         }},
    };
    return table;
}

// A stable pitch for a name without a recipe.
double pitchOf(const std::string& name) {
    // FNV-1a with 32-bit wraparound, written out because std::hash may differ between libraries.
    // Reading bytes as unsigned char keeps non-ASCII names independent of the signedness of char.
    // The result is a whole number from 400 to 1199 Hz, so two names can share a pitch.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
    return 400.0 + hash % 800;
}

}  // namespace

bool hasEffectRecipe(const std::string& name) { return recipes().count(name) != 0; }

Samples effectFor(const std::string& name) {
    const auto recipe = recipes().find(name);
    if (recipe != recipes().end()) return recipe->second();
    return of({tone(0, 0.12, pitchOf(name), Wave::Triangle, 0.5, 15)});
}

}  // namespace soundgen
