/*
 * Exercises the audio service on three sides: the state of the background music, the record of
 * requests, and the forwarding of requests to a backend. TraceBackend turns backend calls into
 * text, and the record is replayed through the same class, so both can be compared with one
 * expected list. The service also works with no backend set, which is how the tests of music
 * state, refusals and the record limit run it.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Audio.h"

#include <string>
#include <vector>

namespace {

using engine::AudioRequest;

// Writes each backend call as one line, to compare with the record.
class TraceBackend : public engine::AudioBackend {
public:
    // One entry per call, in call order.
    std::vector<std::string> calls;

    void playMusic(const std::string& path, bool loop) override { add("PlayMusic " + path + loopText(loop)); }
    void pauseMusic() override { add("PauseMusic"); }
    void resumeMusic() override { add("ResumeMusic"); }
    void stopMusic() override { add("StopMusic"); }
    // The id goes into the line so that two plays of the same file can be told apart, as in
    // "PlayEffect click.wav #1" and "PlayEffect click.wav #3".
    void playEffect(unsigned id, const std::string& path, bool loop) override {
        add("PlayEffect " + path + loopText(loop) + " #" + std::to_string(id));
    }
    void stopEffect(unsigned id) override { add("StopEffect #" + std::to_string(id)); }
    void pauseAllEffects() override { add("PauseAllEffects"); }
    void resumeAllEffects() override { add("ResumeAllEffects"); }
    void stopAllEffects() override { add("StopAllEffects"); }
    void end() override { add("End"); }

private:
    static std::string loopText(bool loop) { return loop ? " loop" : ""; }
    void add(const std::string& call) { calls.push_back(call); }
};

TEST(Audio, MusicMovesBetweenPlayingPausedAndStopped) {
    engine::Audio audio;
    audio.resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("music/bgm1.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundMusicPath(), "music/bgm1.mp3");

    // Paused and playing exclude each other, and a paused track keeps its place until it is
    // resumed, replaced or stopped.
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    audio.playBackgroundMusic("music/bgm2.mp3", true);  // a new track plays even from pause
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundMusicPath(), "music/bgm2.mp3");

    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic();  // a stopped track does not come back
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stopped is the state in which neither flag is set and the path is empty, which sets it apart
    // from paused.
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_EQ(audio.backgroundMusicPath(), "");

    audio.playBackgroundMusic("music/bgm1.mp3", false);
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Counts the resume before any music, the one after the pause and the one after the stop. Just
    // one of them changed the state, so requests are recorded even when they have no effect.
    EXPECT_EQ(audio.count(AudioRequest::ResumeMusic), 3);
}

TEST(Audio, EveryRequestIsRecordedInOrderAndPassedToTheBackend) {
    engine::Audio audio;
    TraceBackend backend;
    // The backend is a local passed by address and stays owned by the test. It is destroyed before
    // audio, being declared later, and is detached further down before that happens.
    audio.setBackend(&backend);
    audio.playBackgroundMusic("bgm.mp3", true);
    const unsigned first = audio.playEffect("click.wav");
    const unsigned second = audio.playEffect("rain.wav", true);
    audio.playEffect("click.wav");
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopEffect(second);
    audio.pauseBackgroundMusic();
    audio.stopAllEffects();
    audio.end();

    // Ids run 1, 2, 3 in the order of the plays, which leaves 0 free to mean that nothing was
    // started.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    const std::vector<std::string> expected = {
        "PlayMusic bgm.mp3 loop", "PlayEffect click.wav #1", "PlayEffect rain.wav loop #2", "PlayEffect click.wav #3",
        "PauseAllEffects",        "ResumeAllEffects",        "StopEffect #2",               "PauseMusic",
        "StopAllEffects",         "End",
    };
    EXPECT_EQ(backend.calls, expected);

    std::vector<std::string> recorded;
    for (const AudioRequest& r : audio.requests()) {
        // A new backend for each record holds exactly one line after the switch. If a kind were
        // not handled, at(0) would throw and fail the test instead of skipping the record.
        TraceBackend line;
        switch (r.kind) {
        case AudioRequest::PlayMusic: line.playMusic(r.path, r.loop); break;
        case AudioRequest::PauseMusic: line.pauseMusic(); break;
        case AudioRequest::ResumeMusic: line.resumeMusic(); break;
        case AudioRequest::StopMusic: line.stopMusic(); break;
        case AudioRequest::PlayEffect: line.playEffect(r.effectId, r.path, r.loop); break;
        case AudioRequest::StopEffect: line.stopEffect(r.effectId); break;
        case AudioRequest::PauseAllEffects: line.pauseAllEffects(); break;
        case AudioRequest::ResumeAllEffects: line.resumeAllEffects(); break;
        case AudioRequest::StopAllEffects: line.stopAllEffects(); break;
        case AudioRequest::End: line.end(); break;
        }
        recorded.push_back(line.calls.at(0));
    }
    EXPECT_EQ(recorded, expected);
    EXPECT_EQ(audio.countEffect("click.wav"), 2);
    // The file was played as music, and music does not count as an effect.
    EXPECT_EQ(audio.countEffect("bgm.mp3"), 0);

    // With the record emptied and the backend detached, one more effect brings the record to 1
    // while the backend's list keeps its old length.
    audio.clearRequests();
    audio.setBackend(nullptr);
    audio.playEffect("click.wav");
    EXPECT_EQ(audio.requests().size(), 1u);
    EXPECT_EQ(backend.calls.size(), expected.size());
}

TEST(Audio, ARequestWithoutAFileIsRefusedWithALogLine) {
    engine::Audio audio;
    engine::LogCapture capture;
    // A refused request returns id 0, leaves no entry in the record and writes one log line; the
    // music call below does the same, which makes two lines.
    EXPECT_EQ(audio.playEffect(""), 0u);
    audio.playBackgroundMusic("", true);
    EXPECT_TRUE(audio.requests().empty());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(capture.lines().size(), 2u);
}

// A long run keeps only the newest requests.
TEST(Audio, TheRecordKeepsTheNewestRequestsUpToItsLimit) {
    engine::Audio audio;
    // Plays ten more effects than fit, named from e0 on, so e0 to e9 drop out and e10 is the
    // oldest left. Ids start at 1 and are not renumbered when entries drop, so the last one equals
    // the number of plays.
    for (size_t i = 0; i < engine::Audio::kRecordLimit + 10; ++i) audio.playEffect("e" + std::to_string(i) + ".wav");
    ASSERT_EQ(audio.requests().size(), engine::Audio::kRecordLimit);
    EXPECT_EQ(audio.requests().front().path, "e10.wav");
    EXPECT_EQ(audio.requests().back().effectId, engine::Audio::kRecordLimit + 10);
}

}  // namespace
