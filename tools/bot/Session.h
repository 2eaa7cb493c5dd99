#pragma once
// One attempt at one level, headless, from a fresh launch: a new host (fixed step, lrand48 and rand
// seeded), the game started through its application delegate, the game scene of the level
// running. What the bot and the replays read of the game: the scene, the board, the HUD, whether
// a swap is taken now, and the level-end screen once one is open.
//
// Lifetime: one session at a time (the host and the delegate are one per process). The
// constructor runs the first frame (the one that switches to the game scene); the destructor
// lets the scene go, then the game's singletons, then the host.
// Progress store: the one in `dataDir`, as it is; without one, an empty store in memory, so
// every run starts as a first launch does.

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "engine/host/HeadlessHost.h"

class kpx_Atlas;
class kpx_GameLayer;
class kpx_Scene;

namespace kpxbot {

struct SessionOptions {
    int level = 1;
    long seed = 1;
    std::string dataDir;
};

enum class LevelEnd { None, Win, Lose };

// The screen that ended the level: win screen, rating layer in its win or continue face, lose
// screen or continue offer.
struct EndScreen {
    LevelEnd end = LevelEnd::None;
    const char* name = "";  // "win", "rating", "rating-continue", "lose", "continue"
};

class LevelSession {
public:
    explicit LevelSession(const SessionOptions& options);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    engine::HeadlessHost& host() { return m_host; }
    const SessionOptions& options() const { return m_options; }

    // The game scene layer, the board and the HUD; null while the game scene is not running.
    kpx_Scene* gameScene() const;
    kpx_Atlas* board() const;
    kpx_GameLayer* hud() const;

    // A swap on the board would be taken now: the game scene takes touches (play has started, no
    // dialog or screen is open, moves or seconds are left) and the board is at rest.
    bool takesSwap() const;
    // The first level-end screen open on the game scene; LevelEnd::None while there is none.
    EndScreen endScreen() const;

private:
    SessionOptions m_options;
    engine::HeadlessHost m_host;
    std::unique_ptr<AppDelegate> m_app;
};

}  // namespace kpxbot
