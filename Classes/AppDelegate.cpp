/*
 * Launches the game, pauses and resumes it, and tears it down. nativeInit() records the frame
 * size, creates the delegate and calls run(). The launch handler registers the bridge's screens,
 * fits the design size and stores first-run values before it starts the welcome scene, which can
 * then rely on them. Static callers reach the delegate through g_launched, which nativeInit() sets
 * and the destructor clears.
 */
#include "AppDelegate.h"

#include "OpJni.h"
#include "kpx_ActionData.h"
#include "kpx_BuyGold.h"
#include "kpx_GridData.h"
#include "kpx_LevelData.h"
#include "kpx_MyArmaturePool.h"
#include "kpx_ObjData.h"
#include "kpx_Reborn.h"
#include "kpx_RewardLayer.h"
#include "kpx_SoundController.h"
#include "kpx_StringUtil.h"
#include "kpx_SubjoinData.h"
#include "kpx_TutorialManager.h"
#include "kpx_UINameUtil.h"
#include "kpx_UserData.h"
#include "kpx_Welcome.h"

#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/services/Audio.h"
#include "engine/services/MobClickCpp.h"
#include "engine/services/SettingsStore.h"

namespace {

// Passes every frame's delta time to the analytics library; created at launch, never released.
class AnalyticsLoop : public engine::Ref, public umeng::MobClickCppDelegate {};

AppDelegate* g_launched = nullptr;

void installAnalyticsLoop() {
    // The object is never deleted, so the scheduled callback can keep using the pointer; being
    // static, it needs no capture in the lambda.
    static AnalyticsLoop* loop = new AnalyticsLoop();  // one for the process
    engine::Director::instance().getScheduler().scheduleUpdate(loop, 0, false,
                                                               [](float dt) { loop->mainloop(dt); });
}

// Screens as tall as 16:9 portrait or taller show the full 720-point width; wider ones the full
// 1280-point height.
void fitDesignResolution() {
    engine::Director& director = engine::Director::instance();
    engine::Size frame = director.getFrameSize();
    float w = frame.width, h = frame.height;
    // The quotient is h/w minus 1280/720, so its sign picks the policy. A 1080 x 1920 frame gives
    // exactly 0 and counts as tall; 1536 x 2048 gives about -0.44 and gets FixedHeight. Testing w
    // > 0 first avoids dividing by zero.
    bool tall = w > 0 && (h * 720 - w * 1280) / (w * 720) >= 0;
    director.setDesignResolutionSize(720, 1280, tall ? engine::ResolutionPolicy::FixedWidth
                                                     : engine::ResolutionPolicy::FixedHeight);
}

void writeFirstRunDefaults() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // The first launch sets this flag below; without the return, a later launch would put the gold
    // back to 50 and the four counts to 2.
    if (store.getBoolForKey("INIT_PROP_CNT", false)) return;
    store.setIntegerForKey("PRO_1_CONT", 2);
    store.setIntegerForKey("PRO_2_CONT", 2);
    store.setIntegerForKey("PRO_3_CONT", 2);
    store.setIntegerForKey("PRO_4_CONT", 2);
    store.setIntegerForKey("USER_GOLD", 50);
    store.setBoolForKey("INIT_PROP_CNT", true);
    store.setBoolForKey("BUY_GOLD_LAYER_COLOR", true);
    store.setIntegerForKey("HAVE_RATE_LEVEL", 6);
}

}  // namespace

void AppDelegate::connectScreensToBridge() {
    OpJniScreens screens;
    screens.createRewardLayer = []() -> engine::Node* { return kpx_RewardLayer::create(); };
    screens.rebornVideoWatched = kpx_Reborn::videoWatched;
    // The conversion to engine::Ref* has to happen here, where kpx_BuyGold is a complete type; the
    // bridge has only a forward declaration of it.
    screens.buyGoldObject = [](kpx_BuyGold* shop) -> engine::Ref* { return shop; };
    screens.buyGoldSucc = [](kpx_BuyGold* shop, const std::string& productId) { shop->buySucc(productId); };
    OpJni::setScreens(screens);
}

AppDelegate::~AppDelegate() {
    // Comes first: if this drops the last reference, the shop is destroyed while the singletons
    // still exist.
    OpJni::setBuyGoldLayer(nullptr);  // the bridge lets the last coin shop go
    delete kpx_LevelData::getInstance();
    delete kpx_UserData::sharedUserData();
    delete kpx_ActionData::SharedActionData();
    delete kpx_MyArmaturePool::SharedArmaturePool();
    delete kpx_ObjData::SharedGameObjData();
    delete kpx_GridData::SharedGridData();
    delete kpx_SubjoinData::SharedGameSubjoinData();
    delete kpx_UINameUtil::sharedUINameUtil();
    delete kpx_SoundController::shareSoundController();
    delete kpx_TutorialManager::getInstance();
    delete kpx_StringUtil::shareStringUtil();
    if (g_launched == this) g_launched = nullptr;
}

bool AppDelegate::applicationDidFinishLaunching() {
    installAnalyticsLoop();
    // Must precede callBegin(), the first call into the plug-in: a reward or purchase reported
    // while its entry is null is dropped.
    connectScreensToBridge();
    umeng::MobClickCpp::doNotCallItFromYourCode(KPX_ANALYTICS_APP_KEY, "google");
    OpJni::callBegin();

    engine::Director& director = engine::Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    fitDesignResolution();

    writeFirstRunDefaults();
    OpJni::toaWakenCoin();
    kpx_SoundController::shareSoundController()->InitSoundData("kpx_Doc_JSON/voice.json");
    director.runWithScene(kpx_Welcome::scene(1));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    umeng::MobClickCpp::applicationDidEnterBackground();
    engine::Director::instance().stopAnimation();
    engine::Audio::instance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    umeng::MobClickCpp::applicationWillEnterForeground();
    engine::Director::instance().startAnimation();
    if (kpx_UserData::sharedUserData()->GetIsMusicOn()) engine::Audio::instance().resumeBackgroundMusic();
}

void AppDelegate::nativeInit(int width, int height) {
    engine::Director& director = engine::Director::instance();
    if (!director.hasView()) {
        // fitDesignResolution() reads this size during launch, so it has to be set before run().
        director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        g_launched = new AppDelegate();  // lives for the process
        g_launched->run();
        return;
    }
    // Graphics are reloaded before the notification goes out, so its observers run after the
    // reload.
    director.reloadGraphics();
    engine::NotificationCenter::instance().postNotification("event_come_to_foreground");
}

AppDelegate* AppDelegate::launched() { return g_launched; }
