// Whole bot runs of shipped levels, headless: how a run ends, its pictures, and its replay file
// played again against the recorded board hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bot/Autoplay.h"
#include "bot/Heuristic.h"
#include "bot/Replay.h"
#include "engine/services/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using kpxbot::Recording;
using kpxbot::RunResult;

// The shipped content and the generated pictures, after a scratch directory for extra levels.
class AutoplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scratch = fs::temp_directory_path() / ("kpx-bot-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_scratch / "kpx_guanqia");
        m_previousPaths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths(
            {m_scratch.string(), std::getenv("KPX_RESOURCES"), KPX_GENERATED_RESOURCES});
    }
    void TearDown() override {
        engine::FileUtils::instance().setSearchPaths(m_previousPaths);
        fs::remove_all(m_scratch);
    }

    static kpxbot::RunReport play(int level, long seed, Recording* recording = nullptr, uint64_t maxFrames = 0,
                                  const std::string& shots = "") {
        kpxbot::AutoplayOptions options;
        options.session.level = level;
        options.session.seed = seed;
        options.shotsDir = shots;
        if (maxFrames) options.maxFrames = maxFrames;
        return kpxbot::autoplay(options, recording);
    }

    // A 7 x 7 level of random pieces with one move to reach a score no move reaches.
    void writeHopelessLevel(int number) {
        std::string row = "[\"@\", \"@\", \"@\", \"@\", \"@\", \"@\", \"@\"]";
        std::string tileRow = "[\"X\", \"X\", \"X\", \"X\", \"X\", \"X\", \"X\"]";
        std::string pieces = "[", tiles = "[";
        for (int r = 0; r < 7; ++r) {
            pieces += (r ? ", " : "") + row;
            tiles += (r ? ", " : "") + tileRow;
        }
        std::ofstream(m_scratch / "kpx_guanqia" / (std::to_string(number) + ".json"))
            << R"({"board": {"visibleSize": {"width": 7, "height": 7}, "tiles": )" << tiles << R"(], "pieces": )"
            << pieces << R"(], "subjoin": )" << pieces
            << R"(]}, "Objective": {"levelTpye": 1, "levelCondition": 1, "targetType": 1, "target": 1000000},)"
            << R"( "gemSpawnChance": {"A": 20, "B": 20, "C": 20, "D": 20}, "ActionChance": {"B": 0, "T": 0},)"
            << R"( "levelMasteryScore1": 1000, "levelMasteryScore2": 2000, "levelMasteryScore3": 3000})";
    }

    static std::string text(const Recording& recording) {
        std::ostringstream out;
        kpxbot::writeRecording(out, recording);
        return out.str();
    }

    fs::path m_scratch;

private:
    std::vector<std::string> m_previousPaths;
};

class RecordedRun : public AutoplayTest, public ::testing::WithParamInterface<int> {};

// Level 1 (moves, score goal), 3 (time, tile goals), 5 (time, tile goals under overlays).
TEST_P(RecordedRun, ReplaysWithTheSameBoardAfterEveryMove) {
    Recording recording;
    const kpxbot::RunReport run = play(GetParam(), 7, &recording);
    ASSERT_NE(run.result, RunResult::Stuck);
    ASSERT_GT(run.moves, 0);
    EXPECT_EQ(recording.hashes.size(), static_cast<size_t>(run.moves));
    EXPECT_EQ(recording.endFrame, run.frames);

    Recording read;
    std::string error;
    std::istringstream in(text(recording));
    ASSERT_TRUE(kpxbot::readRecording(in, read, error)) << error;
    EXPECT_EQ(text(read), text(recording));

    const kpxbot::ReplayCheck check = kpxbot::replay(read);
    EXPECT_TRUE(check.matches) << check.mismatch;
    EXPECT_EQ(check.movesChecked, run.moves);
}

INSTANTIATE_TEST_SUITE_P(Levels, RecordedRun, ::testing::Values(1, 3, 5),
                         [](const ::testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameGameAndAnotherSeedAnotherOne) {
    Recording first, again, other;
    const kpxbot::RunReport a = play(1, 3, &first);
    const kpxbot::RunReport b = play(1, 3, &again);
    play(1, 4, &other);
    EXPECT_EQ(text(first), text(again));
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.frames, b.frames);
    ASSERT_FALSE(other.hashes.empty());
    EXPECT_NE(first.hashes.front().hash, other.hashes.front().hash);
}

TEST_F(AutoplayTest, TheBotReadsTheOpenGoalsFromTheHud) {
    kpxbot::SessionOptions options;
    options.level = 2;  // 18 blue drops, every double crate (4), 10 crates
    kpxbot::LevelSession session(options);
    const kpxbot::Goals goals = kpxbot::Goals::read(session.hud());
    EXPECT_EQ(goals.pieces, (std::map<std::string, int>{{"C", 18}, {"V", 4}, {"W", 10}}));
    EXPECT_TRUE(goals.tiles.empty());
}

TEST_F(AutoplayTest, AWonLevelEndsAtTheWinScreen) {
    const kpxbot::RunReport run = play(1, 1);
    EXPECT_EQ(run.result, RunResult::Win);
    EXPECT_EQ(run.screen, "win");
    EXPECT_GE(run.stars, 1);
    EXPECT_GT(run.score, 0);
}

TEST_F(AutoplayTest, ALostLevelEndsAtTheFirstScreenItOpens) {
    writeHopelessLevel(901);
    const kpxbot::RunReport run = play(901, 1);
    EXPECT_EQ(run.result, RunResult::Lose);
    EXPECT_EQ(run.moves, 1);
    // No reward video without a Java side and no rating yet: past level 3 the rating layer
    // comes in its continue face.
    EXPECT_EQ(run.screen, "rating-continue");
}

TEST_F(AutoplayTest, ARunThatHitsTheFrameCapIsStuckAndReplaysSo) {
    Recording recording;
    const kpxbot::RunReport run = play(1, 2, &recording, 300);
    EXPECT_EQ(run.result, RunResult::Stuck);
    EXPECT_EQ(run.frames, 300u);
    EXPECT_EQ(recording.result, RunResult::Stuck);
    EXPECT_TRUE(kpxbot::replay(recording).matches);
}

TEST_F(AutoplayTest, PicturesAfterEachMoveAndOfTheFinalScreen) {
    const fs::path shots = m_scratch / "shots";
    const kpxbot::RunReport run = play(1, 1, nullptr, 400, shots.string());
    ASSERT_GT(run.moves, 0);
    EXPECT_EQ(run.shotFailures, 0);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(shots)) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected;
    for (int move = 1; move <= run.moves; ++move) {
        char name[32];
        std::snprintf(name, sizeof name, "move-%03d.png", move);
        expected.push_back(name);
    }
    expected.push_back("final.png");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files, expected);
}

TEST_F(AutoplayTest, AReplayNamesTheFirstMoveWhoseBoardDiffers) {
    Recording recording;
    play(1, 5, &recording);
    ASSERT_GE(recording.hashes.size(), 3u);
    Recording changed = recording;
    changed.hashes[2].hash ^= 1;
    const kpxbot::ReplayCheck check = kpxbot::replay(changed);
    EXPECT_FALSE(check.matches);
    EXPECT_EQ(check.movesChecked, 2);
    EXPECT_NE(check.mismatch.find("after move 3"), std::string::npos) << check.mismatch;

    // A drag that starts one cell further along plays another game from the first move on.
    Recording moved = recording;
    for (size_t i = 0; i < moved.touches.size() && moved.touches[i].frame <= moved.hashes[0].frame; ++i)
        moved.touches[i].point.x += 80;
    EXPECT_FALSE(kpxbot::replay(moved).matches);
}

struct BadFile {
    const char* name;
    const char* text;
    const char* error;
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class ReplayFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReplayFile, IsRefusedWithTheLineAtFault) {
    Recording recording;
    std::string error;
    std::istringstream in(GetParam().text);
    EXPECT_FALSE(kpxbot::readRecording(in, recording, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayFile,
    ::testing::Values(
        BadFile{"Empty", "", "empty file"},
        BadFile{"NotOurs", "kpx-settings 1\n", "line 1: not a replay file (wants \"kpx-replay 1\")"},
        BadFile{"LaterVersion", "kpx-replay 2\n", "line 1: not a replay file (wants \"kpx-replay 1\")"},
        BadFile{"BadTouch", "kpx-replay 1\nlevel 1\nseed 1\ntouch 5 press 1 2\n",
                "line 4: bad touch (wants: touch FRAME down|move|up|cancel X Y)"},
        BadFile{"ShortHash", "kpx-replay 1\nlevel 1\nseed 1\nhash 5 abc\n",
                "line 4: bad hash (wants: hash FRAME 16-hex-digits)"},
        BadFile{"FrameGoesBack", "kpx-replay 1\nlevel 1\nseed 1\ntouch 9 down 1 2\ntouch 8 up 1 2\n",
                "line 5: frame goes back"},
        BadFile{"TrailingField", "kpx-replay 1\nlevel 1 2\n", "line 2: bad level"},
        BadFile{"NoEnd", "kpx-replay 1\nlevel 1\nseed 1\n",
                "incomplete: a replay needs a level, a seed and an end line"},
        BadFile{"AfterTheEnd", "kpx-replay 1\nlevel 1\nseed 1\nend 10 win\ntouch 11 down 1 2\n",
                "line 5: nothing may follow the end line"},
        BadFile{"UnknownRecord", "kpx-replay 1\nlevel 1\nseed 1\nkey 10 back\n", "line 4: unknown record 'key'"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

}  // namespace
