/*
 * Checks what SdlAudioBackend puts into the output buffer and what it reports through effects()
 * and music(). SetUp writes short WAV files of constant samples into a fresh directory and makes
 * that the only search path, so a mixed value tells which voices were heard: 1000 for the tone,
 * 2000 for the music, 3000 for both. The tests start voices, advance them by a known number of
 * frames and compare samples and positions. Two differ: one lets the device run by itself, and the
 * last does without the fixture to open a driver that finds no card.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/host/SdlAudioBackend.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "support/ScopedEnvironment.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using engine::SdlAudioBackend;

// A RIFF/WAVE PCM file; 8-bit samples are written unsigned, as the format stores them.
void writeWav(const fs::path& path, int rate, int channels, int bits, const std::vector<int>& samples) {
    std::string b;
    // Appends the low bytes of v, least significant first, as RIFF wants them whatever the host's
    // byte order: put(22050, 4) gives 22 56 00 00 in hex.
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * static_cast<size_t>(bits / 8));
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. For tone.wav, 2205 samples of 2 bytes give 36 + 4410 = 4446.
    put(36 + dataBytes, 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 44100 and 2 for 22050 Hz mono 16-bit.
    put(static_cast<uint32_t>(rate * channels * bits / 8), 4);
    put(static_cast<uint32_t>(channels * bits / 8), 2);
    put(static_cast<uint32_t>(bits), 2);
    b += "data";
    put(dataBytes, 4);
    // An 8-bit 64 is stored as 192. A negative 16-bit sample keeps its two's complement in the low
    // two bytes: -30000 becomes 0x8AD0, written D0 8A.
    for (int s : samples) put(bits == 8 ? static_cast<uint32_t>(s + 128) : static_cast<uint32_t>(s), bits / 8);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test loads it.
    std::ofstream(path, std::ios::binary) << b;
}

std::vector<int> constant(size_t count, int value) { return std::vector<int>(count, value); }

// A backend on the dummy driver in 22050 Hz mono, the format of the files below, so samples pass
// through unconverted; the device stays paused and the tests advance playback with mix().
class SdlAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // Must come before open(), because SDL picks its driver from this variable when audio is
        // initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // mkdtemp() writes the final name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/kpx-sdlaudio-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        writeWav(m_dir / "tone.wav", 22050, 1, 16, constant(2205, 1000));
        writeWav(m_dir / "music.wav", 22050, 1, 16, constant(1000, 2000));
        writeWav(m_dir / "loud.wav", 22050, 1, 16, constant(441, 30000));
        writeWav(m_dir / "loud_negative.wav", 22050, 1, 16, constant(441, -30000));
        // Interleaved stereo: 1103 frames of two samples, about 0.1 s at 11025 Hz.
        writeWav(m_dir / "stereo8.wav", 11025, 2, 8, constant(2 * 1103, 64));
        writeWav(m_dir / "empty.wav", 22050, 1, 16, {});
        writeWav(m_dir / "half_frame.wav", 22050, 2, 16, {5});  // one sample of a stereo frame
        std::ofstream(m_dir / "garbage.wav") << "not a wave file";
        // FileUtils is one instance for the whole process, so its paths are kept here and put back
        // in TearDown for the tests that follow.
        m_previousPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({m_dir.string()});
        ASSERT_TRUE(backend.open(paused()));
        // The exact sample values expected below hold only if the device really got this format; a
        // failed assertion here keeps the test body from running.
        ASSERT_EQ(backend.frequency(), 22050);
        ASSERT_EQ(backend.channels(), 1);
    }
    void TearDown() override {
        backend.close();
        engine::FileUtils::instance().setSearchPaths(m_previousPaths);
        fs::remove_all(m_dir);
    }

    static engine::SdlAudioOptions paused() {
        engine::SdlAudioOptions options;
        options.frequency = 22050;
        options.channels = 1;
        options.bufferFrames = 512;
        options.startDevice = false;
        return options;
    }
    std::vector<int16_t> mix(size_t frames) {
        // The filler is a value no test expects, so frames that mix() left unwritten would not
        // pass for silence. One sample per frame is enough because the device is mono.
        std::vector<int16_t> out(frames, 12345);
        backend.mix(out.data(), frames);
        return out;
    }
    static bool all(const std::vector<int16_t>& samples, int16_t value) {
        for (int16_t s : samples)
            if (s != value) return false;
        return true;
    }

    SdlAudioBackend backend;
    fs::path m_dir;
    std::vector<std::string> m_previousPaths;
};

TEST_F(SdlAudioBackendTest, aLoadedEffectPlaysEveryFrameOnceAndThenEnds) {
    backend.playEffect(1, "tone.wav", false);
    ASSERT_EQ(backend.effects().size(), 1u);
    EXPECT_EQ(backend.effects()[0].frames, 2205u);

    // Stops one frame short of the end: the voice must still be listed, with position 2204 of
    // 2205.
    EXPECT_TRUE(all(mix(2204), 1000));
    ASSERT_EQ(backend.effects().size(), 1u);
    EXPECT_EQ(backend.effects()[0].position, 2204u);

    const std::vector<int16_t> tail = mix(100);  // the last frame, then silence
    EXPECT_EQ(tail[0], 1000);
    EXPECT_TRUE(all(std::vector<int16_t>(tail.begin() + 1, tail.end()), 0));
    EXPECT_TRUE(backend.effects().empty());
}

TEST_F(SdlAudioBackendTest, aFileOfAnotherFormatIsConvertedToTheDeviceFormatOnLoad) {
    backend.playEffect(1, "stereo8.wav", false);  // 11025 Hz stereo 8-bit, 0.1 s
    ASSERT_EQ(backend.effects().size(), 1u);
    const size_t frames = backend.effects()[0].frames;
    // Doubling the rate turns 1103 frames into about 2206; the margin leaves room for what the
    // resampler adds or drops at the ends.
    EXPECT_NEAR(static_cast<double>(frames), 2206.0, 30.0);
    // Sample 500 lies well away from both ends, where resampling can distort the constant level.
    // Both channels hold the same value, so the step to mono keeps it.
    const std::vector<int16_t> middle = mix(1000);
    EXPECT_NEAR(middle[500], 64 * 256, 600);  // 8-bit 64 above the midpoint is a quarter of full scale
}

TEST_F(SdlAudioBackendTest, aFileThatCannotBeLoadedPlaysNothingAndIsTriedOnce) {
    for (const char* name : {"missing.wav", "garbage.wav", "empty.wav", "half_frame.wav"}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        backend.playEffect(1, name, false);
        backend.playEffect(2, name, true);
        EXPECT_TRUE(backend.effects().empty());
        // Two requests but one log line: the second must not try the file again, even though it
        // asks for a loop.
        EXPECT_EQ(log.count(name), 1);
        EXPECT_TRUE(all(mix(64), 0));  // a looping voice of no frames would never return
    }
}

TEST_F(SdlAudioBackendTest, musicLoopsPausesResumesAndStops) {
    backend.playMusic("music.wav", true);
    EXPECT_TRUE(all(mix(2500), 2000));  // two and a half times round
    EXPECT_EQ(backend.music().path, "music.wav");
    // 2500 frames are two rounds of 1000 and 500 of the third.
    EXPECT_EQ(backend.music().position, 500u);

    backend.pauseMusic();
    EXPECT_TRUE(all(mix(300), 0));
    EXPECT_EQ(backend.music().position, 500u);
    EXPECT_TRUE(backend.music().paused);

    backend.resumeMusic();
    EXPECT_TRUE(all(mix(300), 2000));
    EXPECT_EQ(backend.music().position, 800u);

    backend.stopMusic();
    EXPECT_EQ(backend.music().path, "");
    EXPECT_TRUE(all(mix(300), 0));
}

TEST_F(SdlAudioBackendTest, aNewTrackReplacesTheOldOneAndAFailedOneLeavesSilence) {
    backend.playMusic("music.wav", true);
    // Moves the old track off its start, so that position 0 below can only belong to the new one.
    mix(300);
    backend.playMusic("tone.wav", true);
    EXPECT_EQ(backend.music().path, "tone.wav");
    EXPECT_EQ(backend.music().position, 0u);
    EXPECT_TRUE(all(mix(10), 1000));

    backend.playMusic("missing.wav", true);
    EXPECT_EQ(backend.music().path, "");
    EXPECT_TRUE(all(mix(10), 0));
}

TEST_F(SdlAudioBackendTest, musicWithoutLoopEndsAfterItsLastFrame) {
    backend.playMusic("music.wav", false);
    // Exactly the track's length: it must be gone once the last frame is mixed, not one mix()
    // later.
    mix(1000);
    EXPECT_EQ(backend.music().path, "");
    EXPECT_TRUE(all(mix(10), 0));
}

TEST_F(SdlAudioBackendTest, voicesAddUpAndClipAtTheLimitsInsteadOfWrapping) {
    backend.playMusic("music.wav", true);
    backend.playEffect(1, "tone.wav", false);
    EXPECT_TRUE(all(mix(100), 3000));
    // Clears both voices, or the tone and the music would add to the sums below.
    backend.stopMusic();
    backend.stopAllEffects();

    backend.playEffect(2, "loud.wav", false);
    backend.playEffect(3, "loud.wav", false);
    // 30000 + 30000 = 60000 is above 32767; wrapped to 16 bits it would come out as -5536.
    EXPECT_TRUE(all(mix(100), INT16_MAX));
    backend.stopAllEffects();

    backend.playEffect(4, "loud_negative.wav", false);
    backend.playEffect(5, "loud_negative.wav", false);
    EXPECT_TRUE(all(mix(100), INT16_MIN));
}

TEST_F(SdlAudioBackendTest, effectsStopOneByOneOrAllTogetherAndTheMusicPlaysOn) {
    backend.playMusic("music.wav", true);
    backend.playEffect(1, "tone.wav", false);
    backend.playEffect(2, "tone.wav", true);
    backend.playEffect(3, "tone.wav", false);

    backend.stopEffect(2);
    ASSERT_EQ(backend.effects().size(), 2u);
    // The remaining effects stay in the order they were started.
    EXPECT_EQ(backend.effects()[0].id, 1u);
    EXPECT_EQ(backend.effects()[1].id, 3u);

    backend.stopAllEffects();
    EXPECT_TRUE(backend.effects().empty());
    EXPECT_EQ(backend.music().path, "music.wav");
    EXPECT_TRUE(all(mix(10), 2000));
}

TEST_F(SdlAudioBackendTest, pausingAllEffectsHoldsThePlayingOnesWhileNewOnesPlay) {
    backend.playEffect(1, "tone.wav", false);
    mix(100);
    backend.pauseAllEffects();
    backend.playEffect(2, "music.wav", false);
    // Only the new voice is heard: 2000, not 3000, and the held one stays at frame 100.
    EXPECT_TRUE(all(mix(100), 2000));
    ASSERT_EQ(backend.effects().size(), 2u);
    EXPECT_EQ(backend.effects()[0].position, 100u);
    EXPECT_TRUE(backend.effects()[0].paused);

    backend.resumeAllEffects();
    EXPECT_TRUE(all(mix(100), 3000));
    EXPECT_EQ(backend.effects()[0].position, 200u);
}

TEST_F(SdlAudioBackendTest, beyondTheLimitTheOldestEffectMakesWay) {
    // One effect more than fits. Ids count from 1, so the first one dropped leaves 2 at the front.
    for (unsigned id = 1; id <= SdlAudioBackend::kMaxEffects + 1; ++id) backend.playEffect(id, "tone.wav", false);
    const auto effects = backend.effects();
    ASSERT_EQ(effects.size(), SdlAudioBackend::kMaxEffects);
    EXPECT_EQ(effects.front().id, 2u);
    EXPECT_EQ(effects.back().id, SdlAudioBackend::kMaxEffects + 1);
}

TEST_F(SdlAudioBackendTest, endReleasesTheDeviceAndTheNextPlayOpensItAgain) {
    // Both voices loop and would not finish by themselves, so it is end() that empties the lists.
    backend.playMusic("music.wav", true);
    backend.playEffect(1, "tone.wav", true);
    backend.end();
    EXPECT_FALSE(backend.isOpen());
    EXPECT_TRUE(backend.effects().empty());
    EXPECT_EQ(backend.music().path, "");

    backend.end();  // twice changes nothing
    backend.playEffect(2, "tone.wav", false);
    ASSERT_TRUE(backend.isOpen());
    // The reopened device has the frequency given to the first open(), although the play request
    // names none.
    EXPECT_EQ(backend.frequency(), 22050);
    ASSERT_EQ(backend.effects().size(), 1u);
    EXPECT_TRUE(all(mix(10), 1000));
}

TEST_F(SdlAudioBackendTest, afterCloseRequestsAreDropped) {
    backend.close();
    // Unlike after end(), a play request after close() must not open the device again.
    backend.playMusic("music.wav", true);
    backend.playEffect(1, "tone.wav", false);
    backend.pauseMusic();
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isOpen());
    EXPECT_TRUE(backend.effects().empty());
    EXPECT_EQ(backend.music().path, "");
}

TEST_F(SdlAudioBackendTest, theEngineAudioFacilityDrivesTheBackend) {
    engine::Audio audio;
    audio.setBackend(&backend);
    audio.playBackgroundMusic("music.wav", true);
    const unsigned id = audio.playEffect("tone.wav");
    audio.pauseBackgroundMusic();

    ASSERT_EQ(backend.effects().size(), 1u);
    EXPECT_EQ(backend.effects()[0].id, id);
    EXPECT_TRUE(backend.music().paused);
    // 1000 and not 3000: the paused music adds nothing to the effect.
    EXPECT_TRUE(all(mix(10), 1000));

    audio.end();
    EXPECT_FALSE(backend.isOpen());
    audio.setBackend(nullptr);
}

TEST_F(SdlAudioBackendTest, aRunningDeviceMixesOnItsOwn) {
    engine::SdlAudioOptions running = paused();
    running.startDevice = true;
    // SetUp has already opened the backend with a paused device; this second open() has to put a
    // running one in its place, since nothing here calls mix().
    ASSERT_TRUE(backend.open(running));
    backend.playMusic("music.wav", true);
    backend.playEffect(1, "tone.wav", false);  // 0.1 s
    // The dummy driver paces its callback in real time; allow a loaded machine plenty of it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The deadline keeps a stalled callback from hanging the run; the check after the loop then
    // fails instead.
    while (!backend.effects().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(backend.effects().empty());
    EXPECT_EQ(backend.music().path, "music.wav");  // looping, so still there
}

// A machine without a sound card, as ALSA sees one: a configuration that names no card. Opening
// ALSA's default device there fails, and ALSA prints lines of its own about it on stderr.
TEST(SdlAudioBackendWithoutASoundCard, opensNothingAndSaysSoInOneLine) {
    bool haveAlsa = false;
    // Lists the drivers SDL was built with, which needs no prior SDL_Init.
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) haveAlsa = haveAlsa || std::string(SDL_GetAudioDriver(i)) == "alsa";
    if (!haveAlsa) GTEST_SKIP() << "this SDL has no ALSA driver";
    const fs::path noCards = fs::path(testing::TempDir()) / "kpx-no-sound-card.conf";
    // Opening and closing the stream is enough to create the empty configuration file.
    std::ofstream(noCards).close();
    // Declared before the backend and so destroyed after it: the variables stay in force for the
    // backend's whole life.
    kpxtest::ScopedEnvironment alsa({{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", noCards.c_str()}});
    engine::LogCapture log;
    SdlAudioBackend backend;
    EXPECT_FALSE(backend.open());
    EXPECT_FALSE(backend.isOpen());
    // Compares the complete list, so a further log line fails the test just as a missing one does.
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "SdlAudioBackend: no sound device (the alsa driver lists none); playing without sound"});
    fs::remove(noCards);
}

}  // namespace
