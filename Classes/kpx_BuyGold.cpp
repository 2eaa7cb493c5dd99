/*
 * Runs the coin shop from a button press to the credited coins. A pack's button, product id and
 * coin amount share one index, which carries a press through onBuy and, after a short delay,
 * purchase to the Java bridge. The answer arrives separately in buySucc, which finds the amount by
 * product id alone, whichever button was pressed last. Closing by button or by timer goes through
 * removeCallBack, where a flag lets only the first call act.
 */
#include "kpx_BuyGold.h"

#include <cstdio>

#include "OpJni.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "kpx_CoinReward.h"
#include "kpx_SoundController.h"

using engine::ui::Widget;

const char* const skuIdArr[5] = {
    "com.brelt.plumtide.coin10",  "com.brelt.plumtide.coin62",  "com.brelt.plumtide.coin125",
    "com.brelt.plumtide.coin258", "com.brelt.plumtide.coin660",
};

namespace {

// In the order of skuIdArr and kPackButtons: index 2 is the 9.99 button, the third product id and
// 125 coins. Reordering one table alone would credit the wrong amount.
constexpr int kPackCoins[kpx_BuyGold::kPackCount] = {10, 62, 125, 258, 660};
// The pack buttons, named by the price the layout shows on them.
constexpr const char* kPackButtons[kpx_BuyGold::kPackCount] = {"btn_buy_0.99", "btn_buy_4.99", "btn_buy_9.99",
                                                                "btn_buy_19.99", "btn_buy_49.99"};
constexpr char kCloseTimer[] = "buygold.close";

void click() { kpx_SoundController::shareSoundController()->effectSound("btnClick"); }

}  // namespace

int kpx_BuyGold::coinsFor(const std::string& productId) {
    for (int pack = 0; pack < kPackCount; ++pack)
        if (productId == skuIdArr[pack]) return kPackCoins[pack];
    return 0;
}

kpx_BuyGold* kpx_BuyGold::create() {
    auto* layer = new kpx_BuyGold();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kpx_BuyGold::onEnter() {
    kpx_ModalLayer::onEnter();
    engine::ArmatureDataManager::instance().addArmatureFileInfo(kpx_CoinReward::kCoinArmatureFile);
    if (!buildFrame(kLayoutFile)) return;
    for (int pack = 0; pack < kPackCount; ++pack) wireButton(kPackButtons[pack], kFirstPackTag + pack);
    wireButton("buy_btn_close", kCloseTag);
}

void kpx_BuyGold::onEnterTransitionDidFinish() {
    kpx_ModalLayer::onEnterTransitionDidFinish();
    playLayout("Add", [this] { playLayout("on"); });
}

void kpx_BuyGold::normalCallback(Widget* button) {
    const int tag = button->getTag();
    if (tag >= kFirstPackTag && tag < kFirstPackTag + kPackCount) {
        onBuy(button);
    } else if (tag == kCloseTag) {
        removeCallBack();
    }
    releaseBusyLater();
}

void kpx_BuyGold::onBuy(Widget* pack) {
    if (!canPurchase) return;
    // Cleared before the delay, so a second press meanwhile returns above; purchase sets it again.
    canPurchase = false;
    click();
    // The weak handle skips the purchase if the shop is gone when the delay ends.
    engine::WeakRef<kpx_BuyGold> self(this);
    pack->runAction(engine::Sequence::create({engine::DelayTime::create(kPurchaseDelay), engine::CallFunc::create([self, pack] {
                                                  if (self) self->purchase(pack);
                                              })}));
}

void kpx_BuyGold::purchase(engine::Node* pack) {
    canPurchase = true;
    const int index = pack->getTag() - kFirstPackTag;
    if (index < 0 || index >= kPackCount) return;
    // Registered before the flow starts, so that the answer has a shop to reach.
    OpJni::setBuyGoldLayer(this);
    OpJni::callLaunchPurchaseFlow(skuIdArr[index]);
}

void kpx_BuyGold::buySucc(const std::string& productId) {
    const int coins = coinsFor(productId);
    if (coins == 0) {
        engine::logOnce("buygold:unknown-product", "kpx_BuyGold: purchase of an unknown product '%s'; nothing credited",
                        productId.c_str());
        return;
    }
    // Saved before any effect starts, so the coins count even if the shop closes before the rain
    // lands.
    kpx_CoinReward::credit(coins);
    kpx_CoinReward::rainCoins(this, [] { kpx_CoinReward::refreshCoinDisplays(); });
    kpx_CoinReward::showBanner(this, coins);
    scheduleOnce(kCloseTimer, [this](float) { removeCallBack(); }, kCloseDelay);
}

void kpx_BuyGold::removeCallBack() {
    if (m_closing) return;
    m_closing = true;
    unschedule(kCloseTimer);
    // Without a layout there is no "Remove" movement whose end could call onClose.
    if (!getLayout()) {
        onClose();
        return;
    }
    playLayout("Remove", [this] { onClose(); });
}

void kpx_BuyGold::onClose() {
    click();
    dismiss();
    // Covers a shop closed before the coin rain has landed and done its own refresh.
    kpx_CoinReward::refreshCoinDisplays();
}
