/*
 * Turns a sound name into samples of a set loudness: finishedSound picks the kind, has the music
 * or effect synthesised, and levelTo measures the result and multiplies it by one factor.
 */
#include "Mastering.h"

#include <algorithm>
#include <cmath>

#include "Effects.h"
#include "Music.h"

namespace soundgen {
namespace {

constexpr size_t kWindow = kRate / 20;  // 50 ms

}  // namespace

SoundKind kindOf(const std::string& name) { return isMusic(name) ? SoundKind::Music : SoundKind::Effect; }

// Music leaves headroom for the effects played over it; an effect is as loud as the music's
// loudest moments and never more than a little louder.
LevelTarget targetFor(SoundKind kind) {
    // The peaks add up to 0.95, so music plus one effect stays below full scale.
    return kind == SoundKind::Music ? LevelTarget{0.16f, 0.45f} : LevelTarget{0.17f, 0.5f};
}

Loudness measure(const Samples& samples) {
    Loudness result;
    result.seconds = static_cast<double>(samples.size()) / kRate;
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double s = samples[i];
        result.peak = std::max(result.peak, static_cast<float>(std::fabs(s)));
        sum += s * s;
        // The sample leaving the window is subtracted, so no window is summed afresh.
        if (i >= kWindow) sum -= static_cast<double>(samples[i - kWindow]) * samples[i - kWindow];
        // Windows count once full; a sound shorter than one is judged whole at its last sample.
        if (i + 1 >= kWindow || i + 1 == samples.size()) loudest = std::max(loudest, sum);
    }
    const size_t window = std::min(kWindow, std::max<size_t>(samples.size(), 1));
    result.rms = static_cast<float>(std::sqrt(std::max(0.0, loudest) / static_cast<double>(window)));
    return result;
}

void levelTo(Samples& samples, const LevelTarget& target) {
    const Loudness now = measure(samples);
    // Silence stays as it is, since scaling it would divide by zero.
    if (now.peak <= 0 || now.rms <= 0) return;
    // For an effect with RMS 0.1 and peak 0.8 this is min(1.7, 0.625): the peak limit wins.
    const float scale = std::min(target.rms / now.rms, target.maxPeak / now.peak);
    for (float& s : samples) s *= scale;
}

Samples finishedSound(const std::string& name) {
    const SoundKind kind = kindOf(name);
    Samples samples = kind == SoundKind::Music ? musicFor(name) : effectFor(name);
    levelTo(samples, targetFor(kind));
    return samples;
}

}  // namespace soundgen
