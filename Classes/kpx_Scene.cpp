/*
 * Ties one attempt's board and HUD together and decides when they run. Construction shows the goal
 * but leaves play off until gameStart turns on touches, keys and updates. From then on touches go
 * to the board, frames go to the board and then the HUD, and the board's reports pass through here
 * to the HUD. Each way of stopping play goes through suspendPlay and is undone by resumePlay, and
 * leaving the stage empties the shared caches.
 */
#include "kpx_Scene.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextureCache.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIAnimation.h"
#include "OpJni.h"
#include "kpx_Atlas.h"
#include "kpx_GameLayer.h"
#include "kpx_Grid.h"
#include "kpx_Lull.h"
#include "kpx_MyArmaturePool.h"
#include "kpx_RemoveLogic.h"
#include "kpx_SoundController.h"
#include "kpx_Subjoin.h"
#include "kpx_TutorialManager.h"
#include "kpx_UserData.h"

namespace {

constexpr int kInGameMusic = 102;

kpx_SoundController* sound() { return kpx_SoundController::shareSoundController(); }

}  // namespace

// ---- creation --------------------------------------------------------------------------------

kpx_Scene* kpx_Scene::create() {
    auto* layer = new kpx_Scene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Scene* kpx_Scene::scene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be created, the scene is still returned, only without a child under
    // kSceneTag.
    if (kpx_Scene* layer = create()) scene->addChild(layer, 0, kSceneTag);
    return scene;
}

// The base layer's own set-up is left out on purpose: the layer keeps a zero size at the origin.
bool kpx_Scene::init() {
    m_level = kpx_UserData::sharedUserData()->CurrentLevel;
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // Both stored video flags are reset, so an attempt does not start with what an earlier one
    // left in the store.
    store.setBoolForKey(kpx_keys::CAN_WATCH_VIDEO, false);
    store.setBoolForKey(kpx_keys::VIDEO_GET_COINS, false);
    InitBG();
    InitLayer();
    showTarget();
    return true;
}

void kpx_Scene::InitBG() {
    const engine::Size win = engine::Director::instance().getWinSize();
    engine::Sprite* background = engine::Sprite::create("kpx_LevelPhoto/bg_game.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    // Each axis is scaled on its own: a window of 1080 by 2160 gives 1080 / 720 = 1.5 across and
    // 2160 / 1280 = 1.6875 down.
    background->setScaleX(win.width / 720);
    background->setScaleY(win.height / 1280);
    addChild(background, 0);
}

void kpx_Scene::InitLayer() {
    // The board has to exist before the HUD, which receives it through SetMapLayer, and showTarget
    // in turn needs the HUD.
    m_board = kpx_Atlas::create(m_level);
    m_board->SetGameScene(this);
    addChild(m_board);
    m_HUD = kpx_GameLayer::create(m_level);
    m_HUD->setTag(kHudTag);
    m_HUD->SetMapLayer(m_board);
    m_HUD->SetGameScene(this);
    addChild(m_HUD, 0, kHudTag);
}

void kpx_Scene::showTarget() { m_HUD->showTarget(); }

// ---- play control ----------------------------------------------------------------------------

void kpx_Scene::gameStart() {
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
    kpx_TutorialManager* tutorial = kpx_TutorialManager::getInstance();
    // The level's data and the scene are handed over before startTutorial, so that the tutorial
    // has both when it begins. onExit takes the scene pointer back.
    tutorial->InitTutorialData(m_level);
    tutorial->setgameScene(this);
    tutorial->startTutorial();
}

void kpx_Scene::suspendPlay() {
    pauseSchedulerAndActions();
    m_HUD->pauseSchedulerAndActions();
    if (kpx_RemoveLogic* logic = m_board->getLogic()) logic->pauseSchedulerAndActions();
    kpx_MyArmaturePool* pool = kpx_MyArmaturePool::SharedArmaturePool();
    // Emptied before the refill, so that entries from an earlier pause neither linger nor appear
    // twice. Cells without a tile or overlay add nothing.
    pool->clearRemoveList();
    for (int row = 0; row < m_board->getRows(); ++row) {
        for (int col = 0; col < m_board->getCols(); ++col) {
            if (kpx_Grid* grid = m_board->getGrid(row, col)) pool->pushGameGridRemove(grid);
            if (kpx_Subjoin* subjoin = m_board->getSubjoin(row, col)) pool->pushGameSubjoinRemove(subjoin);
        }
    }
}

// The animation pool's lists are left as they are; the next suspendPlay clears them before filling
// them again.
void kpx_Scene::resumePlay() {
    resumeSchedulerAndActions();
    m_HUD->resumeSchedulerAndActions();
    if (kpx_RemoveLogic* logic = m_board->getLogic()) logic->resumeSchedulerAndActions();
}

void kpx_Scene::PauseGame() {
    suspendPlay();
    kpx_UserData::sharedUserData()->OverGameState(1);
}

void kpx_Scene::onPause() {
    kpx_TutorialManager* tutorial = kpx_TutorialManager::getInstance();
    // During a tutorial the pause needs isPauseTrue(), and a tutorial overlay blocks it in any
    // case. Both tests come before the click and PauseGame, so a refused request leaves play
    // running and makes no sound.
    if (tutorial->getIsTutorial() && !tutorial->isPauseTrue()) return;
    if (getChildByTag(kTutorialOverlayTag)) return;
    sound()->effectSound("btnClick");
    PauseGame();
    if (kpx_Lull* pause = kpx_Lull::create()) {
        pause->setkpx_Scene(this);
        addChild(pause, kPauseZOrder, kPauseTag);
    }
}

void kpx_Scene::resumeGame() {
    // When this track is still the current one, backgroundSound does not restart it but resumes
    // it, and only if the music setting is on.
    sound()->backgroundSound(kInGameMusic, true);
    resumePlay();
}

// ---- reports from the board ------------------------------------------------------------------

void kpx_Scene::GameMove() { m_HUD->GameMove(); }
void kpx_Scene::RemoveObj(kpx_Obj* obj) { m_HUD->RemoveObj(obj); }
void kpx_Scene::RemoveGrid(kpx_Grid* grid) { m_HUD->RemoveGrid(grid); }
void kpx_Scene::addTime() { m_HUD->addTime(); }
void kpx_Scene::addTimeAnim(engine::Vec2 position) { m_HUD->addTimeAnim(position); }

// ---- touches, keys, frame --------------------------------------------------------------------

void kpx_Scene::onEnter() {
    engine::Layer::onEnter();
    sound()->backgroundSound(kInGameMusic, true);
    OpJni::umengStartLevel(m_level);
    OpJni::onEvent(OpJniEvent::INTO_LEVEL, OpJniEvent::LEVEL_ID, m_level);
}

void kpx_Scene::onExit() {
    engine::Layer::onExit();
    kpx_TutorialManager* tutorial = kpx_TutorialManager::getInstance();
    // The tutorial manager is shared and must not keep a pointer to a layer that has left. The
    // comparison spares another scene that has registered itself in the meantime.
    if (tutorial->getgameScene() == this) tutorial->setgameScene(nullptr);
    // Each attempt builds a new scene, so cached layouts, animations and textures are dropped here
    // rather than carried from one attempt to the next.
    engine::ui::LayoutReader::instance().purge();
    engine::ui::UIAnimationManager::instance().purge();
    engine::TextureCache& textures = engine::TextureCache::instance();
    textures.removeAllTextures();
    textures.removeUnusedTextures();
}

void kpx_Scene::update(float dt) {
    // The board goes first, so that anything it reports during its update reaches the HUD before
    // the HUD's own update for the same frame.
    m_board->update(dt);
    m_HUD->update(dt);
}

bool kpx_Scene::ccTouchBegan(engine::Touch* touch) {
    // A touch is refused only at its start, with no limit left or the booster dialog open. One
    // that was already accepted still sends its moves and its end to the board.
    if (!m_HUD->hasLimitLeft()) return false;
    if (getChildByTag(kItemDialogTag)) return false;
    return m_board->ccTouchBegan(touch);
}

void kpx_Scene::ccTouchMoved(engine::Touch* touch) { m_board->ccTouchMoved(touch); }

void kpx_Scene::ccTouchEnded(engine::Touch* touch) { m_board->ccTouchEnded(touch); }

void kpx_Scene::ccTouchCancelled(engine::Touch* touch) { m_board->ccTouchEnded(touch); }

// Open modal screens (continue offer, result screens, pause, booster dialog, rating layer) keep
// the key to themselves; during play it asks for the pause.
void kpx_Scene::keyBackClicked() {
    // The pause screen's own tag is in the list, so a second press of the key cannot stack another
    // pause screen.
    for (int tag : {kRebornTag, kWinTag, kLoseTag, kPauseTag, kItemDialogTag, kRateTag})
        if (getChildByTag(tag)) return;
    onPause();
}
