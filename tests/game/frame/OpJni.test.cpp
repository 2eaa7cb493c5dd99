/*
 * Checks the static OpJni bridge from both sides: with no Java VM set its operations do nothing
 * and its queries answer false, and its callbacks act on state the bridge keeps itself. The
 * registered shop, the screen entries and the coins due are static and outlive a test, so the
 * fixture resets them. Screen entries have to be set before a shop is registered, because the
 * bridge needs buyGoldObject to get at the reference count it holds.
 */
#include "OpJni.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/services/JniHelper.h"
#include "engine/services/SettingsStore.h"
#include "kpx_UserData.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(OpJniWithoutVm, everyOperationIsANoOpAndEveryQueryAnswersFalse) {
    engine::JniHelper::setJavaVM(nullptr);
    OpJni::callBegin();
    OpJni::toaWakenCoin();
    OpJni::callStartRewardAwaken();
    OpJni::callToMarket();
    OpJni::callShare();
    OpJni::mustbeShowInterstitial();
    OpJni::callShowInterstitial("PAGE_PAUES");
    OpJni::callShowInterstitialByAfter(nullptr);
    OpJni::showNativeAdByPosin(10.0f);
    OpJni::showNativeAdByUp();
    OpJni::hiddenNativeAd();
    OpJni::hiddenBanner();
    OpJni::giftAd();
    OpJni::callVideoPlay();
    OpJni::callOfferWall();
    OpJni::iconClick();
    OpJni::hiddenIcon();
    OpJni::showIcon(1, 2, 3, 4);
    OpJni::onEvent(OpJniEvent::FAIL_LEVEL, OpJniEvent::LEVEL_ID, 3);

    EXPECT_FALSE(OpJni::callOnBackPressed());
    EXPECT_FALSE(OpJni::isNativeAdsAvailable());
    EXPECT_FALSE(OpJni::hasOffer());
    EXPECT_FALSE(OpJni::hasIcon());
    EXPECT_FALSE(OpJni::GiftAdAvailable());
    OpJni::_isVideoReady = true;  // an answer from before the VM went away
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::_isVideoReady);
}

class Shop : public engine::Ref {};

// A Shop takes the place of the layer. The pointer is opaque here: it has to be cast back to Shop,
// as buyGoldObject does, before it is used as a Ref.
kpx_BuyGold* asShop(Shop* shop) { return reinterpret_cast<kpx_BuyGold*>(shop); }

OpJniScreens shopEntries() {
    OpJniScreens screens;
    screens.buyGoldObject = [](kpx_BuyGold* layer) -> engine::Ref* { return reinterpret_cast<Shop*>(layer); };
    screens.buyGoldSucc = [](kpx_BuyGold*, const std::string&) {};
    return screens;
}

class OpJniCallbackTest : public kpxtest::EngineTest {
protected:
    void TearDown() override {
        // The shop is let go while the entry that turns it into a Ref is still in place.
        OpJni::setBuyGoldLayer(nullptr);
        OpJni::setScreens({});
        OpJni::_coinsReward = 0;
        EngineTest::TearDown();
    }
};

TEST_F(OpJniCallbackTest, theBridgeKeepsTheShopRegisteredLastAliveUntilAnotherReplacesIt) {
    OpJni::setScreens(shopEntries());
    engine::RefPtr<Shop> first(new Shop), second(new Shop);
    first->release();  // RefPtr holds the creator's reference now
    second->release();

    OpJni::setBuyGoldLayer(asShop(first.get()));
    EXPECT_EQ(OpJni::_buyGoldLayer, asShop(first.get()));
    // One reference is the RefPtr's and one the bridge's; a fall back to 1 further down shows that
    // the bridge let go.
    EXPECT_EQ(first->referenceCount(), 2u);
    OpJni::setBuyGoldLayer(asShop(first.get()));  // picked again: still one reference
    EXPECT_EQ(first->referenceCount(), 2u);

    OpJni::setBuyGoldLayer(asShop(second.get()));
    EXPECT_EQ(first->referenceCount(), 1u);
    EXPECT_EQ(second->referenceCount(), 2u);

    OpJni::setBuyGoldLayer(nullptr);
    EXPECT_EQ(OpJni::_buyGoldLayer, nullptr);
    EXPECT_EQ(second->referenceCount(), 1u);
}

// No screen entries are set, so the bridge has no Ref to retain and stores null rather than a
// pointer that could dangle.
TEST_F(OpJniCallbackTest, aShopTheBridgeCannotKeepAliveIsNotRegistered) {
    engine::RefPtr<Shop> shop(new Shop);
    shop->release();
    OpJni::setBuyGoldLayer(asShop(shop.get()));
    EXPECT_EQ(OpJni::_buyGoldLayer, nullptr);
    EXPECT_EQ(shop->referenceCount(), 1u);
}

TEST_F(OpJniCallbackTest, aPurchaseWithNoShopRegisteredDoesNothingAndIsLoggedOnce) {
    int delivered = 0;
    // The lambda below captures nothing, so it reaches this run's local count through a static
    // pointer.
    static int* counter = nullptr;
    counter = &delivered;
    OpJniScreens screens = shopEntries();
    screens.buyGoldSucc = [](kpx_BuyGold*, const std::string&) { ++*counter; };
    OpJni::setScreens(screens);

    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) OpJni::onPaySucc("com.brelt.plumtide.coin62");
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(log.count("no coin shop registered"), 1);
}

TEST_F(OpJniCallbackTest, coinsDueWithoutTheRewardNoticeAreStillClearedAndKept) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.setBoolForKey(kpx_keys::VIDEO_GET_COINS, true);
    OpJni::onCoinsReward(30);
    // The default is true on purpose: an entry that was merely absent would fail here, so false
    // must really be stored.
    EXPECT_FALSE(store.getBoolForKey(kpx_keys::VIDEO_GET_COINS, true));
    EXPECT_EQ(OpJni::_coinsReward, 30);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
