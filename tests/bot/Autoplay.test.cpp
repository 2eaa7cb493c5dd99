// Whole bot runs of shipped levels, headless, through the game's screens: the screens a run
// passes and what it does on them, its pictures, and its replay file played again against the
// recorded board hashes and attempt ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "bot/Autoplay.h"
#include "bot/Heuristic.h"
#include "bot/Replay.h"
#include "engine/services/SettingsStore.h"
#include "kpx_MenuEx.h"

namespace {

namespace fs = std::filesystem;
using kpxbot::AutoplayOptions;
using kpxbot::ContinueBy;
using kpxbot::Recording;
using kpxbot::RunResult;
using kpxbot::Then;

// Builds the options of a run from level `first` to level `last`. What it doesn't set keeps the
// defaults of AutoplayOptions, so a test that needs a store, boosters, pictures or frame caps sets
// them on the returned value before calling autoplay().
AutoplayOptions levels(int first, int last, Then then = Then::PlayOn, long seed = 1) {
    AutoplayOptions options;
    options.session.level = first;
    options.session.seed = seed;
    options.lastLevel = last;
    options.then = then;
    return options;
}

// Every attempt as "<level>.<attempt> <result> <screen>", with " +<n>" for n continues taken.
std::string attempts(const kpxbot::RunReport& run) {
    // The tests compare this text as a whole, so an attempt too many, too few or out of order
    // shows as well as a wrong result. A loss after one continue on level 1 gives "1.1 lose lose
    // +1": the first "lose" is the result, the second the screen.
    std::string text;
    for (const kpxbot::LevelReport& level : run.levels) {
        text += (text.empty() ? "" : ", ") + std::to_string(level.level) + "." + std::to_string(level.attempt) + " " +
                kpxbot::resultName(level.result);
        // An attempt that got stuck has no end screen, so its text stops after the result, as in
        // "1.1 stuck".
        if (!level.screen.empty()) text += " " + level.screen;
        if (level.continues) text += " +" + std::to_string(level.continues);
    }
    return text;
}

// The frame the game scene of the run's first attempt came up at.
uint64_t firstGameStart(const kpxbot::RunReport& run, const Recording& recording) {
    // A recorded attempt carries the frame it ended at and its report the frames it lasted, so the
    // difference is its start: an end at frame 900 after 700 frames gives 200. Both lists need at
    // least one entry, because front() of an empty vector is undefined.
    return recording.attempts.front().frame - run.levels.front().frames;
}

// The screens the run passed, attempts apart by " | ".
std::string path(const kpxbot::RunReport& run) {
    std::string text;
    for (const kpxbot::LevelReport& level : run.levels) {
        if (!text.empty()) text += " |";
        // The space goes in front of each screen but the very first, and so also after a "|": two
        // attempts read "welcome map | loading game". Screens passed after an attempt's end, up to
        // the next one, belong to the earlier attempt's part.
        for (const std::string& screen : level.path) text += (text.empty() ? "" : " ") + screen;
    }
    return text;
}

// Writes a recording in its file format, so that one string comparison covers its touches, hashes,
// attempt ends and end line together.
std::string text(const Recording& recording) {
    std::ostringstream out;
    kpxbot::writeRecording(out, recording);
    return out.str();
}

// The base fixture supplies what the tests below use without declaring it: writeHopelessLevel(),
// storeWithLevelsOpen() and the folder m_scratch for their files.
class AutoplayTest : public kpxtest::GameTest {};

// ---- the screens a run passes ---------------------------------------------------------------

struct FlowCase {
    const char* name;
    int hopelessLevel;  // 0: none; else that level is lost whatever the bot does
    AutoplayOptions options;
    // Expected text of attempts(), the function above that shares this field's name.
    const char* attempts;
    // Expected text of path(), with the screens the run still passes after its last attempt.
    const char* path;
};

// GoogleTest finds this overload through the parameter's type and prints the case name in its
// messages; without it a failure would show the struct as raw bytes. The other case structs below
// have one for the same reason.
void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

// Takes the options by value and returns the changed copy, so it can wrap levels() inside a table
// row. `tries` limits the attempts at a level: with 2, a hopeless level 1 gives 1.1 and 1.2 and
// then the run ends.
AutoplayOptions with(AutoplayOptions options, ContinueBy by, int tries = 3) {
    options.continueBy = by;
    options.attempts = tries;
    return options;
}

// Joins the game fixture with a case from the table, so a case can replace a level file before its
// run starts.
class ScreenFlow : public AutoplayTest, public ::testing::WithParamInterface<FlowCase> {};

// Plays one run and compares its attempts and its screens. Trouble must stay empty in the losing
// cases too: using up the attempts is an ordinary end of a run.
TEST_P(ScreenFlow, GoesThroughTheScreensAsAPlayerWould) {
    const FlowCase& c = GetParam();
    // Must come before autoplay(), which plays the level as it then finds it.
    if (c.hopelessLevel) writeHopelessLevel(c.hopelessLevel);
    const kpxbot::RunReport run = kpxbot::autoplay(c.options);
    EXPECT_EQ(attempts(run), c.attempts);
    EXPECT_EQ(path(run), c.path);
    EXPECT_EQ(run.trouble, "");
}

// The last part of a path goes on past the last attempt, to the screen where the run stops. In the
// first case the bot wins levels 1 and 2, taps on and ends on a further "loading game", for which
// no attempt is reported. GoogleTest takes the case names as test names, so they must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Runs, ScreenFlow,
    ::testing::Values(
        FlowCase{"AWinGoesOnToTheNextLevel", 0, levels(1, 2), "1.1 win win, 2.1 win win",
                 "welcome map loading game win | loading game win loading game"},
        FlowCase{"AWinThenMenuReturnsToTheMap", 0, levels(1, 1, Then::Menu), "1.1 win win",
                 "welcome map loading game win loading map"},
        FlowCase{"ALossDeclinesTheContinueAndRetries", 1, with(levels(1, 1), ContinueBy::Nothing, 2),
                 "1.1 lose continue, 1.2 lose continue",
                 "welcome map loading game continue lose | loading game continue lose loading game"},
        FlowCase{"ALossThenMenuPicksTheLevelOnTheMapAgain", 1, with(levels(1, 1, Then::Menu), ContinueBy::Nothing, 2),
                 "1.1 lose continue, 1.2 lose continue",
                 "welcome map loading game continue lose | loading map loading game continue lose loading map"},
        FlowCase{"ACoinContinueIsTakenOnceAndTheSecondLossEndsOnTheLoseScreen", 1,
                 with(levels(1, 1), ContinueBy::Coins, 1), "1.1 lose lose +1",
                 "welcome map loading game continue game lose loading game"},
        FlowCase{"AVideoContinueWithoutAVideoIsDeclined", 1, with(levels(1, 1), ContinueBy::Video, 1),
                 "1.1 lose continue", "welcome map loading game continue lose loading game"},
        FlowCase{"PastLevelThreeTheRatingPromptsContinueFaceIsTakenByRating", 4,
                 with(levels(4, 4), ContinueBy::Coins, 1), "4.1 lose lose +1",
                 "welcome map loading game rating-continue game lose loading game"},
        FlowCase{"FromLevelSixTheGiftBoxComesFirstAndTheRatingPromptIsClosed", 0, levels(6, 7),
                 "6.1 win rating, 7.1 win win",
                 "welcome map gift loading game rating win | loading map gift loading game win loading map gift "
                 "loading game"},
        // Level 15 is the last one shipped: next leads to the map, where the gift box leads on.
        FlowCase{"AWinOfTheLastLevelGoesWhereItsNextButtonLeads", 0, levels(15, 15), "15.1 win rating",
                 "welcome map gift loading game rating win loading map gift loading game"}),
    [](const ::testing::TestParamInfo<FlowCase>& param) { return std::string(param.param.name); });

TEST_F(AutoplayTest, AnAttemptReportsItsFiguresAtItsLevelEnd) {
    const kpxbot::RunReport run = kpxbot::autoplay(levels(1, 1));
    // An assertion that stops the test, because front() below needs an entry. The figure checks
    // are mostly lower bounds, so that a change in the bot's play does not break them.
    ASSERT_EQ(run.levels.size(), 1u);
    const kpxbot::LevelReport& level = run.levels.front();
    EXPECT_EQ(run.result, RunResult::Win);
    EXPECT_GE(level.stars, 1);
    EXPECT_GT(level.score, 0);
    EXPECT_GT(level.moves, 0);
    EXPECT_GT(level.frames, 0u);
    EXPECT_LT(level.frames, run.frames);  // the menus took frames too
    // Game time is counted in frames at 60 per second, not by the clock: 600 frames are 10 seconds
    // however fast the run is computed.
    EXPECT_DOUBLE_EQ(level.gameSeconds, static_cast<double>(level.frames) / 60);
}

// With every level open the map opens at the bottom of the list: level 1 lies above the view.
TEST_F(AutoplayTest, TheMapIsScrolledUntilTheLevelShowsAndOnlyThenTapped) {
    AutoplayOptions options = levels(1, 1);
    // Opening 15 levels is what puts level 1 out of view; with few levels open there would be
    // nothing to scroll.
    options.session.dataDir = storeWithLevelsOpen(15);
    Recording recording;
    const kpxbot::RunReport run = kpxbot::autoplay(options, &recording);
    ASSERT_EQ(attempts(run), "1.1 win win");

    // Each touch before the game: a tap that never moves, or a stroke longer than a tap's slop.
    const uint64_t gameStart = firstGameStart(run, recording);
    // The loop pairs each Ended touch with the point of the latest Began and ignores the moves
    // between them, so only the net distance of a gesture counts.
    int strokes = 0, taps = 0;
    engine::Vec2 down;
    for (const kpxbot::InjectedTouch& touch : recording.touches) {
        // Touches are recorded in frame order, so the first one past the start of the game ends
        // the menu part.
        if (touch.frame > gameStart) break;
        if (touch.phase == engine::TouchPhase::Began) down = touch.point;
        if (touch.phase != engine::TouchPhase::Ended) continue;
        const engine::Vec2 moved = touch.point - down;
        if (moved == engine::Vec2()) {
            ++taps;
        } else {
            // A stroke shorter than the menu's tap slop could pass for a tap and open whatever
            // level lies under the finger.
            EXPECT_GE(std::fabs(moved.y), kpx_MenuEx::kTapSlop);
            ++strokes;
        }
    }
    // The number of strokes depends on the map's layout, so one is enough; the number of taps is
    // exact, so a tap made while still scrolling would fail the test.
    EXPECT_GE(strokes, 1);
    EXPECT_EQ(taps, 2);  // play, then level 1
}

// The level is refused on the map, before any game starts. The run still holds a report for it:
// path() reads only the level reports, and it gives "welcome map" here.
TEST_F(AutoplayTest, ALevelLockedInTheStoreCannotStart) {
    AutoplayOptions options = levels(3, 3);
    options.session.dataDir = (m_scratch / "fresh-store").string();  // as stored: only level 1 open
    const kpxbot::RunReport run = kpxbot::autoplay(options);
    EXPECT_TRUE(run.cannotStart);
    EXPECT_EQ(path(run), "welcome map");
    EXPECT_EQ(run.trouble, "level 3 is locked in the progress store in " + options.session.dataDir +
                               " (its highest open level is 1)");
}

// The last level won: "next" has no level to go to, and the run ends where that tap leads
// instead of looking for a level the map does not have.
TEST_F(AutoplayTest, WinningTheLastLevelEndsTheRunWithoutTrouble) {
    // Counts up from level 1 to the first number without a file, so the test needs no change when
    // levels are added. It relies on the numbers having no gap.
    int last = 0;
    while (engine::FileUtils::instance().isFileExist("kpx_guanqia/" + std::to_string(last + 1) + ".json")) ++last;
    // The hopeless level serves as a template with 5 moves; below, its target of 1000000 is
    // lowered to 10, which makes the same level easy to win.
    writeHopelessLevel(last, 5);
    std::string json;
    {
        // The '\0' delimiter makes getline read the whole file, line ends included, as JSON text
        // holds no such byte. The inner scope closes the file before it is written again.
        std::ifstream in(m_scratch / "kpx_guanqia" / (std::to_string(last) + ".json"));
        std::getline(in, json, '\0');
    }
    const std::string hopeless = R"("target": 1000000)";
    // If the target's text were missing, find() would return npos and replace() would throw
    // std::out_of_range, so the test would fail here and not go on with a level that can't be won.
    json.replace(json.find(hopeless), hopeless.size(), R"("target": 10)");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before autoplay() needs it.
    std::ofstream(m_scratch / "kpx_guanqia" / (std::to_string(last) + ".json")) << json;
    const kpxbot::RunReport run = kpxbot::autoplay(levels(last, last));
    EXPECT_EQ(run.trouble, "");
    EXPECT_EQ(run.result, RunResult::Win);
    ASSERT_FALSE(run.levels.empty());
    EXPECT_EQ(run.levels.front().result, RunResult::Win);
}

// Three moves to a score no move reaches: the last two moves call for boosters. With no hammer
// left and 50 coins, the bot taps the hammer, buys one (20 coins) and drags it; then the shovel.
TEST_F(AutoplayTest, WithBoostersTheBotDragsThemInTheLastMovesAndBuysOneWhenNoneIsLeft) {
    writeHopelessLevel(1, 3);
    AutoplayOptions options = levels(1, 1);
    options.attempts = 1;
    options.boosters = true;
    // The same folder is used three times: filled below, played on by the run, then opened again
    // to see what was stored.
    options.session.dataDir = (m_scratch / "store").string();
    {
        // Fills the store through a host of its own. The block ends that host before autoplay()
        // works on the same folder.
        engine::HeadlessOptions first;
        first.dataDir = options.session.dataDir;
        engine::HeadlessHost host(first);
        engine::SettingsStore& store = engine::SettingsStore::instance();
        store.setBoolForKey("INIT_PROP_CNT", true);  // no first-run defaults over these
        store.setIntegerForKey(kpx_keys::USER_GOLD, 50);
        // Kind 1, the hammer, starts at 0 and kinds 2 to 4 at 2 each, so only the hammer has to be
        // bought.
        for (int kind = 1; kind <= 4; ++kind) store.setIntegerForKey(kpx_keys::ProCont(kind).c_str(), kind == 1 ? 0 : 2);
    }
    const kpxbot::RunReport run = kpxbot::autoplay(options);
    ASSERT_EQ(attempts(run), "1.1 lose continue");
    const kpxbot::LevelReport& level = run.levels.front();
    EXPECT_EQ(level.boostersBought, 1);
    // The report's arrays count from 0 and the store's kinds from 1: index 0 is kind 1, index 1 is
    // kind 2.
    EXPECT_EQ(level.boostersUsed[0], 1);  // the hammer bought
    EXPECT_EQ(level.boostersUsed[1], 1);
    // One bought and one used leaves 0 hammers; the shovel goes from 2 to 1.
    EXPECT_EQ(level.boostersOwned[0], 0);
    EXPECT_EQ(level.boostersOwned[1], 1);
    EXPECT_NE(path(run).find("game booster game"), std::string::npos) << path(run);

    // A new host on the folder shows that the purchase and the use reached the store and not just
    // the report.
    engine::HeadlessOptions again;
    again.dataDir = options.session.dataDir;
    engine::HeadlessHost host(again);
    // 50 coins less the 20 for one hammer. The default of -1 is a value the game would not give,
    // so a missing key fails the check.
    EXPECT_EQ(engine::SettingsStore::instance().getIntegerForKey(kpx_keys::USER_GOLD, -1), 30);
    EXPECT_EQ(engine::SettingsStore::instance().getIntegerForKey(kpx_keys::ProCont(2).c_str(), -1), 1);
}

// ---- determinism, the frame cap and pictures ------------------------------------------------

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameRunAndAnotherSeedAnotherOne) {
    // Two runs with seed 3 must agree in every recorded line. For seed 4 the board after the first
    // move is compared, since whole texts would already differ in their seed line.
    Recording first, again, other;
    kpxbot::autoplay(levels(1, 2, Then::PlayOn, 3), &first);
    kpxbot::autoplay(levels(1, 2, Then::PlayOn, 3), &again);
    kpxbot::autoplay(levels(1, 2, Then::PlayOn, 4), &other);
    EXPECT_EQ(text(first), text(again));
    ASSERT_FALSE(other.hashes.empty());
    EXPECT_NE(first.hashes.front().hash, other.hashes.front().hash);
}

// Reads the goals from a session's HUD without playing a move, so the counts are still those the
// level starts with. The keys are piece letters, and the empty tile map means that this level asks
// for no tiles.
TEST_F(AutoplayTest, TheBotReadsTheOpenGoalsFromTheHud) {
    kpxbot::SessionOptions options;
    options.level = 9;  // 15 blue drops, every double crate (4), every crate (6)
    kpxbot::LevelSession session(options);
    const kpxbot::Goals goals = kpxbot::Goals::read(session.hud());
    EXPECT_EQ(goals.pieces, (std::map<std::string, int>{{"C", 15}, {"V", 4}, {"W", 6}}));
    EXPECT_TRUE(goals.tiles.empty());
}

// One frame limit per case: the limit under test is small and the other large, so it is clear
// which of them ended the run.
struct FrameCap {
    const char* name;
    uint64_t attemptFrames;  // AutoplayOptions::maxFrames
    uint64_t runFrames;      // AutoplayOptions::maxRunFrames
    const char* trouble;
};

void PrintTo(const FrameCap& cap, std::ostream* out) { *out << cap.name; }

class RunAtAFrameCap : public AutoplayTest, public ::testing::WithParamInterface<FrameCap> {};

// Both caps fall into level 1's game, far from its end.
TEST_P(RunAtAFrameCap, IsStuckThereAndReplaysSo) {
    // Being stuck differs from not being able to start: the attempt was under way, so it is
    // reported, without an end screen. The recording closes on the game screen, and a replay has
    // to accept that end as it does a win or a loss.
    AutoplayOptions options = levels(1, 1);
    options.maxFrames = GetParam().attemptFrames;
    options.maxRunFrames = GetParam().runFrames;
    Recording recording;
    const kpxbot::RunReport run = kpxbot::autoplay(options, &recording);
    EXPECT_EQ(run.result, RunResult::Stuck);
    EXPECT_FALSE(run.cannotStart);
    EXPECT_EQ(attempts(run), "1.1 stuck");
    EXPECT_EQ(run.trouble, GetParam().trouble);
    EXPECT_EQ(recording.endScreen, kpxbot::Screen::Game);
    const kpxbot::ReplayCheck check = kpxbot::replay(recording);
    EXPECT_TRUE(check.matches) << check.mismatch;
}

// The first limit counts the frames of one attempt, the second those of the whole run with its
// menus. The messages differ accordingly, and the test compares them word for word.
INSTANTIATE_TEST_SUITE_P(
    Caps, RunAtAFrameCap,
    ::testing::Values(
        FrameCap{"OfAnAttempt", 600, kpxbot::kLongestRunFrames,
                 "gave up on the game screen after 600 frames without getting on"},
        FrameCap{"OfTheWholeRun", AutoplayOptions::kTwentyGameMinutes, 700,
                 "gave up on the game screen: the run reached 700 frames, the longest a run may last"}),
    [](const ::testing::TestParamInfo<FrameCap>& param) { return std::string(param.param.name); });

// Lists the regular files below a folder as paths relative to it. The result is sorted because the
// order of a directory iterator is unspecified.
std::vector<std::string> filesUnder(const fs::path& dir) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir).string());
    std::sort(files.begin(), files.end());
    return files;
}

// Compares the complete list of files, so a picture too many fails as much as a missing one.
// Screens are numbered in the order they come up, and the pictures taken during a game lie in a
// folder named like that game's own picture.
TEST_F(AutoplayTest, PicturesOfEveryScreenInOrderAndAfterEachMoveWhenAsked) {
    AutoplayOptions options = levels(1, 1);
    options.shotsDir = (m_scratch / "shots").string();
    options.shotAfterEachMove = true;
    const kpxbot::RunReport run = kpxbot::autoplay(options);
    ASSERT_EQ(run.levels.size(), 1u);
    EXPECT_EQ(run.shotFailures, 0);
    // Level 1's tutorial: the swap the finger shows, then a tap step of two pages.
    std::vector<std::string> expected = {"001-welcome.png", "002-map.png", "003-loading.png", "004-game.png",
                                         "005-win.png",     "006-loading.png", "007-game.png",
                                         "004-game/tutorial-01-board.png", "004-game/tutorial-02-tap-1.png",
                                         "004-game/tutorial-02-tap-2.png"};
    // The number of moves comes from the run itself, so the test does not depend on how well the
    // bot plays. Move 7 gives "004-game/move-007.png".
    for (int move = 1; move <= run.levels.front().moves; ++move) {
        char name[32];
        std::snprintf(name, sizeof name, "004-game/move-%03d.png", move);
        expected.push_back(name);
    }
    // Needed for the comparison, as filesUnder() returns its list sorted and this one was built in
    // order of play.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesUnder(options.shotsDir), expected);
}

// ---- replays --------------------------------------------------------------------------------

struct ReplayCase {
    const char* name;
    // As in FlowCase: 0 for none, else the level made impossible to win before the run.
    int hopelessLevel;
    AutoplayOptions options;
};

void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.name; }

class RecordedRun : public AutoplayTest, public ::testing::WithParamInterface<ReplayCase> {};

// Records a run, sends the recording through its file format and replays what was read back, so a
// value lost in writing or reading shows as well as a game that plays differently.
TEST_P(RecordedRun, ReplaysWithTheSameBoardAfterEveryMoveAndTheSameEnds) {
    const ReplayCase& c = GetParam();
    if (c.hopelessLevel) writeHopelessLevel(c.hopelessLevel);
    Recording recording;
    const kpxbot::RunReport run = kpxbot::autoplay(c.options, &recording);
    ASSERT_EQ(run.trouble, "");
    int moves = 0;
    for (const kpxbot::LevelReport& level : run.levels) moves += level.moves;
    ASSERT_GT(moves, 0);
    // One hash for each move, over all attempts of the run: an attempt of 9 moves and one of 12
    // give 21.
    EXPECT_EQ(recording.hashes.size(), static_cast<size_t>(moves));
    EXPECT_EQ(recording.attempts.size(), run.levels.size());
    EXPECT_EQ(recording.endFrame, run.frames);

    Recording read;
    std::string error;
    std::istringstream in(text(recording));
    ASSERT_TRUE(kpxbot::readRecording(in, read, error)) << error;
    // Compares by writing again: reading and writing must give back the same text.
    EXPECT_EQ(text(read), text(recording));

    const kpxbot::ReplayCheck check = kpxbot::replay(read);
    EXPECT_TRUE(check.matches) << check.mismatch;
    // The counts show that the replay was compared up to the last move and the last attempt, not
    // only over a part of them.
    EXPECT_EQ(check.movesChecked, moves);
    EXPECT_EQ(check.attemptsChecked, static_cast<int>(run.levels.size()));
}

// Levels 1 to 3 (moves; score, then piece goals), 10 (time, score, clocks), 13 (tile goals
// under overlays); a lost level retried from the map; the gift box before level 6; paths drawn
// on the line-mode level 16, opened from the map.
INSTANTIATE_TEST_SUITE_P(
    Runs, RecordedRun,
    ::testing::Values(ReplayCase{"Levels1To3", 0, levels(1, 3, Then::PlayOn, 7)},
                      ReplayCase{"Level10", 0, levels(10, 10, Then::PlayOn, 7)},
                      ReplayCase{"Level13ThenMenu", 0, levels(13, 13, Then::Menu, 7)},
                      ReplayCase{"LossRetriedFromTheMap", 2, with(levels(2, 2, Then::Menu), ContinueBy::Coins, 2)},
                      ReplayCase{"Level6", 0, levels(6, 6, Then::PlayOn, 7)},
                      ReplayCase{"LineLevel16", 0, levels(16, 16, Then::PlayOn, 7)}),
    [](const ::testing::TestParamInfo<ReplayCase>& param) { return std::string(param.param.name); });

TEST_F(AutoplayTest, AReplayNamesTheFirstMoveWhoseBoardDiffers) {
    Recording recording;
    const kpxbot::RunReport run = kpxbot::autoplay(levels(1, 1, Then::PlayOn, 5), &recording);
    // The test changes the third hash, so the run needs at least three moves.
    ASSERT_GE(recording.hashes.size(), 3u);
    Recording changed = recording;
    // Flips one bit of the hash at index 2, which belongs to move 3. The first two moves still
    // match, hence movesChecked is 2 while the message names move 3.
    changed.hashes[2].hash ^= 1;
    const kpxbot::ReplayCheck check = kpxbot::replay(changed);
    EXPECT_FALSE(check.matches);
    EXPECT_EQ(check.movesChecked, 2);
    EXPECT_NE(check.mismatch.find("after move 3"), std::string::npos) << check.mismatch;

    // A drag that starts one cell further along plays another game from the first move on.
    Recording moved = recording;
    // Only touches from the start of the game to the first move's hash are shifted. The menu taps
    // before them stay in place, so the replay still reaches the level.
    const uint64_t gameStart = firstGameStart(run, recording);
    for (kpxbot::InjectedTouch& touch : moved.touches)
        if (touch.frame >= gameStart && touch.frame <= moved.hashes[0].frame) touch.point.x += 80;
    EXPECT_FALSE(kpxbot::replay(moved).matches);
}

// Changes only the recorded result. Touches and hashes stay as played, so the boards agree up to
// the end of the attempt, and the win played there disagrees with the recorded loss.
TEST_F(AutoplayTest, AReplayNamesAnAttemptThatEndsOtherwise) {
    Recording recording;
    kpxbot::autoplay(levels(1, 1), &recording);
    ASSERT_EQ(recording.attempts.size(), 1u);
    recording.attempts[0].result = RunResult::Lose;
    const kpxbot::ReplayCheck check = kpxbot::replay(recording);
    EXPECT_FALSE(check.matches);
    EXPECT_NE(check.mismatch.find("attempt 1 ends as win at level 1, recorded lose at level 1"), std::string::npos)
        << check.mismatch;
}

struct BadFile {
    const char* name;
    // The whole content of a replay file, line ends included.
    const char* text;
    const char* error;
};

void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// Needs no game fixture: reading a recording takes only a stream.
class ReplayFile : public ::testing::TestWithParam<BadFile> {};

// The message is compared in full, as it tells the user which line to look at and which form it
// should have.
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
        BadFile{"NotOurs", "kpx-settings 1\n", "line 1: not a replay file of this version (wants \"kpx-replay 2\")"},
        BadFile{"EarlierVersion", "kpx-replay 1\n",
                "line 1: not a replay file of this version (wants \"kpx-replay 2\")"},
        BadFile{"BadTouch", "kpx-replay 2\nlevel 1\nseed 1\ntouch 5 press 1 2\n",
                "line 4: bad touch (wants: touch FRAME down|move|up|cancel X Y)"},
        BadFile{"ShortHash", "kpx-replay 2\nlevel 1\nseed 1\nhash 5 abc\n",
                "line 4: bad hash (wants: hash FRAME 16-hex-digits)"},
        BadFile{"ResultWithoutLevel", "kpx-replay 2\nlevel 1\nseed 1\nresult 5 win\n",
                "line 4: bad result (wants: result FRAME LEVEL win|lose|stuck)"},
        BadFile{"FrameGoesBack", "kpx-replay 2\nlevel 1\nseed 1\ntouch 9 down 1 2\nresult 8 1 win\n",
                "line 5: frame goes back"},
        BadFile{"TrailingField", "kpx-replay 2\nlevel 1 2\n", "line 2: bad level"},
        BadFile{"UnknownScreen", "kpx-replay 2\nlevel 1\nseed 1\nend 10 casino\n",
                "line 4: bad end (wants: end FRAME SCREEN)"},
        BadFile{"NoEnd", "kpx-replay 2\nlevel 1\nseed 1\n",
                "incomplete: a replay needs a level, a seed and an end line"},
        BadFile{"AfterTheEnd", "kpx-replay 2\nlevel 1\nseed 1\nend 10 game\ntouch 11 down 1 2\n",
                "line 5: nothing may follow the end line"},
        BadFile{"UnknownRecord", "kpx-replay 2\nlevel 1\nseed 1\nkey 10 back\n", "line 4: unknown record 'key'"},
        BadFile{"EndBeyondTheLongestRun", "kpx-replay 2\nlevel 1\nseed 1\nend 2160001 game\n",
                "line 4: frame beyond the longest run, 2160000 frames (ten game hours)"},
        BadFile{"NegativeFrame", "kpx-replay 2\nlevel 1\nseed 1\ntouch -1 down 1 2\n",
                "line 4: frame beyond the longest run, 2160000 frames (ten game hours)"}),
    [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

}  // namespace
