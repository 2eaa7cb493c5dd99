#include "LevelRun.h"

#include "Screens.h"
#include "Session.h"
#include "Tutorial.h"
#include "engine/services/SettingsStore.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
#include "kpx_RemoveLogic.h"
#include "kpx_Scene.h"
#include "kpx_UserData.h"

namespace kpxbot {
namespace {

constexpr int kBoosterKinds = 4;

int boostersOwned() {
    int owned = 0;
    for (int kind = 1; kind <= kBoosterKinds; ++kind)
        owned += engine::SettingsStore::instance().getIntegerForKey(kpx_keys::ProCont(kind).c_str(), 0);
    return owned;
}

// A screen that may end the level is over the game scene (every screen with an outcome is one).
bool showsLevelEnd(const kpx_Scene& scene) {
    for (int tag : {kpx_Scene::kWinTag, kpx_Scene::kRateTag, kpx_Scene::kLoseTag, kpx_Scene::kRebornTag})
        if (scene.getChildByTag(tag)) return true;
    return false;
}

LevelRunResult::End endOf(Screen screen) {
    switch (outcomeOf(screen)) {
        case Outcome::Win: return LevelRunResult::End::Win;
        case Outcome::Lose: return LevelRunResult::End::Lose;
        case Outcome::None: break;
    }
    return LevelRunResult::End::Stuck;
}

}  // namespace

LevelRunResult playLevel(const LevelRunOptions& options) {
    SessionOptions sessionOptions;
    sessionOptions.level = options.level;
    sessionOptions.seed = options.seed;
    LevelSession session(sessionOptions);
    engine::HeadlessHost& host = session.host();
    Bot bot(static_cast<uint64_t>(options.seed), options.strategy);
    Finger finger(host);
    TutorialPlayer tutorial(host, finger);
    LevelRunResult result;
    const int boostersAtStart = boostersOwned();
    bool reshuffling = false, goalMet = false;
    int quietFrames = 0;
    const uint64_t start = host.frames();
    while (host.frames() - start < options.maxFrames) {
        // The game scene once a frame; the screens are read only when a level-end screen is up.
        const kpx_Scene* scene = session.gameScene();
        if (scene && showsLevelEnd(*scene)) {
            const Screen screen = currentScreen().screen;
            if (outcomeOf(screen) != Outcome::None) {
                result.end = endOf(screen);
                break;
            }
        }
        const kpx_Atlas* board = scene ? scene->getBoard() : nullptr;
        const kpx_GameLayer* hud = scene ? scene->getHUD() : nullptr;
        if (!board || !hud) {
            host.step();
            continue;
        }
        const bool nowReshuffling = board->getLogic() && board->getLogic()->isStalemateMoving();
        if (nowReshuffling && !reshuffling) ++result.reshuffles;
        reshuffling = nowReshuffling;
        if (!goalMet && hud->goalsMet()) {
            goalMet = true;
            result.leftAtGoal = hud->getLimitKind() == 1 ? hud->getMovesLeft() : hud->getTimeLeft();
        }
        // As in autoplay: a board just come to rest may still clear a line the fall made.
        quietFrames = session.takesSwap() ? quietFrames + 1 : 0;
        if (quietFrames < 2) {
            host.step();
            continue;
        }
        // A level's tutorial is played as a player plays it: its pages tapped, its move made.
        const TutorialPlayer::Act act = tutorial.act(*scene, false, [](const std::string&) {});
        if (act == TutorialPlayer::Act::Waiting) host.step();
        if (act == TutorialPlayer::Act::Swapped) ++result.movesUsed;
        if (act != TutorialPlayer::Act::None) {
            quietFrames = 0;
            continue;
        }
        const Bot::Move move = bot.plan(*board, Goals::read(hud));
        if (move.empty()) {
            host.step();
            continue;
        }
        Bot::perform(*board, move, finger);
        ++result.movesUsed;
        quietFrames = 0;
    }
    if (const kpx_GameLayer* hud = session.hud()) {
        result.score = hud->getScore();
        result.stars = hud->getStars();
    }
    result.boosters = boostersAtStart - boostersOwned();
    return result;
}

}  // namespace kpxbot
