/*
 * Drives the sound controller through music ids, effect names and the two sound switches, and
 * judges it by the requests the engine's audio facility records. Each test starts with a new
 * controller, a new settings store and the shipped sound table, or replaces that table with a
 * small one of its own. Time is moved by hand on the engine clock, because an effect is held back
 * for a partly random gap after its file was last played. The last tests follow names from the
 * shipped tables to the generated files and check their format, length and loudness.
 */
#include "kpx_SoundController.h"

#include "HCSVFile.h"
#include "kpx_UserData.h"
#include "support/EngineFixture.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Audio;
using engine::AudioRequest;

// Every effect the game asks for by a fixed name.
const std::vector<std::string> kGameEffects = {
    "btnClick", "goldDeduction", "collect", "complete", "targetComplete", "shock", "showTarget",
    "showTargetClose", "addTime", "timeWarning", "win", "lose", "popStar", "ui_winstar1", "ui_winstar2",
    "ui_winstar3", "ui_open_chest", "drop1", "xiediao", "error", "elimate", "tips", "hecheng", "skillBomb",
    "skillH", "skillV", "skillHV", "skillX", "caiqiu", "prop1", "prop2", "prop3", "prop4",
};

// The build directory is the nearest parent of the test program holding CMakeCache.txt; the
// build generates the audio files under it.
fs::path generatedResources() {
    // Climbs from the real path of the running program: for /a/build/tests/prog it looks in
    // /a/build/tests, then in /a/build. The search stops at the root directory, which is not
    // itself tried.
    for (fs::path dir = fs::read_symlink("/proc/self/exe").parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeCache.txt")) return dir / "generated" / "Resources";
    }
    // An empty path means that no build directory was found; the test of the effect files asserts
    // on this first.
    return {};
}

// A file that cannot be opened gives an empty string, which the length check on the header then
// reports.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a little-endian number from its highest byte down: the bytes 0x22 0x56 give 0x56, then
// 0x5622, which is 22050. The cast to unsigned char keeps bytes from 0x80 up from turning
// negative. The caller must make sure that at + width lies within the string.
uint32_t le(const std::string& bytes, size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// A headless engine, a fresh settings store (both switches on), the shipped table loaded, the
// generated audio on the search path and an empty audio record.
class SoundTest : public kpxtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kpx-sound-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        engine::SettingsStore::instance().open(m_dir.string());
        // Kept for TearDown, since the search paths belong to a shared object and would otherwise
        // carry over into other tests.
        m_previousPaths = engine::FileUtils::instance().searchPaths();
        const char* resources = std::getenv("KPX_RESOURCES");
        engine::FileUtils::instance().setSearchPaths(
            {resources ? resources : "Resources", generatedResources().string()});
        freshController();
        sound()->InitSoundData("kpx_Doc_JSON/voice.json");
        // Cleared last, so that requests()[0] in a test is the first request the test itself
        // caused.
        audio().clearRequests();
    }
    // Undoes SetUp with the controller first; the settings store is closed before the directory it
    // was opened on is removed.
    void TearDown() override {
        delete kpx_SoundController::shareSoundController();
        audio().end();
        audio().clearRequests();
        engine::FileUtils::instance().setSearchPaths(m_previousPaths);
        engine::SettingsStore::instance().close();
        fs::remove_all(m_dir);
        EngineTest::TearDown();
    }

    // As at a new start of the game: no table, no music id, silence.
    void freshController() {
        // The next call of shareSoundController() makes a new controller, so nothing of the old
        // table or music id is left.
        delete kpx_SoundController::shareSoundController();
        audio().end();
        // Cleared after end(), because ending the audio is itself a kind of request that can be
        // recorded.
        audio().clearRequests();
    }
    // A sound table of our own, by its contents.
    void loadTable(const std::string& json) {
        const fs::path file = m_dir / "table.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the controller reads it.
        std::ofstream(file, std::ios::binary) << json;
        sound()->InitSoundData(file.c_str());
        audio().clearRequests();
    }

    static kpx_SoundController* sound() { return kpx_SoundController::shareSoundController(); }
    static Audio& audio() { return Audio::instance(); }
    static kpx_UserData* user() { return kpx_UserData::sharedUserData(); }
    static int played() { return audio().count(AudioRequest::PlayEffect); }
    static std::vector<AudioRequest::Kind> kinds() {
        std::vector<AudioRequest::Kind> out;
        for (const AudioRequest& r : audio().requests()) out.push_back(r.kind);
        return out;
    }
    // Moves the engine clock forward to `ms` milliseconds.
    static void at(int64_t ms) {
        // Advances by the difference to the wanted time, plus half a millisecond so that rounding
        // cannot land on the millisecond before: from 0.2 s, at(1000) advances 0.8005 s to 1.0005
        // s. Times within a test should rise, unless the clock is reset in between.
        engine::Clock::advance((static_cast<double>(ms) + 0.5) / 1000.0 - engine::Clock::seconds());
    }

    fs::path m_dir;
    std::vector<std::string> m_previousPaths;
};

// ---- Music ---------------------------------------------------------------------------------

TEST_F(SoundTest, askingForTheCurrentMusicAgainOnlyResumesIt) {
    sound()->backgroundSound(102, true);
    sound()->backgroundSound(102, true);
    ASSERT_EQ(kinds(), (std::vector<AudioRequest::Kind>{AudioRequest::PlayMusic, AudioRequest::ResumeMusic}));
    EXPECT_EQ(audio().requests()[0].path, "music/bgm2.wav");
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(SoundTest, theMusicLoopsWhateverTheCallerAsks) {
    // The caller passes false, yet the recorded request must have its loop flag set.
    sound()->backgroundSound(101, false);
    ASSERT_EQ(audio().count(AudioRequest::PlayMusic), 1);
    EXPECT_EQ(audio().requests()[0].path, "music/bgm1.wav");
    EXPECT_TRUE(audio().requests()[0].loop);
}

TEST_F(SoundTest, withMusicOffANewTrackWaitsPausedUntilMusicIsSwitchedOn) {
    user()->SetIsMusicOn(false);
    // With music off, each new track is started and paused at once, so that switching music on
    // later has the right track to resume.
    sound()->backgroundSound(101, true);
    sound()->backgroundSound(102, true);
    EXPECT_EQ(kinds(), (std::vector<AudioRequest::Kind>{AudioRequest::PlayMusic, AudioRequest::PauseMusic,
                                                         AudioRequest::PlayMusic, AudioRequest::PauseMusic}));
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().backgroundMusicPath(), "music/bgm2.wav");

    audio().clearRequests();
    sound()->backgroundSound(102, true);  // re-entering the game scene with music off
    // With music on, asking again for the current id resumes it; with music off the same call must
    // request nothing, or the music would start despite the switch.
    EXPECT_TRUE(audio().requests().empty());

    // The pause screen's or the welcome screen's music switch.
    user()->SetIsMusicOn(true);
    sound()->setBackgroundSound(true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().backgroundMusicPath(), "music/bgm2.wav");
}

TEST_F(SoundTest, anotherIdIsOnlyRememberedAndTheNextMusicIdStartsAfresh) {
    sound()->backgroundSound(101, true);
    // 7 is neither of the two music ids, so track 101 plays on while 7 becomes the remembered id.
    // When 101 is asked for again it differs from 7, and so it is played from the start and not
    // resumed.
    sound()->backgroundSound(7, true);
    EXPECT_EQ(kinds(), (std::vector<AudioRequest::Kind>{AudioRequest::PlayMusic}));
    EXPECT_EQ(kpx_SoundController::m_bgmId, 7);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    sound()->backgroundSound(101, true);
    EXPECT_EQ(audio().count(AudioRequest::PlayMusic), 2);
}

TEST_F(SoundTest, aControllerMadeAfterShutDownStartsTheMusicAfresh) {
    sound()->backgroundSound(102, true);
    // If the remembered id outlived the controller, the next request for 102 would count as the
    // current music and be resumed, with nothing there to resume.
    delete kpx_SoundController::shareSoundController();  // as the application delegate does
    sound()->InitSoundData("kpx_Doc_JSON/voice.json");
    sound()->backgroundSound(102, true);
    EXPECT_EQ(audio().count(AudioRequest::PlayMusic), 2);
}

TEST_F(SoundTest, aMusicIdWithoutAFileStopsThePreviousTrack) {
    // The table names a file for 101 but none for 102, so the change must stop the first tune and
    // not leave it playing under the wrong id.
    loadTable(R"({"soundUrl": [{"bgm1": "music/bgm1.wav"}]})");
    sound()->backgroundSound(101, true);
    sound()->backgroundSound(102, true);
    EXPECT_EQ(kinds(), (std::vector<AudioRequest::Kind>{AudioRequest::PlayMusic, AudioRequest::StopMusic}));
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

// ---- Effects -------------------------------------------------------------------------------

TEST_F(SoundTest, anEffectPlaysItsFileOnceWithoutLooping) {
    sound()->effectSound("btnClick");
    ASSERT_EQ(played(), 1);
    EXPECT_EQ(audio().requests()[0].path, "music/btnClick.wav");
    EXPECT_FALSE(audio().requests()[0].loop);
}

// A repeat is refused up to 99 ms and allowed from 149 ms on, whatever the random part of the gap;
// what happens in between is left to the next test.
TEST_F(SoundTest, theSameEffectWithin99MsPlaysOnceAndAfter149MsOrMoreAlwaysPlays) {
    struct Case {
        int gapMs;
        bool replays;
    };
    const Case cases[] = {{0, false}, {1, false}, {60, false}, {99, false}, {149, true}, {150, true}, {2000, true}};
    int64_t now = 1000;
    for (const Case& c : cases) {
        for (int trial = 0; trial < 30; ++trial) {  // each with another random part of the gap
            SCOPED_TRACE(testing::Message() << "gap " << c.gapMs << " ms, trial " << trial);
            // Five seconds per trial, while the longest case ends after two, so the first play of
            // a trial is never held back by the trial before it.
            now += 5000;
            at(now);
            const int before = played();
            sound()->effectSound("drop1");
            at(now + c.gapMs);
            sound()->effectSound("drop1");
            EXPECT_EQ(played() - before, c.replays ? 2 : 1);
        }
    }
}

TEST_F(SoundTest, betweenTheTwoLimitsTheRandomPartOfTheGapDecides) {
    int replays = 0;
    const int trials = 200;
    for (int trial = 0; trial < trials; ++trial) {
        const int64_t now = 1000 + 5000 * static_cast<int64_t>(trial);
        at(now);
        sound()->effectSound("drop1");
        // 124 ms is the middle between 99 and 149, where about half of the repeats should play.
        at(now + 124);
        const int before = played();
        sound()->effectSound("drop1");
        replays += played() - before;
    }
    // Between 41 and 159 of the 200 repeats must play. The bounds are wide enough for chance,
    // while a gap drawn once and then kept would give 0 or 200 and fail.
    EXPECT_GT(replays, trials / 5);
    EXPECT_LT(replays, trials * 4 / 5);
}

// At 1000 ms both files play, as each has its own gap. At 1010 ms b asks for the file a has just
// played and is refused, so the shared file counts one play.
TEST_F(SoundTest, theGapIsKeptPerFileNotPerNameOrForAllEffectsAndOutlivesTheTable) {
    loadTable(R"({"soundUrl": [{"a": "music/shared.wav"}, {"b": "music/shared.wav"}, {"c": "music/own.wav"}]})");
    at(1000);
    sound()->effectSound("a");
    sound()->effectSound("c");  // another file at the same moment
    at(1010);
    sound()->effectSound("b");  // the file just played under another name
    EXPECT_EQ(audio().countEffect("music/shared.wav"), 1);
    EXPECT_EQ(audio().countEffect("music/own.wav"), 1);
    // A table read again names the file anew under another name: the gap of its last play holds.
    loadTable(R"({"soundUrl": [{"d": "music/shared.wav"}]})");
    at(1020);
    sound()->effectSound("d");
    // loadTable() cleared the record, so 0 means that d was refused 20 ms after the file's last
    // play, although neither the name nor the table is the same.
    EXPECT_EQ(played(), 0);
}

TEST_F(SoundTest, withSoundOffAnEffectIsRefusedAndDoesNotCountAsPlayed) {
    at(1000);
    user()->SetIsSoundOn(false);
    // If this refused request were noted as a play, the one at 1010 ms would fall within the gap
    // and stay silent.
    sound()->effectSound("btnClick");
    EXPECT_EQ(played(), 0);

    user()->SetIsSoundOn(true);
    at(1010);
    sound()->effectSound("btnClick");  // not held back by the refused request
    EXPECT_EQ(played(), 1);
    at(1020);
    sound()->effectSound("btnClick");  // held back by the real play
    EXPECT_EQ(played(), 1);
}

TEST_F(SoundTest, aPlayFromBeforeTheClockWasRestartedDoesNotHoldAnEffectBack) {
    at(60000);
    sound()->effectSound("tips");
    // The last play is noted at 60000 ms and the next request comes at 10 ms, a difference of
    // -59990. Compared simply with the gap, that would silence the effect for a minute.
    engine::Clock::reset();  // a new host starts its clock at zero
    at(10);
    sound()->effectSound("tips");
    EXPECT_EQ(played(), 2);
}

TEST_F(SoundTest, anUnknownNameOrAnEmptyFilePlaysNothing) {
    // One effect and one music id have an entry with an empty file name; these must behave like
    // names that are not in the table and send no request.
    loadTable(R"({"soundUrl": [{"blank": ""}, {"bgm1": ""}]})");
    sound()->effectSound("blank");
    sound()->effectSound("nothing-of-that-name");
    sound()->effectSound("");
    sound()->backgroundSound(101, true);
    EXPECT_TRUE(audio().requests().empty());
}

// ---- The sound table -----------------------------------------------------------------------

TEST_F(SoundTest, aTableThatCannotBeUsedLeavesEveryEffectAndBothMusicIdsSilent) {
    struct Case {
        const char* what;
        const char* json;  // null: no file at all
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"empty file", ""},
        {"malformed", R"({"soundUrl": [{"btnClick": "music/btnClick.wav"})"},
        {"not an object", R"([{"btnClick": "music/btnClick.wav"}])"},
        {"no soundUrl", R"({"sounds": [{"btnClick": "music/btnClick.wav"}]})"},
        {"soundUrl a number", R"({"soundUrl": 5})"},
        {"soundUrl an object", R"({"soundUrl": {"btnClick": "music/btnClick.wav", "bgm1": "music/bgm1.wav"}})"},
        {"soundUrl a text", R"({"soundUrl": "music/btnClick.wav"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller for each case, so that sounds which still play could not come from the
        // table of the case before.
        freshController();
        engine::LogCapture log;
        // Only a null pointer means no file; the empty text is not null and is written out as an
        // empty file.
        if (c.json) {
            loadTable(c.json);
        } else {
            sound()->InitSoundData("kpx_Doc_JSON/no-such-table.json");
        }
        EXPECT_TRUE(log.contains("sound table"));
        // A second later than the last case, so that silence cannot be due to the gap after an
        // earlier play.
        at(engine::Clock::milliseconds() + 1000);
        for (const std::string& name : kGameEffects) sound()->effectSound(name);
        sound()->backgroundSound(101, true);
        sound()->backgroundSound(102, true);
        EXPECT_EQ(played(), 0);
        EXPECT_EQ(audio().count(AudioRequest::PlayMusic), 0);
    }
}

TEST_F(SoundTest, onlyEachElementsFirstMemberCountsAndTheFirstElementOfANameWins) {
    // The capture has to exist before the table is loaded, since the messages are written during
    // loading.
    engine::LogCapture log;
    loadTable(R"({"soundUrl": [
        {"a": "first.wav", "b": "not-b.wav"},
        {"a": "second.wav"},
        3, {}, {"c": 5}, ["d", "d.wav"],
        {"b": "b.wav"}
    ]})");
    // The four are the number, the empty object, the member that is no text and the array. The
    // second a is a valid element that merely loses to the first, so it is not counted among them.
    EXPECT_EQ(log.count("passed over"), 4);
    at(1000);
    for (const char* name : {"a", "b", "c", "d"}) sound()->effectSound(name);
    EXPECT_EQ(audio().countEffect("first.wav"), 1);
    EXPECT_EQ(audio().countEffect("b.wav"), 1);
    // a plays first.wav, and b plays b.wav because the b inside the first element is not its first
    // member; c and d stay silent.
    EXPECT_EQ(played(), 2);
}

TEST_F(SoundTest, switchesAndStopReachTheAudioFacility) {
    sound()->setBackgroundSound(false);
    sound()->setBackgroundSound(true);
    sound()->setEffectSound(false);
    sound()->setEffectSound(true);
    // Has to stop the music and the effects before it ends the audio; the comparison checks this
    // order too.
    sound()->stopAllSound();
    EXPECT_EQ(kinds(), (std::vector<AudioRequest::Kind>{AudioRequest::PauseMusic, AudioRequest::ResumeMusic,
                                                         AudioRequest::StopAllEffects, AudioRequest::ResumeAllEffects,
                                                         AudioRequest::StopMusic, AudioRequest::StopAllEffects,
                                                         AudioRequest::End}));
}

// ---- The shipped table and the generated files ---------------------------------------------

// The resolved file of what the last request played, checked as the build generates it.
void expectGeneratedWav(const std::string& played, double minSeconds, double maxSeconds) {
    SCOPED_TRACE(played);
    const fs::path generated = generatedResources();
    const std::string full = engine::FileUtils::instance().fullPathForFilename(played);
    // rfind with position 0 finds the text only at the very start, so this is a prefix check: the
    // file must come from the build and not from the other search path.
    EXPECT_EQ(full.rfind(generated.string(), 0), 0u) << full << " is not under " << generated;
    const std::string wav = readFile(full);
    // The reads below need the whole 44-byte header. A failed assertion leaves only this helper,
    // and the calling test goes on with its next sound.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(le(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(le(wav, 24, 4), 22050u);  // Hz
    EXPECT_EQ(le(wav, 34, 2), 16u);     // bits
    EXPECT_EQ(wav.substr(36, 4), "data");
    const uint32_t bytes = le(wav, 40, 4);
    EXPECT_EQ(wav.size(), 44u + bytes);
    // Two bytes per sample at 22050 samples a second: 132300 data bytes are 66150 samples, which
    // is 3.0 seconds.
    const double seconds = bytes / 2.0 / 22050.0;
    EXPECT_GE(seconds, minSeconds);
    EXPECT_LE(seconds, maxSeconds);
    int peak = 0;
    // The condition i + 1 keeps the two-byte read inside the file if the data has an odd length.
    // Each pair becomes a signed sample, so loud negative values count towards the peak as well.
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(le(wav, i, 2))));
    EXPECT_GT(peak, 3000) << "too quiet to hear";
}

TEST_F(SoundTest, everyEffectTheGamePlaysHasAGeneratedFile) {
    ASSERT_FALSE(generatedResources().empty()) << "no build directory above the test program";
    for (const std::string& name : kGameEffects) {
        SCOPED_TRACE(name);
        // The record is emptied for each name, so the count and requests()[0] below belong to this
        // name alone.
        audio().clearRequests();
        sound()->effectSound(name);
        ASSERT_EQ(played(), 1) << "not in voice.json";
        expectGeneratedWav(audio().requests()[0].path, 0.03, 3.0);
    }
}

TEST_F(SoundTest, bothTunesAreGeneratedLoopsOfAMinuteOrMore) {
    // The two ids differ, so each call is a change of track and must give a PlayMusic; asking for
    // the same id twice would only resume it.
    for (int id : {101, 102}) {
        SCOPED_TRACE(id);
        audio().clearRequests();
        sound()->backgroundSound(id, true);
        ASSERT_EQ(audio().count(AudioRequest::PlayMusic), 1) << "not in voice.json";
        expectGeneratedWav(audio().requests()[0].path, 60.0, 120.0);
    }
}

// The piece, tile and overlay tables name sounds of their own (a piece broken by a neighbour
// plays its animation name); each must be in the sound table, or that removal is silent.
TEST_F(SoundTest, everySoundTheDataTablesNameIsInTheSoundTable) {
    struct Column {
        const char* table;
        unsigned sound;
        // The default of -1 means that the column applies to every row without a condition.
        int onlyIfColumn = -1;  // the row counts only when this column holds onlyIfValue
        const char* onlyIfValue = "";
    };
    // kpxGameObj.csv is listed twice: column 19 is taken from every row, column 2 only from rows
    // whose column 8 holds "2".
    const Column columns[] = {
        {"kpx_Doc_CSV/kpxGameObj.csv", 19},
        {"kpx_Doc_CSV/kpxGameObj.csv", 2, 8, "2"},  // AnimName of pieces broken by a neighbour
        {"kpx_Doc_CSV/kpxGrid.csv", 8},
        {"kpx_Doc_CSV/kpxSubjoin.csv", 10},
    };
    // A set, so a sound named by many rows is checked once.
    std::set<std::string> names;
    for (const Column& c : columns) {
        // A missing table skips the whole test, including the tables already read.
        if (!engine::FileUtils::instance().isFileExist(c.table)) GTEST_SKIP() << c.table << " is not there yet";
        HCSVFile csv(nullptr, ",");
        csv.openFile(c.table);
        // Row 0 is passed over, so no name is taken from it; a table with no rows adds nothing.
        for (unsigned row = 1; row < csv.getRows().size(); ++row) {
            const bool counts =
                c.onlyIfColumn < 0 || csv.getData(row, static_cast<unsigned>(c.onlyIfColumn)) == std::string(c.onlyIfValue);
            if (!counts) continue;
            const std::string name = csv.getData(row, c.sound);
            if (!name.empty()) names.insert(name);
        }
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // Different names may share a file; moving the clock a second on keeps the gap after one
        // from refusing the next.
        at(engine::Clock::milliseconds() + 1000);
        audio().clearRequests();
        sound()->effectSound(name);
        ASSERT_EQ(played(), 1) << "not in voice.json";
        expectGeneratedWav(audio().requests()[0].path, 0.03, 3.0);
    }
}

}  // namespace
