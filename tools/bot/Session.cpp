/*
 * Starts one headless game, runs its first frame, and answers whether the board would take a swap
 * now. That answer passes from the game scene through the dialogs over it, its touch state and the
 * moves and time left to the board's cells, stopping at the first no. The cell walk is skipped
 * while the same board still has the state stamp of the last walk that found it at rest. The
 * settings store, the director and the game's static settings outlive a session, so construction
 * and destruction reset them.
 */
#include "Session.h"

#include "Bot.h"
#include "Launch.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "kpx_ConfigData.h"
#include "kpx_GameLayer.h"
#include "kpx_Scene.h"
#include "kpx_UserData.h"

namespace kpxbot {
namespace {

bool verifySkippedRestWalks = false;
kpx_SkipCheck restWalkChecks;

engine::HeadlessOptions hostOptions(const SessionOptions& options) {
    engine::HeadlessOptions host;
    host.seed = options.seed;
    host.dataDir = options.dataDir;
    host.frameSize = options.frameSize;
    return host;
}

// The class-wide state of the game as a new process finds it: the loading layer's routing and
// the gift box's pending gift.
void startAsANewProcess() {
    kpx_ConfigData::isShowGameOrLevel = true;
    kpx_ConfigData::isShowGiftLayer = false;
    kpx_ConfigData::GameCanGift = false;
    kpx_ConfigData::GameGiftCondType = 0;
    kpx_ConfigData::GameGiftSkillType = 0;
    kpx_ConfigData::GameGiftCount = 0;
    kpx_ConfigData::GameInitGiftFinish = false;
}

}  // namespace

GameSession::GameSession(const SessionOptions& options, Start start)
    : m_options(options), m_host(hostOptions(options)) {
    const bool freshStore = options.dataDir.empty();
    if (freshStore) engine::SettingsStore::instance().close();  // forget an earlier run's values
    startAsANewProcess();
    if (start == Start::Level) {
        m_app = launchIntoLevel(options.level);
    } else {
        m_app = launch();
        // Done only for a fresh store, so saved progress is not overwritten. Starting at level 5
        // sets the unlock level to 4.
        if (freshStore && options.level > 1) kpx_UserData::sharedUserData()->SetUnlockLevel(options.level - 1);
    }
    if (options.onLaunch) options.onLaunch();
    m_host.step();
}

GameSession::~GameSession() {
    engine::Director::instance().reset();
    // Released here rather than with the members, so the app goes after the director's reset and
    // while m_host still exists.
    m_app.reset();
}

kpx_Scene* GameSession::gameScene() const {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    return running ? dynamic_cast<kpx_Scene*>(running->getChildByTag(kpx_Scene::kSceneTag)) : nullptr;
}

kpx_Atlas* GameSession::board() const {
    kpx_Scene* scene = gameScene();
    return scene ? scene->getBoard() : nullptr;
}

kpx_GameLayer* GameSession::hud() const {
    kpx_Scene* scene = gameScene();
    return scene ? scene->getHUD() : nullptr;
}

bool GameSession::takesSwap() const {
    const kpx_Scene* scene = gameScene();
    if (!scene) return false;
    for (int tag : {kpx_Scene::kItemDialogTag, kpx_Scene::kPauseTag, kpx_Scene::kWinTag, kpx_Scene::kLoseTag,
                    kpx_Scene::kRateTag, kpx_Scene::kRebornTag}) {
        if (scene->getChildByTag(tag)) return false;
    }
    return takesSwapUncovered(*scene);
}

bool GameSession::takesSwapUncovered(const kpx_Scene& scene) const {
    if (!scene.isTouchEnabled() || !scene.getBoard()) return false;
    const kpx_GameLayer* hud = scene.getHUD();
    // Refused only when both are used up: 0 moves with 30 left on the time still passes.
    if (hud && hud->getMovesLeft() < 1 && hud->getTimeLeft() < 1) return false;
    return boardAtRest(*scene.getBoard());
}

bool GameSession::boardAtRest(const kpx_Atlas& board) const {
    if (!Bot::engineTakesTouches(board)) return false;
    const uint64_t now = kpx_StateStamp::now();
    if (&board == m_restBoard && now == m_restStamp) {
        // Walks the cells anyway and counts whether that disagrees with the remembered rest; the
        // answer stays true either way.
        if (verifySkippedRestWalks) restWalkChecks.count(!Bot::cellsAtRest(board));
        return true;
    }
    if (!Bot::cellsAtRest(board)) return false;
    // Only a walk that found rest is remembered, so a restless board is walked again at the next
    // call.
    m_restBoard = &board;
    m_restStamp = now;
    return true;
}

void GameSession::setVerifySkippedRestWalks(bool on) {
    verifySkippedRestWalks = on;
    restWalkChecks = kpx_SkipCheck{};
}

const kpx_SkipCheck& GameSession::skippedRestWalkChecks() { return restWalkChecks; }

}  // namespace kpxbot
