#pragma once
// One level played by a bot from a fresh launch straight into the level (LevelSession: no menus,
// no gift box), for balancing: the bot plays the level's tutorial as a player does (Tutorial.h),
// then moves (a swap, or a path in line mode) whenever the board takes one, until the level
// ends (a win or a loss as the first level-end screen shows it) or `maxFrames` pass (stuck).
// The same level, seed and strategy play the same game, in any process.

#include <cstdint>

#include "Bot.h"

namespace kpxbot {

struct LevelRunOptions {
    int level = 1;
    long seed = 1;
    Strategy strategy = Strategy::Greedy;
    uint64_t maxFrames = 20 * 60 * 60;  // twenty game minutes
};

struct LevelRunResult {
    enum class End { Win, Lose, Stuck };
    End end = End::Stuck;
    int stars = 0;
    int score = 0;
    int movesUsed = 0;
    // Moves (in a moves level) or seconds (in a time level) left when the goals were met; 0 when
    // they were not.
    int leftAtGoal = 0;
    int reshuffles = 0;  // dead boards dealt again
    int boosters = 0;    // boosters used up
};

LevelRunResult playLevel(const LevelRunOptions& options);

}  // namespace kpxbot
