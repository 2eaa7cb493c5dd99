#pragma once
// The bot playing one level to its end, headless: a fresh session (Session.h), then, whenever
// the board takes a swap, the bot's choice played as a drag; the run ends at the first level-end
// screen, or as stuck when the frame cap is reached first.
//
// Drawing is off unless pictures are asked for: then one PNG is written after each move (when
// the board has come to rest, or when the level ended first) as "move-001.png", "move-002.png",
// ..., and one of the final screen as "final.png", a game second after the run ended (so that the
// screen's entry has played; the run's figures are those of the moment it ended).
// A recording, when asked for, receives every touch the bot injected and the board hash
// (BoardHash.h) after each move, at the same moments as the pictures; replaying it (Replay.h)
// must meet the same hashes.

#include <cstdint>
#include <string>
#include <vector>

#include "Finger.h"
#include "Session.h"

namespace kpxbot {

enum class RunResult { Win, Lose, Stuck };
const char* resultName(RunResult result);  // "win", "lose", "stuck"
// Stuck while no level-end screen is open.
RunResult resultOf(const EndScreen& end);

struct MoveHash {
    uint64_t frame = 0;  // after this many frames
    uint64_t hash = 0;
};

// One run as a replay file holds it (format: Resources/FORMATS.md, "Replay files").
struct Recording {
    int level = 1;
    long seed = 1;
    std::vector<InjectedTouch> touches;
    std::vector<MoveHash> hashes;  // one per move, in order
    uint64_t endFrame = 0;         // the frame the run ended at
    RunResult result = RunResult::Stuck;
};

struct AutoplayOptions {
    static constexpr uint64_t kTwentyGameMinutes = 20 * 60 * 60;  // frames at 60 per second

    SessionOptions session;
    std::string shotsDir;  // empty: no pictures
    uint64_t maxFrames = kTwentyGameMinutes;
};

struct RunReport {
    int level = 0;
    long seed = 0;
    RunResult result = RunResult::Stuck;
    std::string screen;  // the level-end screen (EndScreen::name), empty when stuck
    int score = 0;
    int stars = 0;
    int moves = 0;  // swaps the bot made
    double gameSeconds = 0;
    uint64_t frames = 0;
    double wallMilliseconds = 0;
    int shotFailures = 0;  // pictures that could not be written
};

// `recording` (may be null) is filled from scratch.
RunReport autoplay(const AutoplayOptions& options, Recording* recording = nullptr);

}  // namespace kpxbot
