// OpJni against the Java stand-ins of java/ in an embedded JVM (-Xcheck:jni).
//
// Operations run in this process's copy of the game and land in the stand-ins, which record each
// call; the record shows that the method name, the signature and the arguments fit. The two
// exported callbacks are reached the way the app reaches them, from Java: the JVM finds them in
// the bridge probe library (tests/bridge/native), a copy of the game it loaded itself, and the
// checks read that copy's state through kpxtest.BridgeProbe.

#include "OpJni.h"

#include "AppDelegate.h"

#include "JvmFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Widget.h"
#include "kpx_BuyGold.h"
#include "engine/services/JniHelper.h"
#include "engine/services/SettingsStore.h"
#include "kpx_UserData.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <functional>
#include <vector>

using engine::JniHelper;

namespace {

// JNI takes class names with slashes where Java source has dots. The checks reach these three only
// through static methods, so no Java object is ever created or held here.
constexpr const char* kPlugin = "com/quorvaplugin/OpMain";
constexpr const char* kEvents = "com/common/utils/UmengEvent";
constexpr const char* kProbe = "kpxtest/BridgeProbe";

class BridgeTest : public kpxtest::JvmTest {
protected:
    kpxtest::JvmOptions options() const override {
        return {{KPX_JAVA_STANDIN_CLASSES, KPX_BRIDGE_PROBE_CLASSES}, {KPX_BRIDGE_PROBE}, {}};
    }

    // The base class comes first because the two calls after it already need a running JVM. The
    // result of events() is thrown away on purpose: taking the record is what empties it.
    void SetUp() override {
        JvmTest::SetUp();
        JniHelper::callStaticVoid(kPlugin, "reset", "()V");
        events();
        // mkdtemp writes the generated name over the X's in place and returns the same buffer, so
        // this must be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/kpx-bridge-XXXXXX";
        m_dir = ::mkdtemp(pattern);
    }
    // The directory goes before the JVM does. Anything that still has files open in it must be
    // closed by then, which is why the callback fixture closes its probe before calling this.
    void TearDown() override {
        std::filesystem::remove_all(m_dir);
        JvmTest::TearDown();
    }

    // Several calls come back as one text, a line per call in the order they were made; no calls
    // give an empty text.
    static std::string pluginCalls() { return kpxtest::callStaticString(kPlugin, "takeCalls"); }
    static std::string events() { return kpxtest::callStaticString(kEvents, "takeCalls"); }
    // The setter must be a static Java method that takes one boolean and returns nothing, since
    // the signature is fixed here.
    static void answer(const char* setter, bool value) { JniHelper::callStaticVoid(kPlugin, setter, "(Z)V", value); }

    // A new directory for each test, used as the data directory of the settings store, the
    // headless host or the probe, so saved settings never pass from one test to another.
    std::filesystem::path m_dir;
};

// ---- Operations ----------------------------------------------------------------------------

TEST_F(BridgeTest, eachOperationCallsItsJavaMethodWithItsArguments) {
    // The operation is only a label for the failure message. The record is what counts, and its
    // method name often differs from the C++ one: callToMarket must arrive as callViewInMarket.
    struct Case {
        const char* operation;
        std::function<void()> call;
        const char* record;
    };
    // The floats show that a value arrives as a Java float: 0.1f prints as 0.1, while the same
    // value widened to a double would print as 0.10000000149011612. The others cover a negative
    // number, an exact fraction and one close to the largest float.
    const Case cases[] = {
        {"callBegin", [] { OpJni::callBegin(); }, "showLaunchAd()"},
        {"toaWakenCoin", [] { OpJni::toaWakenCoin(); }, "callOnRewardAwaken()"},
        {"callStartRewardAwaken", [] { OpJni::callStartRewardAwaken(); }, "callStartRewardAwaken()"},
        {"callOnBackPressed", [] { OpJni::callOnBackPressed(); }, "callOnBackPressed()"},
        {"callToMarket", [] { OpJni::callToMarket(); }, "callViewInMarket()"},
        {"callShare", [] { OpJni::callShare(); }, "callShare()"},
        {"mustbeShowInterstitial", [] { OpJni::mustbeShowInterstitial(); }, "InterstitialForNecessary()"},
        {"callShowInterstitial", [] { OpJni::callShowInterstitial("PAGE_PAUES"); }, "callShowInterstitial(PAGE_PAUES)"},
        {"callShowInterstitialByAfter", [] { OpJni::callShowInterstitialByAfter("PAGE_PAUES"); },
         "callShowInterstitialByAfter(PAGE_PAUES)"},
        {"isNativeAdsAvailable", [] { OpJni::isNativeAdsAvailable(); }, "usableNativeAds()"},
        {"showNativeAdByPosin", [] { OpJni::showNativeAdByPosin(312.75f); }, "showNativeAdByPostion(312.75)"},
        {"hiddenNativeAd", [] { OpJni::hiddenNativeAd(); }, "concealNativeAd()"},
        {"hiddenBanner", [] { OpJni::hiddenBanner(); }, "concealBanner()"},
        {"giftAd", [] { OpJni::giftAd(); }, "getGiftAd()"},
        {"callIsVideoReady", [] { OpJni::callIsVideoReady(); }, "callIsVideoReady()"},
        {"callVideoPlay", [] { OpJni::callVideoPlay(); }, "callVideoPlay()"},
        {"hasOffer", [] { OpJni::hasOffer(); }, "hasOffer()"},
        {"callOfferWall", [] { OpJni::callOfferWall(); }, "callOferrwallPlay()"},
        {"iconClick", [] { OpJni::iconClick(); }, "clickIcon()"},
        {"hiddenIcon", [] { OpJni::hiddenIcon(); }, "hiddenIcon()"},
        {"hasIcon", [] { OpJni::hasIcon(); }, "hasIcon()"},
        {"showIcon", [] { OpJni::showIcon(1.5f, -2.25f, 0.1f, 3e38f); }, "showIcon(1.5,-2.25,0.1,3.0E38)"},
        {"GiftAdAvailable", [] { OpJni::GiftAdAvailable(); }, "GiftAdAvailable()"},
        {"callLaunchPurchaseFlow", [] { OpJni::callLaunchPurchaseFlow("com.brelt.plumtide.coin10"); },
         "callLaunchPurchaseFlow(com.brelt.plumtide.coin10)"},
    };
    // The record is emptied on every pass, so a second Java call made by one operation shows up in
    // that operation's own case. The event record must stay empty too: none of these may also
    // report an event.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        c.call();
        EXPECT_EQ(pluginCalls(), c.record);
        EXPECT_EQ(events(), "");
    }
}

TEST_F(BridgeTest, theNativeAdAboveTheLoadingLayerGetsTheVisibleSizeInWholePoints) {
    engine::Director& director = engine::Director::instance();
    // With the width fixed at 720 the scale is 1000/720, so the visible height is 1999 * 720 /
    // 1000 = 1439.28. Java receives whole numbers, and the fraction is gone from the expected
    // 1439.
    director.setFrameSize({1000, 1999});
    director.setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);  // 720 x 1439.28
    OpJni::showNativeAdByUp();
    // The director is one instance for the whole process, so the sizes set above are dropped
    // before another test can lay something out with them.
    director.reset();
    EXPECT_EQ(pluginCalls(), "showNativeAdByUp(720,1439)");
}

TEST_F(BridgeTest, eventsGoToTheEventClassWithBothTexts) {
    // The first call has different texts for event and key, so swapping the two would show in the
    // record. The second passes one constant for both, and the number arrives as the last argument
    // each time.
    OpJni::onEvent(OpJniEvent::WIN_LEVEL, OpJniEvent::LEVEL_ID, 12);
    OpJni::onEvent(OpJniEvent::INTO_PAUSE_LEVEL, OpJniEvent::INTO_PAUSE_LEVEL, 1);
    EXPECT_EQ(events(), "onEvent(win_level,level_id,12)\nonEvent(into_pause_level,into_pause_level,1)");
    EXPECT_EQ(pluginCalls(), "");
}

TEST_F(BridgeTest, queriesAnswerWhatTheJavaSideWasTold) {
    struct Case {
        const char* query;
        const char* setter;
        std::function<bool()> ask;
    };
    const Case cases[] = {
        {"callOnBackPressed", "setBackPressedAnswer", [] { return OpJni::callOnBackPressed(); }},
        {"isNativeAdsAvailable", "setNativeAdsAvailable", [] { return OpJni::isNativeAdsAvailable(); }},
        {"callIsVideoReady", "setVideoReady", [] { return OpJni::callIsVideoReady(); }},
        {"hasOffer", "setOfferAvailable", [] { return OpJni::hasOffer(); }},
        {"hasIcon", "setIconAvailable", [] { return OpJni::hasIcon(); }},
        {"GiftAdAvailable", "setGiftAdAvailable", [] { return OpJni::GiftAdAvailable(); }},
    };
    for (const auto& c : cases) {
        // Going to false and back to true catches both a constant answer and one remembered from
        // the first question.
        for (bool told : {true, false, true}) {
            SCOPED_TRACE(std::string(c.query) + (told ? " told true" : " told false"));
            answer(c.setter, told);
            EXPECT_EQ(c.ask(), told);
        }
    }
}

// The static flag holds the answer to the last question. A change on the Java side does not reach
// it by itself; only callIsVideoReady() asks again and overwrites it, so code reading the flag
// directly sees the older answer.
TEST_F(BridgeTest, theVideoAnswerIsKeptUntilTheNextQuestion) {
    answer("setVideoReady", true);
    EXPECT_TRUE(OpJni::callIsVideoReady());
    EXPECT_TRUE(OpJni::_isVideoReady);
    answer("setVideoReady", false);
    EXPECT_TRUE(OpJni::_isVideoReady);  // not asked again yet
    EXPECT_FALSE(OpJni::callIsVideoReady());
    EXPECT_FALSE(OpJni::_isVideoReady);
}

TEST_F(BridgeTest, operationsWithoutAJavaMethodCallNothingEvenWithThePlugInPresent) {
    OpJni::callPause();
    OpJni::callWin();
    OpJni::callFail();
    OpJni::callToMore();
    OpJni::callSignIn();
    OpJni::callSignOut();
    OpJni::callRank();
    OpJni::callSubmitRankInfo("board", 10);
    OpJni::callToRate();
    OpJni::showNativeAd();
    OpJni::showNativeByInterstitial(3);
    EXPECT_EQ(OpJni::showNativeByInterstitial("PAGE_PAUES"), 0);
    OpJni::setLevel(4);
    EXPECT_EQ(OpJni::getOnlineParam(1), 0);
    OpJni::umengStartLevel(5);
    OpJni::umengFinishLevel(5);
    OpJni::umengFialLevel(5);
    EXPECT_EQ(JniHelper::callStaticInt(kPlugin, "callCount", "()I"), 0);
    EXPECT_EQ(JniHelper::callStaticInt(kEvents, "callCount", "()I"), 0);
}

// A Java string left behind per call passes the JVM's local-reference capacity within a few dozen
// calls, which -Xcheck:jni reports (and the test's CTest entry fails on).
TEST_F(BridgeTest, thousandsOfCallsWithTextsLeaveNoLocalReferencesBehind) {
    const int kCalls = 5000;
    // JNI frees local references when a native method returns to Java. This loop stays in native
    // code throughout, so nothing is freed on its behalf and every call has to release the strings
    // it made.
    for (int i = 0; i < kCalls; ++i) {
        OpJni::callShowInterstitial("PAGE_PAUES");
        OpJni::callShowInterstitialByAfter("PAGE_PAUES");
        OpJni::onEvent(OpJniEvent::INTO_LEVEL, OpJniEvent::LEVEL_ID, i);
        OpJni::callIsVideoReady();
    }
    // Three of the four calls in the loop go to the plug-in class, 15000 in all, and one goes to
    // the event class, 5000.
    EXPECT_EQ(JniHelper::callStaticInt(kPlugin, "callCount", "()I"), 3 * kCalls);
    EXPECT_EQ(JniHelper::callStaticInt(kEvents, "callCount", "()I"), kCalls);
    EXPECT_FALSE(env()->ExceptionCheck());
}

TEST_F(BridgeTest, raisingTheUnlockedLevelSendsOneEventAndLoweringItSendsNone) {
    // The store opens on an empty directory, so the unlocked level starts without a saved value
    // and the first step to 3 counts as a raise.
    engine::SettingsStore::instance().open(m_dir.string());
    kpx_UserData* data = kpx_UserData::sharedUserData();
    struct Step {
        int level;
        int unlocked;
        const char* event;
    };
    // Only a level above the stored one is kept and reported: 3 is new, 3 again changes nothing, 1
    // leaves 3 in place, and 4 raises it and sends the second event.
    const Step steps[] = {
        {3, 3, "onEvent(max_unlock_level,max_unlock_level,3)"},
        {3, 3, ""},
        {1, 3, ""},
        {4, 4, "onEvent(max_unlock_level,max_unlock_level,4)"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.level);
        data->SetUnlockLevel(s.level);
        EXPECT_EQ(data->GetUnlockLevel(), s.unlocked);
        EXPECT_EQ(events(), s.event);
    }
    // The user data is deleted while the store is still open, and the store is closed only
    // afterwards.
    delete data;
    engine::SettingsStore::instance().close();
}

// The coin shop in this process's copy of the game: what a pack press hands the Java side.
TEST_F(BridgeTest, twoPackPressesWithinTheirDelayStartOnePurchaseFlowWithThePacksId) {
    engine::FileUtils::instance().setSearchPaths({KPX_SOURCE_RESOURCES});
    // This connects the game's own screens to the bridge for the whole process; the setScreens({})
    // at the end of the test undoes it.
    AppDelegate::connectScreensToBridge();
    {
        // The inner block makes the host go away before the settings store is closed.
        engine::HeadlessOptions hostOptions;
        hostOptions.dataDir = m_dir.string();
        engine::HeadlessHost host(hostOptions);
        engine::Director::instance().runWithScene(engine::Scene::create());
        // A frame runs after the scene is handed over and before the running scene is asked for;
        // another runs after the shop is added and before its buttons are pressed.
        host.step();
        kpx_BuyGold* shop = kpx_BuyGold::create();
        engine::Director::instance().getRunningScene()->addChild(shop);
        host.step();
        // No frame runs between the two presses, so the second falls within the delay of the
        // first. The ten frames that follow let the delay pass, and only the first button's pack,
        // coin62, may reach Java.
        shop->onBuy(engine::ui::findWidgetByName(shop->getLayout(), "btn_buy_4.99"));
        shop->onBuy(engine::ui::findWidgetByName(shop->getLayout(), "btn_buy_49.99"));
        for (int frame = 0; frame < 10; ++frame) host.step();
        EXPECT_EQ(pluginCalls(), "callLaunchPurchaseFlow(com.brelt.plumtide.coin62)");
        // The test never registers the shop itself, so the pointer checked next shows that the
        // shop did so on its own.
        EXPECT_EQ(OpJni::_buyGoldLayer, shop);
        // The static pointer is cleared before the director is reset, so it does not go on
        // pointing at a shop whose scene has been dropped.
        OpJni::setBuyGoldLayer(nullptr);
        OpJni::setScreens({});
        engine::Director::instance().reset();
    }
    engine::SettingsStore::instance().close();
}

// ---- Callbacks, in the JVM's copy of the game -----------------------------------------------

class BridgeCallbackTest : public BridgeTest {
protected:
    // The probe opens on m_dir, which exists only once the base SetUp has run.
    void SetUp() override {
        BridgeTest::SetUp();
        JniHelper::callStaticVoid(kProbe, "open", "(Ljava/lang/String;)V", m_dir.string());
    }
    // The reverse of SetUp: the probe lets go of its data directory before the base class deletes
    // it.
    void TearDown() override {
        JniHelper::callStaticVoid(kProbe, "close", "()V");
        BridgeTest::TearDown();
    }

    static void reward(int coins) { JniHelper::callStaticVoid(kPlugin, "deliverCoinsReward", "(I)V", coins); }
    static void purchase(const char* id) {
        JniHelper::callStaticVoid(kPlugin, "deliverPurchase", "(Ljava/lang/String;)V", id);
    }
    static std::string record() { return kpxtest::callStaticString(kProbe, "takeRecord"); }
    // The answer is a text with two parts, whether coins are due and whether that state is saved,
    // such as "not due, saved".
    static std::string flag() { return kpxtest::callStaticString(kProbe, "videoGetCoins"); }
    static std::string children() { return kpxtest::callStaticString(kProbe, "sceneChildren"); }
    static int coinsReward() { return JniHelper::callStaticInt(kProbe, "coinsReward", "()I"); }
};

TEST_F(BridgeCallbackTest, aRewardVideoPaysCoinsWhileTheyAreDueAndOtherwiseGoesToTheContinueOffer) {
    struct Case {
        const char* what;
        bool due;
        int scene;  // 0 none, 1 the game scene, 2 the game scene with the continue offer
        int coins;
        int coinsReward;
        const char* record;
        const char* children;
    };
    // The flag decides first: when coins are due they are paid even with the offer showing, and
    // the offer is not called. Without the flag the amount plays no part, so 0 coins still
    // continue the game, but only if the offer is there. When due, zero or less opens no notice
    // and leaves the amount at 0.
    const Case cases[] = {
        {"coins due", true, 0, 30, 30, "rewardLayer(30)", "4242@10000"},
        {"coins due, zero", true, 0, 0, 0, "", ""},
        {"coins due, negative", true, 0, -5, 0, "", ""},
        {"coins due while the offer shows", true, 2, 30, 30, "rewardLayer(30)", "963855@0 4242@10000"},
        {"continue with the offer showing", false, 2, 30, 0, "callvedioCallFunc(88821)", "963855@0"},
        {"continue with the offer showing, zero", false, 2, 0, 0, "callvedioCallFunc(88821)", "963855@0"},
        {"continue, game scene without offer", false, 1, 30, 0, "", "963855@0"},
        {"continue, no game scene", false, 0, 30, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the probe anew gives each case an empty scene and an amount of 0. The data
        // directory stays the same, so a case that is not due also relies on the one before it
        // having left the saved flag cleared.
        JniHelper::callStaticVoid(kProbe, "close", "()V");
        JniHelper::callStaticVoid(kProbe, "open", "(Ljava/lang/String;)V", m_dir.string());
        if (c.due) JniHelper::callStaticVoid(kProbe, "setVideoGetCoins", "(Z)V", true);
        if (c.scene > 0) JniHelper::callStaticVoid(kProbe, "showGameScene", "(Z)V", c.scene == 2);
        reward(c.coins);
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(record(), c.record);
        EXPECT_EQ(children(), c.children);
        EXPECT_EQ(coinsReward(), c.coinsReward);
        // This holds for every case, including those that pay nothing and those where the flag was
        // never set.
        EXPECT_EQ(flag(), "not due, saved");
    }
}

TEST_F(BridgeCallbackTest, aRewardOfNothingKeepsTheLastAmountAndStillClearsTheFlag) {
    // The probe stays open through this test, unlike in the table above, so the amount of 25 can
    // be seen to outlast the later rewards. The single look at the record covers both of the first
    // two: only the 25 opened a notice.
    JniHelper::callStaticVoid(kProbe, "setVideoGetCoins", "(Z)V", true);
    reward(25);
    JniHelper::callStaticVoid(kProbe, "setVideoGetCoins", "(Z)V", true);
    reward(-1);
    EXPECT_EQ(record(), "rewardLayer(25)");
    EXPECT_EQ(coinsReward(), 25);
    EXPECT_EQ(flag(), "not due, saved");
    reward(40);  // no longer due: a continue, and no offer shows
    EXPECT_EQ(record(), "");
    EXPECT_EQ(coinsReward(), 25);
}

TEST_F(BridgeCallbackTest, aPurchaseHandsEveryIdAsSentToTheShopRegisteredLast) {
    JniHelper::callStaticVoid(kProbe, "registerShop", "(Ljava/lang/String;)V", "shop");
    struct Case {
        const char* id;
        const char* record;
    };
    // The bridge does not judge ids: an unknown one and an empty one are passed on like the rest,
    // and a null arrives as an empty text. Deciding what an id is worth is left to the shop.
    const Case cases[] = {
        {"com.brelt.plumtide.coin10", "buySucc(shop,com.brelt.plumtide.coin10)"},
        {"com.brelt.plumtide.coin62", "buySucc(shop,com.brelt.plumtide.coin62)"},
        {"com.brelt.plumtide.coin125", "buySucc(shop,com.brelt.plumtide.coin125)"},
        {"com.brelt.plumtide.coin258", "buySucc(shop,com.brelt.plumtide.coin258)"},
        {"com.brelt.plumtide.coin660", "buySucc(shop,com.brelt.plumtide.coin660)"},
        {"com.brelt.plumtide.coin9999", "buySucc(shop,com.brelt.plumtide.coin9999)"},  // the shop credits nothing
        {"", "buySucc(shop,)"},
        {nullptr, "buySucc(shop,)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id ? c.id : "null");
        purchase(c.id);
        EXPECT_FALSE(env()->ExceptionCheck());
        EXPECT_EQ(record(), c.record);
    }
}

TEST_F(BridgeCallbackTest, aPurchaseWithNoShopRegisteredReachesNothing) {
    // SetUp has just opened the probe and nothing has registered a shop, so the callback has to
    // cope with having no receiver: no record and no Java exception.
    purchase("com.brelt.plumtide.coin62");
    EXPECT_FALSE(env()->ExceptionCheck());
    EXPECT_EQ(record(), "");
}

// What odd callbacks do to the coins when the game's own screens answer them: every amount the
// Java side pays is credited once, by the notice or the shop it reached, and nothing else is.
TEST_F(BridgeCallbackTest, oddCallbacksCreditExactlyWhatWasPaidThroughTheGameScreens) {
    // The default values let a step be written with its kind alone, as in {S::Shop}. The kind
    // decides how coins is read, so {S::Frames, 30} runs 30 frames and pays nothing.
    struct Step {
        enum Kind { Reward, DueReward, Purchase, Frames, Shop, FreeCoins, NewScene } kind;
        int coins = 0;           // a reward's coins, or frames to run
        const char* id = "";     // a purchase's product id
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int coins;  // the balance (from 100) once everything has settled
    };
    using S = Step;
    // Each result is 100 plus what reached a screen. Two rewards 30 frames apart give 100 + 30 +
    // 50 = 180, so the second neither replaces nor repeats the first; a pack of 10 and a reward of
    // 30 give 140. A purchase needs a shop to receive it, and one that is being left still counts
    // two frames after the scene change.
    const Case cases[] = {
        {"a reward with the flag", {{S::DueReward, 30}}, 130},
        {"a reward without the flag", {{S::Reward, 30}}, 100},
        {"zero coins", {{S::DueReward, 0}}, 100},
        {"negative coins", {{S::DueReward, -30}}, 100},
        {"two rewards in one second", {{S::DueReward, 30}, {S::Frames, 30}, {S::DueReward, 50}}, 180},
        {"a reward with the free-coins dialog up", {{S::FreeCoins}, {S::Frames, 30}, {S::DueReward, 30}}, 130},
        {"a reward during a scene change", {{S::DueReward, 30}, {S::NewScene}}, 130},
        {"a reward just before a scene change", {{S::NewScene}, {S::DueReward, 30}}, 130},
        {"a pack bought", {{S::Shop}, {S::Purchase, 0, "com.brelt.plumtide.coin62"}}, 162},
        {"an unknown product id", {{S::Shop}, {S::Purchase, 0, "com.brelt.plumtide.coin9999"}}, 100},
        {"an empty product id", {{S::Shop}, {S::Purchase, 0, ""}}, 100},
        {"a purchase with no shop open", {{S::Purchase, 0, "com.brelt.plumtide.coin62"}}, 100},
        {"a purchase while the shop is being left", {{S::Shop}, {S::NewScene}, {S::Frames, 2},
                                                     {S::Purchase, 0, "com.brelt.plumtide.coin10"}}, 110},
        {"a purchase and a reward together", {{S::Shop}, {S::Purchase, 0, "com.brelt.plumtide.coin10"},
                                              {S::DueReward, 30}}, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JniHelper::callStaticVoid(kProbe, "close", "()V");
        JniHelper::callStaticVoid(kProbe, "open", "(Ljava/lang/String;)V", m_dir.string());
        JniHelper::callStaticVoid(kProbe, "useGameScreens", "()V");
        // All cases share one data directory, so the balance is set outright and does not depend
        // on what the case before it saved.
        JniHelper::callStaticVoid(kProbe, "setCoins", "(I)V", 100);
        for (const Step& step : c.steps) {
            switch (step.kind) {
                // A due reward is an ordinary reward with the flag set just before it, so this
                // case runs on into the next one on purpose.
                case S::DueReward: JniHelper::callStaticVoid(kProbe, "setVideoGetCoins", "(Z)V", true); [[fallthrough]];
                case S::Reward: reward(step.coins); break;
                case S::Purchase: purchase(step.id); break;
                case S::Frames: JniHelper::callStaticVoid(kProbe, "step", "(I)V", step.coins); break;
                case S::Shop: JniHelper::callStaticVoid(kProbe, "openShop", "()V"); break;
                case S::FreeCoins: JniHelper::callStaticVoid(kProbe, "openFreeCoins", "()V"); break;
                case S::NewScene: JniHelper::callStaticVoid(kProbe, "replaceScene", "()V"); break;
            }
            // Checked after every step because JNI allows hardly any calls while an exception is
            // pending; the next step would otherwise run on top of it.
            EXPECT_FALSE(env()->ExceptionCheck());
        }
        JniHelper::callStaticVoid(kProbe, "step", "(I)V", 300);  // every notice and shop has done
        EXPECT_EQ(JniHelper::callStaticInt(kProbe, "coins", "()I"), c.coins);
        // The first seven characters are exactly "not due". The saved part is left out of the
        // comparison, as cases with only a purchase never run the reward callback.
        EXPECT_EQ(flag().substr(0, 7), "not due");
    }
}

// ---- The shipping library ------------------------------------------------------------------

TEST(BridgeLibrary, theGameLibraryExportsBothCallbacksUnderTheirJavaNames) {
    // RTLD_NOW resolves every function at load time, so an undefined one makes dlopen itself fail.
    // RTLD_LOCAL keeps this library's symbols apart from the copy of the game already in the
    // process.
    void* library = ::dlopen(KPX_GAME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    // This has to stop the test: on Linux a null handle makes dlsym search the symbols already
    // loaded in the process, which would say nothing about this library.
    ASSERT_NE(library, nullptr) << ::dlerror();
    // The JVM builds these names from the package, class and method, so the functions must be
    // exported unmangled. Renaming or moving the Java class or its methods means renaming them
    // here and in the library.
    EXPECT_NE(::dlsym(library, "Java_com_quorvaplugin_OpMain_coinsReward"), nullptr);
    EXPECT_NE(::dlsym(library, "Java_com_quorvaplugin_OpMain_paySucc"), nullptr);
    ::dlclose(library);
}

}  // namespace
