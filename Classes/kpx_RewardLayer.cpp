/*
 * Pays a coin reward once and puts on its show. Two one-shot timers started on entering the stage
 * drive it: load pays and shows, removeThis ends the notice. Payment can also come from onExit, so
 * load and onExit share m_credited, and whichever runs first sets it and pays.
 */
#include "kpx_RewardLayer.h"

#include "OpJni.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/nodes/Menu.h"
#include "kpx_CoinReward.h"
#include "kpx_FreeCoins.h"
#include "kpx_LevelScene.h"

namespace {
constexpr unsigned char kDimOpacity = 50;
constexpr int kFreeCoinsOverGameTag = 9561;  // opened by the booster dialog or the continue offer
}  // namespace

kpx_RewardLayer* kpx_RewardLayer::create() {
    auto* layer = new kpx_RewardLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kpx_RewardLayer::init() {
    if (!engine::Layer::init()) return false;
    m_coins = OpJni::_coinsReward;
    m_menuButton = engine::Menu::create();
    addChild(m_menuButton);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    // With the anchor in the middle, the position is the centre of the visible area. An origin of
    // (0, 60) and a visible size of 720 by 1160 give (360, 640).
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    engine::ArmatureDataManager::instance().addArmatureFileInfo(kpx_CoinReward::kCoinArmatureFile);
    return true;
}

void kpx_RewardLayer::onEnter() {
    engine::Layer::onEnter();
    // Both delays count from entry, so the banner stays for about three seconds, from second 1 to
    // second 4.
    scheduleOnce("reward.remove", [this](float dt) { removeThis(dt); }, kRemoveDelay);
    scheduleOnce("reward.load", [this](float dt) { load(dt); }, kCreditDelay);
}

void kpx_RewardLayer::onExit() {
    // After a normal show the flag is already set by load, so leaving pays nothing more.
    if (!m_credited) {
        m_credited = true;
        kpx_CoinReward::credit(m_coins);
    }
    engine::Layer::onExit();
}

bool kpx_RewardLayer::ccTouchBegan(engine::Touch*) { return true; }

void kpx_RewardLayer::load(float) {
    if (m_credited) return;
    m_credited = true;
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    addChild(engine::LayerColor::create({0, 0, 0, kDimOpacity}, visible.width, visible.height));
    // Paid before the refreshes below, so that what they redraw can include the new coins.
    kpx_CoinReward::credit(m_coins);
    kpx_CoinReward::rainCoins(this);
    kpx_CoinReward::refreshCoinDisplays();
    // The free-coins dialog the map opened, or the one over a booster dialog or the continue offer.
    if (engine::Scene* running = engine::Director::instance().getRunningScene()) {
        // The cast gives null both for a missing child and for another type of node under the tag,
        // so only a free-coins dialog is refreshed.
        for (int tag : {kpx_LevelScene::kFreeCoinsDialogTag, kFreeCoinsOverGameTag})
            if (auto* dialog = dynamic_cast<kpx_FreeCoins*>(running->getChildByTag(tag))) dialog->RefreshOffer();
    }
    kpx_CoinReward::showBanner(this, m_coins);
}

void kpx_RewardLayer::removeThis(float) { removeFromParentAndCleanup(true); }
