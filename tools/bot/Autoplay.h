#pragma once
// The bot playing a run of levels headless, through the game's screens as a player would: from
// the launch it taps play on the welcome screen, brings the level's button wholly into view on
// the level map and taps it, taps the gift box when it shows, plays the level (whenever the board
// takes a move, its choice played as a drag, or on a line-mode board as a drawn path; with
// boosters, a booster dragged from its button when Boosters.h says so, or with none of that kind
// left a tap on the button, a purchase in the booster dialog when its buy button takes touches,
// and the dialog closed otherwise), and on the result screens taps what the run asks for. A
// booster counts as used when its button shows one fewer once the board has come to rest; a
// refused one ends booster play for the attempt. Every touch goes through the finger (Finger.h) at the place the control shows on the
// screen; the menus are paced as a player's (Navigator.h).
//
// A run: attempts at the levels from `session.level` to `lastLevel`. A win goes on to the next
// level (the last one ends the run); a loss declines the continue offer and the rating prompt's
// continue face (or takes a continue, when asked for and possible) and then tries the level
// again, up to `attempts` times (the last loss ends the run). Between attempts the run leaves
// the result screen by its first button (next after a win, retry after a loss) or by its menu
// button and picks the level on the map; the run's last tap is made the same way, and the run
// ends where it leads: a new game scene taking swaps, or the map.
// A win of the last level there is leads the run to the map, where it ends.
// An attempt's figures are those of the moment its last level-end screen opened; a run that
// reaches no end within `maxFrames` of setting off for an attempt (or of its last tap), or within
// `maxRunFrames` of the launch, ends there, as stuck.
// A run whose first level shows no open button on the map (locked in the progress store, or not on
// the map at all) cannot start: it ends there, with `cannotStart` and the reason.
//
// The economy, when asked for: on its first visit to the level map the run earns coins by a reward
// video (the free-coins button, "btn_free", or the offer wall, "btn_offer", when no video is
// ready; then it closes the dialog once the coins came or after
// kAnswerFrames), then buys the 62-coin pack in the coin shop ("btn_shop", "btn_buy_4.99"; the
// shop closes itself after the purchase, or the run closes it after kAnswerFrames); on every gift
// box it opens the box, re-rolls the gift once by tapping it and plays with it (without the
// economy it plays without opening the box). Every change of the stored balance is counted to
// the attempt under way: a rise while the shop is up as bought, any other rise as earned by video,
// a fall as spent.
// Pictures, when asked for (drawing is off otherwise): one of every screen the run passes, at the
// moment the bot acts on it (the loading layer once looked at, the game scene when it first takes
// a swap), named "<n>-<screen>.png" with n the screen's place in the run from 001; and, when asked
// for as well, one after each move (once the board has come to rest, or when the level ended
// first) in the folder "<n>-game" of the game scene it was made on, as "move-001.png", ...
// counted over the attempt; and one of each tutorial step before the bot acts on it, in the same
// folder, as "tutorial-01-board.png", "tutorial-02-tap-1.png" (a tap step's first page), ...
// A recording, when asked for, receives every touch, the board hash (BoardHash.h) after each move
// at the same moments as the pictures, the end of every attempt and the run's end; replaying it
// (Replay.h) must meet the same.

#include <cstdint>
#include <string>
#include <vector>

#include "Finger.h"
#include "Screens.h"
#include "Session.h"
#include "Tutorial.h"

namespace kpxbot {

enum class RunResult { Win, Lose, Stuck };
const char* resultName(RunResult result);  // "win", "lose", "stuck"
// Stuck on a screen that is no level end.
RunResult resultOf(Screen screen);

// How the run leaves a result screen: by its first button (the next level after a win, the same
// level again after a loss) or by its menu button, to the level map.
enum class Then { PlayOn, Menu };
// What the run does with a continue offered after a loss: declines it, or takes it for coins or
// for a reward video when the offer's button for that takes touches (a rating prompt's continue
// face is taken by rating, with either).
enum class ContinueBy { Nothing, Coins, Video };

struct MoveHash {
    uint64_t frame = 0;  // after this many frames
    uint64_t hash = 0;
};

struct AttemptEnd {
    uint64_t frame = 0;  // the frame its last level-end screen opened at (the run's end, when stuck)
    int level = 0;
    RunResult result = RunResult::Stuck;
};

// One run as a replay file holds it (format: Resources/FORMATS.md, "Replay files").
struct Recording {
    int level = 1;  // the first level of the run
    long seed = 1;
    std::vector<InjectedTouch> touches;
    std::vector<MoveHash> hashes;     // one per move, in order
    std::vector<AttemptEnd> attempts;  // in order
    uint64_t endFrame = 0;            // the frame the run ended at
    Screen endScreen = Screen::None;  // the screen up then
};

// Ten game hours, in frames at 60 per second: far beyond any real run. No run lasts longer, and no
// replay file goes further (Replay.h).
constexpr uint64_t kLongestRunFrames = 10 * 60 * 60 * 60;

struct AutoplayOptions {
    static constexpr uint64_t kTwentyGameMinutes = 20 * 60 * 60;  // frames at 60 per second

    SessionOptions session;  // session.level: the first level
    int lastLevel = 0;       // below session.level (as 0): session.level alone
    Then then = Then::PlayOn;
    ContinueBy continueBy = ContinueBy::Nothing;
    int attempts = 3;      // at one level, at most
    std::string shotsDir;  // empty: no pictures
    bool shotAfterEachMove = false;
    // Tutorial board steps are left by their skip button instead of the swap the finger shows.
    bool skipTutorials = false;
    uint64_t maxFrames = kTwentyGameMinutes;
    uint64_t maxRunFrames = kLongestRunFrames;
    bool economy = false;
    static constexpr uint64_t kAnswerFrames = 10 * 60;  // for a reward or a purchase to come
    // The bot also plays boosters (Boosters.h), buying one in the purchase dialog when it has
    // none of the kind it wants and the coins for it.
    bool boosters = false;
};

struct LevelReport {
    int level = 0;
    int attempt = 1;  // at this level, in this run
    RunResult result = RunResult::Stuck;
    std::string screen;  // the level-end screen that ended it (screenName), empty when stuck
    int score = 0;
    int stars = 0;
    int moves = 0;      // swaps (or paths) the bot made
    int continues = 0;  // continues taken
    int boostersUsed[4] = {};   // by kind - 1: drags that spent one
    int boostersBought = 0;
    int boostersOwned[4] = {};  // as the buttons show them when the attempt ended
    // From the attempt's game scene coming up to its end.
    double gameSeconds = 0;
    uint64_t frames = 0;
    double wallMilliseconds = 0;
    // Coins ("USER_GOLD") when the attempt set off and as it ended, and the changes between.
    int coinsBefore = 0;
    int coins = 0;
    int coinsByVideo = 0;
    int coinsByPurchase = 0;
    int coinsSpent = 0;
    // The gift rolled on the gift box the attempt went through (kind 1 to 4, count; 0 for none),
    // and the pieces with the gift's special on the board when play started.
    int giftKind = 0;
    int giftCount = 0;
    int giftOnBoard = 0;
    // The tutorial steps the attempt passed, in order.
    std::vector<TutorialStep> tutorial;
    // The screens passed since the previous attempt's last tap (from the launch for the first
    // one); the run's last attempt goes on to where the run's last tap led.
    std::vector<std::string> path;
};

struct RunReport {
    long seed = 0;
    std::vector<LevelReport> levels;  // one per attempt, in order
    RunResult result = RunResult::Stuck;  // the last attempt's
    std::string trouble;  // why the run stopped short, as a sentence; empty when it did not
    bool cannotStart = false;  // it stopped on the map before its first attempt began (trouble says why)
    // The whole run, from the launch.
    double gameSeconds = 0;
    uint64_t frames = 0;
    double wallMilliseconds = 0;
    int shotFailures = 0;  // pictures that could not be written
};

// `recording` (may be null) is filled from scratch.
RunReport autoplay(const AutoplayOptions& options, Recording* recording = nullptr);

// The run looks the stored coins up only when the settings store's revision has moved since the
// last look. For tests: with verification on, every look-up skipped is also made, and one that
// finds another balance than the last one counts as a mismatch (process-wide counters).
void setVerifySkippedCoinLookups(bool on);
int skippedCoinLookupsVerified();
int skippedCoinLookupMismatches();

}  // namespace kpxbot
