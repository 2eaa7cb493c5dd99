/*
 * Changes the stored coin balance and shows the change on screen. The functions keep no state
 * between them: credit writes the settings store, and refreshCoinDisplays has the screens show
 * their balance again, so credit has to come first. The rain and the banner are pure display and
 * never touch the balance; a caller links the rain to the refresh through the callback that runs
 * when the coins have landed.
 */
#include "kpx_CoinReward.h"

#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "kpx_GameLayer.h"
#include "kpx_Item.h"
#include "kpx_LevelScene.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"

namespace kpx_CoinReward {
namespace {

constexpr char kBanner[] = "UI/kpxcoins_reward/kpx_reward_bottom.png";
constexpr char kCoin[] = "UI/kpxcoins_reward/kpx_coins.png";
constexpr char kDigits[] = "UI/kpxcoins_reward/kpx_coins_font.png";
constexpr int kRainZOrder = 1000;
constexpr int kBannerZOrder = 100;

}  // namespace

int credit(int coins) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // A balance never stored counts as 0, so a first credit of 62 stores 62.
    const int balance = store.getIntegerForKey(kpx_keys::USER_GOLD, 0) + coins;
    store.setIntegerForKey(kpx_keys::USER_GOLD, balance);
    store.flush();
    return balance;
}

void rainCoins(engine::Node* parent, std::function<void()> landed) {
    kpx_SoundController::shareSoundController()->effectSound("goldDeduction");
    // The armature's data has to be registered before create can build "kpx_coin" from it.
    engine::ArmatureDataManager::instance().addArmatureFileInfo(kCoinArmatureFile);
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    engine::Armature* coins = engine::Armature::create("kpx_coin");
    coins->setPosition(visible.width / 2, visible.height);
    parent->addChild(coins, kRainZOrder);
    coins->getAnimation()->setMovementEventCallFunc(
        [landed](engine::Armature* armature, engine::MovementEventType type, const std::string&) {
            // The callback also receives other movement events, such as the start; acting on those
            // would remove the coins before they have fallen.
            if (type != engine::MovementEventType::COMPLETE) return;
            armature->removeFromParentAndCleanup(true);
            if (landed) landed();
        });
    coins->getAnimation()->play("kpx_coin_add");
}

void showBanner(engine::Node* parent, int amount) {
    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    engine::Sprite* banner = engine::Sprite::create(kBanner);
    const engine::Size size = banner->getContentSize();
    banner->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);

    engine::Sprite* coin = engine::Sprite::create(kCoin);
    // Children are placed from the banner's lower left corner: on a banner 400 wide the coin sits
    // at x 128 and the amount at x 225.
    coin->setPosition(size.width / 2 - 72, size.height / 2);
    banner->addChild(coin);
    // Glyphs are 42 by 60 and the strip starts at '0'. ':' follows '9' in ASCII, so it picks the
    // eleventh glyph; an amount of 125 draws four glyphs, 168 wide.
    engine::LabelAtlas* label = engine::LabelAtlas::create(":" + std::to_string(amount), kDigits, 42, 60, '0');
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(size.width / 2 + 25, size.height / 2);
    banner->addChild(label);

    // Hidden until the first step runs. The two uneven scales stretch it sideways, then upwards,
    // before it settles at 1.3.
    banner->setScale(0);
    parent->addChild(banner, kBannerZOrder);
    banner->runAction(engine::Sequence::create({engine::ScaleTo::create(0.1f, 1.3f),
                                                engine::ScaleTo::create(0.1f, 1.5f, 1.1f),
                                                engine::ScaleTo::create(0.1f, 1.1f, 1.5f),
                                                engine::ScaleTo::create(0.2f, 1.3f)}));
}

void refreshCoinDisplays() {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    if (!running) return;
    // With the level map on stage the game's displays are not looked for. dynamic_cast gives null
    // for a missing child as well as for one of another type.
    if (auto* map = dynamic_cast<kpx_LevelScene*>(running->getChildByTag(kpx_LevelScene::kMapTag))) {
        map->refreshGoldLable();
        return;
    }
    auto* scene = dynamic_cast<kpx_Scene*>(running->getChildByTag(kpx_Scene::kSceneTag));
    auto* hud = scene ? dynamic_cast<kpx_GameLayer*>(scene->getChildByTag(kpx_Scene::kHudTag)) : nullptr;
    if (hud) hud->refreshGold();
    // Looked up apart from the HUD, so either one is refreshed when the other is absent.
    if (auto* item = scene ? dynamic_cast<kpx_Item*>(scene->getChildByTag(kpx_Scene::kItemDialogTag)) : nullptr)
        item->refreshGold();
}

}  // namespace kpx_CoinReward
