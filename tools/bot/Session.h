#pragma once
// The game running headless from a fresh launch: a new host (fixed step, lrand48 and rand
// seeded), the game started through its application delegate. GameSession starts at the welcome
// screen; LevelSession puts the game scene of one level in its place, for runs of a single level
// that skip the menus. What the bot and the replays read of the game through it: the game
// scene, the board, the HUD, and whether a swap is taken now.
//
// Lifetime: one session at a time (the host and the delegate are one per process); each one
// finds the game's class-wide state as a new process does. The
// constructor runs the first frame (the one that switches to the first screen); the destructor
// lets the scene go, then the game's singletons, then the host.
// Progress store: the one in `dataDir`, as it is; without one, an empty store in memory, so
// every run starts as a first launch does. A GameSession on such a store raises the unlock
// level to the one before `level`, so that the level map opens `level` (level 1 is always open).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "engine/host/HeadlessHost.h"
#include "kpx_Property.h"

class kpx_Atlas;
class kpx_GameLayer;
class kpx_Scene;

namespace kpxbot {

struct SessionOptions {
    int level = 1;  // the level played (LevelSession), or the first one the run heads for
    long seed = 1;
    std::string dataDir;
    // Runs right after the game's launch handler, before the first frame (e.g. to start the
    // desktop's Java side afresh for the run).
    std::function<void()> onLaunch;
    engine::Size frameSize{720, 1280};  // the device screen the game is told, in pixels
};

class GameSession {
public:
    explicit GameSession(const SessionOptions& options) : GameSession(options, Start::Welcome) {}
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::HeadlessHost& host() { return m_host; }
    const SessionOptions& options() const { return m_options; }

    // The game scene layer, the board and the HUD; null while the game scene is not running.
    kpx_Scene* gameScene() const;
    kpx_Atlas* board() const;
    kpx_GameLayer* hud() const;

    // A swap on the board would be taken now: the game scene takes touches (play has started, no
    // dialog or screen is open, moves or seconds are left) and the board is at rest.
    bool takesSwap() const;
    // The same for a game scene known to have no dialog or screen open over it (as Screens.h
    // finds the game screen).
    bool takesSwapUncovered(const kpx_Scene& scene) const;
    // Bot::boardAtRest, for a bot that asks every frame: the walk over the cells is left out while
    // the game's state stamp (kpx_Property.h) stands where it stood when a walk of the same board
    // found everything at rest (nothing starts to move, or to be removed, without a change the
    // stamp counts). For tests: with verification on, every walk left out is also made, and one
    // that finds something not at rest counts as a mismatch (process-wide counts).
    bool boardAtRest(const kpx_Atlas& board) const;
    static void setVerifySkippedRestWalks(bool on);
    static const kpx_SkipCheck& skippedRestWalkChecks();

protected:
    enum class Start { Welcome, Level };
    GameSession(const SessionOptions& options, Start start);

private:
    SessionOptions m_options;
    engine::HeadlessHost m_host;
    std::unique_ptr<AppDelegate> m_app;
    // The board and the stamp of the last walk that found it at rest (no board: none yet).
    mutable const kpx_Atlas* m_restBoard = nullptr;
    mutable uint64_t m_restStamp = 0;
};

class LevelSession : public GameSession {
public:
    explicit LevelSession(const SessionOptions& options) : GameSession(options, Start::Level) {}
};

}  // namespace kpxbot
