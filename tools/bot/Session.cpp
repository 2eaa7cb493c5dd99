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
        if (freshStore && options.level > 1) kpx_UserData::sharedUserData()->SetUnlockLevel(options.level - 1);
    }
    if (options.onLaunch) options.onLaunch();
    m_host.step();
}

GameSession::~GameSession() {
    engine::Director::instance().reset();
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

bool GameSession::takesSwapUncovered(const kpx_Scene& scene) {
    if (!scene.isTouchEnabled() || !scene.getBoard()) return false;
    const kpx_GameLayer* hud = scene.getHUD();
    if (hud && hud->getMovesLeft() < 1 && hud->getTimeLeft() < 1) return false;
    return Bot::boardAtRest(*scene.getBoard());
}

}  // namespace kpxbot
