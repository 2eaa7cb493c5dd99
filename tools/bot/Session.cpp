#include "Session.h"

#include "Bot.h"
#include "Launch.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/SettingsStore.h"
#include "kpx_GameLayer.h"
#include "kpx_Scene.h"
#include "kpx_UserData.h"

namespace kpxbot {
namespace {

engine::HeadlessOptions hostOptions(const SessionOptions& options) {
    engine::HeadlessOptions host;
    host.seed = options.seed;
    host.dataDir = options.dataDir;
    return host;
}

}  // namespace

LevelSession::LevelSession(const SessionOptions& options) : m_options(options), m_host(hostOptions(options)) {
    if (options.dataDir.empty()) engine::SettingsStore::instance().close();  // forget an earlier run's values
    m_app = launchIntoLevel(options.level);
    m_host.step();
}

LevelSession::~LevelSession() {
    engine::Director::instance().reset();
    m_app.reset();
}

kpx_Scene* LevelSession::gameScene() const {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    return running ? dynamic_cast<kpx_Scene*>(running->getChildByTag(kpx_Scene::kSceneTag)) : nullptr;
}

kpx_Atlas* LevelSession::board() const {
    kpx_Scene* scene = gameScene();
    return scene ? scene->getBoard() : nullptr;
}

kpx_GameLayer* LevelSession::hud() const {
    kpx_Scene* scene = gameScene();
    return scene ? scene->getHUD() : nullptr;
}

bool LevelSession::takesSwap() const {
    const kpx_Scene* scene = gameScene();
    if (!scene || !scene->isTouchEnabled() || !scene->getBoard()) return false;
    for (int tag : {kpx_Scene::kItemDialogTag, kpx_Scene::kPauseTag, kpx_Scene::kWinTag, kpx_Scene::kLoseTag,
                    kpx_Scene::kRateTag, kpx_Scene::kRebornTag}) {
        if (scene->getChildByTag(tag)) return false;
    }
    const kpx_GameLayer* hud = scene->getHUD();
    if (hud && hud->getMovesLeft() < 1 && hud->getTimeLeft() < 1) return false;
    return Bot::boardAtRest(*scene->getBoard());
}

EndScreen LevelSession::endScreen() const {
    const kpx_Scene* scene = gameScene();
    if (!scene) return {};
    if (scene->getChildByTag(kpx_Scene::kWinTag)) return {LevelEnd::Win, "win"};
    if (scene->getChildByTag(kpx_Scene::kRateTag)) {
        const bool continueFace = engine::SettingsStore::instance().getBoolForKey(kpx_keys::IS_FUHUO, false);
        return continueFace ? EndScreen{LevelEnd::Lose, "rating-continue"} : EndScreen{LevelEnd::Win, "rating"};
    }
    if (scene->getChildByTag(kpx_Scene::kLoseTag)) return {LevelEnd::Lose, "lose"};
    if (scene->getChildByTag(kpx_Scene::kRebornTag)) return {LevelEnd::Lose, "continue"};
    return {};
}

}  // namespace kpxbot
