/*
 * Lets a player who has lost go on with the level for coins or a watched video. Button presses
 * arrive in normalCallback, which records a choice and plays "Remove"; removecallBack2 acts on
 * that choice once the movement has ended. The video route records no choice: the Java side plays
 * the video, and videoWatched later leads through a short timer to fuhuo2, where it meets the coin
 * route. Coins and the count of continues live in the settings store, so refreshGold has to run
 * after a change for the panel to show it.
 */
#include "kpx_Reborn.h"

#include <algorithm>
#include <string>

#include "OpJni.h"
#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LabelAtlas.h"
#include "kpx_FreeCoins.h"
#include "kpx_GameLayer.h"
#include "kpx_LevelData.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"

using engine::ui::Widget;

namespace {

constexpr char kContinueTimer[] = "reborn.continue";
constexpr int kTimeLevel = 2;

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
int coins() { return store().getIntegerForKey(kpx_keys::USER_GOLD, 0); }
int continuesBought() { return store().getIntegerForKey(kpx_keys::GAME_RESURRECTION, 0); }
void countContinue() { store().setIntegerForKey(kpx_keys::GAME_RESURRECTION, continuesBought() + 1); }

void setText(Widget* label, int value) {
    // The cast gives null for a missing label as well as for a widget of another type, so both are
    // left alone.
    if (auto* atlas = dynamic_cast<engine::ui::LabelAtlas*>(label)) atlas->setText(std::to_string(value));
}

void setShownAndTouchable(Widget* widget, bool shown, bool touchable) {
    if (!widget) return;
    widget->setVisible(shown);
    widget->setTouchEnabled(touchable);
}

}  // namespace

int kpx_Reborn::priceFor(int bought) {
    switch (bought) {
        case 2: return 15;
        case 3: return 20;
        default: return 10;
    }
}

int kpx_Reborn::price() { return priceFor(continuesBought()); }

void kpx_Reborn::videoWatched(engine::Node* reborn) {
    // A null node, or one that is no offer, is ignored.
    if (auto* offer = dynamic_cast<kpx_Reborn*>(reborn)) offer->callvedioCallFunc();
}

kpx_Reborn* kpx_Reborn::create() {
    auto* layer = new kpx_Reborn();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kpx_Reborn::onEnter() {
    kpx_ModalLayer::onEnter();
    // Without a layout the widget pointers stay null, and refreshGold returns early for the same
    // reason.
    if (!buildFrame(kLayoutFile)) return;

    // Grown with a wider screen, in both directions so that its coins stay round and its text
    // keeps its shape, as far as the height allows.
    if (Widget* panel = widget("reborn_panel")) {
        const engine::Size visible = engine::Director::instance().getVisibleSize();
        // The smaller ratio wins so that the panel fits both ways: 1080 by 1600 gives min(1.5,
        // 1.25) = 1.25.
        panel->setScale(std::min(visible.width / 720, visible.height / 1280));
    }
    wireButton("btn_close", kCloseTag);
    m_freeButton = wireButton("btn_free", kFreeTag);
    m_offerButton = wireButton("btn_offer", kOfferTag);
    m_buyButton = wireButton("reborn_btn_buy", kBuyTag);
    m_coinsButton = wireButton("btn_coins", kCoinsTag);
    m_addSign = widget("btn_add");
    m_coinLabel = widget("AtlasLabel_coins");
    m_priceLabel = widget("AtlasLabel_321");
    refreshGold();

    const bool timeLevel = kpx_LevelData::getInstance()->m_levelType == kTimeLevel;
    if (Widget* moves = widget("reborn_moves")) moves->setVisible(!timeLevel);
    if (Widget* time = widget("reborn_time")) time->setVisible(timeLevel);
}

void kpx_Reborn::onEnterTransitionDidFinish() {
    kpx_ModalLayer::onEnterTransitionDidFinish();
    playLayout("Add");
}

void kpx_Reborn::refreshGold() {
    if (!getLayout()) return;
    setText(m_coinLabel, coins());
    const bool videoReady = OpJni::callIsVideoReady();
    setShownAndTouchable(m_freeButton, true, videoReady);
    setShownAndTouchable(m_offerButton, false, false);
    setText(m_priceLabel, price());
    // With 12 coins and a count of 0 the price is 10 and the button works; at a count of 2 the
    // price is 15 and it does not.
    if (m_buyButton) m_buyButton->setTouchEnabled(coins() >= price());
    const bool coinsReachable = videoReady || OpJni::hasOffer();
    if (m_coinsButton) m_coinsButton->setTouchEnabled(coinsReachable);
    if (m_addSign) {
        m_addSign->setVisible(coinsReachable);
        if (!coinsReachable) m_addSign->setTouchEnabled(false);
    }
}

void kpx_Reborn::normalCallback(Widget* button) {
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    switch (button->getTag()) {
        case kCloseTag:
            // Recorded before the movement starts, since removecallBack2 reads m_choice when it
            // ends.
            m_choice = CLOSE;
            playLayout("Remove", [this] { removecallBack2(); });
            break;
        case kFreeTag:
            // No choice and no "Remove" here: the offer stays up while the video plays.
            OpJni::callVideoPlay();
            break;
        case kBuyTag:
            m_choice = BUY;
            playLayout("Remove", [this] { removecallBack2(); });
            break;
        case kCoinsTag:
            m_choice = COINS;
            playLayout("Remove", [this] { removecallBack2(); });
            break;
        default:
            break;
    }
    releaseBusyLater();
}

void kpx_Reborn::removecallBack2() {
    switch (m_choice) {
        case CLOSE: toLoseLayer(); break;
        case COINS: toGoldLayer(); break;
        case BUY: fuhuo1(); break;
        case NONE: break;
    }
}

void kpx_Reborn::toLoseLayer() {
    dismiss();
    openLoseScreen();
}

void kpx_Reborn::toGoldLayer() {
    kpx_FreeCoins::show(kGoldDialogTag);
}

void kpx_Reborn::fuhuo1() {
    // Read before countContinue runs, because the count decides the price. 25 coins at a price of
    // 10 leave 15.
    const int cost = price();
    // Checked again when paying, as the button's state dates from the last refreshGold.
    if (coins() < cost) return;
    store().setIntegerForKey(kpx_keys::USER_GOLD, coins() - cost);
    countContinue();
    store().flush();
    refreshGold();
    fuhuo2();
}

void kpx_Reborn::fuhuo2() {
    countContinue();
    store().flush();
    dismiss();
    if (kpx_GameLayer* hud = runningHUD()) hud->GameResurrection();
}

void kpx_Reborn::callvedioCallFunc() {
    // This route takes no coins and joins the coin continue at fuhuo2.
    scheduleOnce(kContinueTimer, [this](float) { fuhuo2(); }, kVideoContinueDelay);
}
