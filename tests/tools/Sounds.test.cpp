// Every sound the generator writes for the sound table, measured as a player hears it: effects
// short and as loud as the music's loud moments, nothing near clipping even when an effect plays
// over the music, and tunes of a minute or more that do not repeat one short figure.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Mastering.h"

namespace {

using soundgen::Loudness;
using soundgen::SoundKind;

std::vector<std::string> soundTableNames() {
    std::ifstream file(std::string(std::getenv("KPX_RESOURCES")) + "/kpx_Doc_JSON/voice.json");
    const std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    std::vector<std::string> names;
    if (doc.HasParseError() || !doc.HasMember("soundUrl")) return names;
    for (const auto& entry : doc["soundUrl"].GetArray())
        if (entry.IsObject() && entry.MemberCount() > 0) names.emplace_back(entry.MemberBegin()->name.GetString());
    return names;
}

// Bounds per kind: loudness (RMS of the loudest 50 ms), peak, length.
struct Bounds {
    float minRms, maxRms, maxPeak;
    double minSeconds, maxSeconds;
};

Bounds boundsFor(SoundKind kind) {
    if (kind == SoundKind::Music) return {0.12f, 0.2f, 0.45f, 60.0, 120.0};
    return {0.08f, 0.2f, 0.5f, 0.04, 2.0};
}

TEST(Sounds, EverySoundOfTheTableIsShortLevelledAndUnclipped) {
    const std::vector<std::string> names = soundTableNames();
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        const SoundKind kind = soundgen::kindOf(name);
        const Loudness loudness = soundgen::measure(soundgen::finishedSound(name));
        const Bounds bounds = boundsFor(kind);
        std::printf("%-16s %-6s peak %.3f  rms %.3f  %.2f s\n", name.c_str(),
                    kind == SoundKind::Music ? "music" : "effect", loudness.peak, loudness.rms, loudness.seconds);
        EXPECT_LE(loudness.peak, bounds.maxPeak) << name;
        EXPECT_GE(loudness.rms, bounds.minRms) << name;
        EXPECT_LE(loudness.rms, bounds.maxRms) << name;
        EXPECT_GE(loudness.seconds, bounds.minSeconds) << name;
        EXPECT_LE(loudness.seconds, bounds.maxSeconds) << name;
    }
    // Any effect over the loudest music stays clear of full scale.
    EXPECT_LT(boundsFor(SoundKind::Effect).maxPeak + boundsFor(SoundKind::Music).maxPeak, 1.0f);
}

// The refused swap was a loud square wave; now as loud as any other effect.
TEST(Sounds, RefusedSwapSitsWithTheMusic) {
    const Loudness error = soundgen::measure(soundgen::finishedSound("error"));
    const Loudness music = soundgen::measure(soundgen::finishedSound("bgm2"));
    EXPECT_LE(error.rms, music.rms * 1.25f);
    EXPECT_LE(error.seconds, 0.4);
}

// Levelling scales down to the peak limit when the loudness target would pass it.
TEST(Sounds, LevellingKeepsThePeakLimit) {
    soundgen::Samples spike(2205, 0.0f);
    spike[1000] = 1.0f;
    soundgen::levelTo(spike, {0.5f, 0.3f});
    EXPECT_FLOAT_EQ(soundgen::measure(spike).peak, 0.3f);
    soundgen::Samples silence(100, 0.0f);
    soundgen::levelTo(silence, {0.2f, 0.5f});
    EXPECT_EQ(soundgen::measure(silence).peak, 0.0f);
}

// A tune does not repeat one short figure: its first 8 seconds come back nowhere else whole.
TEST(Sounds, TunesVaryOverTheirLength) {
    for (const char* name : {"bgm1", "bgm2"}) {
        const soundgen::Samples music = soundgen::finishedSound(name);
        const size_t span = 8 * soundgen::kRate;
        ASSERT_GT(music.size(), 4 * span) << name;
        size_t repeats = 0;
        for (size_t start = span; start + span <= music.size(); start += span / 8) {
            double difference = 0;
            for (size_t i = 0; i < span; i += 7) difference += std::fabs(music[i] - music[start + i]);
            if (difference < 1.0) ++repeats;
        }
        EXPECT_EQ(repeats, 0u) << name;
    }
}

}  // namespace
