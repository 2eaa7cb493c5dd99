/*
 * Carries the game's calls to the Java side and brings its answers back. Outgoing calls go through
 * JniHelper to static Java methods. The two exported functions at the end turn Java arguments into
 * native ones and pass them to onCoinsReward() and onPaySucc(). These reach the screens only
 * through the registered OpJniScreens entries, so setScreens() must run before setBuyGoldLayer()
 * can accept a shop or a reward notice can appear.
 */
#include "OpJni.h"

// Sections: state; plug-in calls; event calls; calls with no Java method; callbacks.

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/services/JniHelper.h"
#include "engine/services/SettingsStore.h"
#include "kpx_UserData.h"

using engine::JniHelper;

namespace {

constexpr char kPlugin[] = "com/quorvaplugin/OpMain";
constexpr char kEvents[] = "com/common/utils/UmengEvent";

constexpr int kGameSceneLayerTag = 963855;  // kpx_Scene in its engine scene
constexpr int kRebornTag = 88821;           // the continue offer on the game scene layer
constexpr int kRewardLayerZOrder = 10000;

// A function-local static is built on first use, so it is ready whenever setScreens() is called;
// until then its entries are null.
OpJniScreens& screens() {
    static OpJniScreens entries;
    return entries;
}

// The engine object behind _buyGoldLayer while the bridge holds its reference.
engine::Ref*& heldShop() {
    static engine::Ref* shop = nullptr;
    return shop;
}

// The last argument is a JNI signature: "()V" takes and returns nothing, "()Z" returns a boolean.
// It must match the Java declaration exactly, or the method is not found.
void callPlugin(const char* method) { JniHelper::callStaticVoid(kPlugin, method, "()V"); }
bool askPlugin(const char* method) { return JniHelper::callStaticBool(kPlugin, method, "()Z"); }

}  // namespace

// ---- State ---------------------------------------------------------------------------------

int OpJni::_coinsReward = 0;
bool OpJni::_isVideoReady = false;
kpx_BuyGold* OpJni::_buyGoldLayer = nullptr;
kpx_GameLayer* OpJni::J_gameLayer = nullptr;
bool OpJni::_isConnSucc = false;

// Replaces the whole set at once: an entry left null in the new set also clears the one registered
// before.
void OpJni::setScreens(const OpJniScreens& entries) { screens() = entries; }

// Without the shop's entry there is no way to keep it alive, so it is not registered at all: a
// purchase answer must never reach a shop that may be gone.
void OpJni::setBuyGoldLayer(kpx_BuyGold* layer) {
    engine::Ref* object = layer && screens().buyGoldObject ? screens().buyGoldObject(layer) : nullptr;
    if (layer && !object) {
        engine::logOnce("opjni:shop-object", "OpJni: the coin shop is not registered with the bridge; ignored");
        layer = nullptr;
    }
    // The new shop is retained before the old one is released. If both are the same object and the
    // bridge holds its only reference, the reverse order would destroy it.
    if (object) object->retain();
    if (heldShop()) heldShop()->release();
    heldShop() = object;
    _buyGoldLayer = layer;
}

// ---- The plug-in class ---------------------------------------------------------------------

void OpJni::callBegin() { callPlugin("showLaunchAd"); }
void OpJni::toaWakenCoin() { callPlugin("callOnRewardAwaken"); }
void OpJni::callStartRewardAwaken() { callPlugin("callStartRewardAwaken"); }
bool OpJni::callOnBackPressed() { return askPlugin("callOnBackPressed"); }
void OpJni::callToMarket() { callPlugin("callViewInMarket"); }
void OpJni::callShare() { callPlugin("callShare"); }
void OpJni::mustbeShowInterstitial() { callPlugin("InterstitialForNecessary"); }

void OpJni::callShowInterstitial(const char* place) {
    // The return type is part of the signature, so the int call is needed even though the answer
    // is dropped.
    JniHelper::callStaticInt(kPlugin, "callShowInterstitial", "(Ljava/lang/String;)I", place);
}

void OpJni::callShowInterstitialByAfter(const char* place) {
    JniHelper::callStaticInt(kPlugin, "callShowInterstitialByAfter", "(Ljava/lang/String;)I", place);
}

bool OpJni::isNativeAdsAvailable() { return askPlugin("usableNativeAds"); }
void OpJni::showNativeAdByPosin(float y) { JniHelper::callStaticVoid(kPlugin, "showNativeAdByPostion", "(F)V", y); }

void OpJni::showNativeAdByUp() {
    engine::Size visible = engine::Director::instance().getVisibleSize();
    JniHelper::callStaticVoid(kPlugin, "showNativeAdByUp", "(II)V", static_cast<int>(visible.width),
                              static_cast<int>(visible.height));
}

void OpJni::hiddenNativeAd() { callPlugin("concealNativeAd"); }
void OpJni::hiddenBanner() { callPlugin("concealBanner"); }
void OpJni::giftAd() { callPlugin("getGiftAd"); }

bool OpJni::callIsVideoReady() {
    _isVideoReady = false;
    _isVideoReady = askPlugin("callIsVideoReady");
    return _isVideoReady;
}

void OpJni::callVideoPlay() { callPlugin("callVideoPlay"); }
bool OpJni::hasOffer() { return askPlugin("hasOffer"); }
void OpJni::callOfferWall() { callPlugin("callOferrwallPlay"); }
void OpJni::iconClick() { callPlugin("clickIcon"); }
void OpJni::hiddenIcon() { callPlugin("hiddenIcon"); }
bool OpJni::hasIcon() { return askPlugin("hasIcon"); }

void OpJni::showIcon(float a, float b, float c, float d) {
    JniHelper::callStaticVoid(kPlugin, "showIcon", "(FFFF)V", a, b, c, d);
}

bool OpJni::GiftAdAvailable() { return askPlugin("GiftAdAvailable"); }

// The store's purchase flow runs on the Java side; it answers through paySucc with this id.
void OpJni::callLaunchPurchaseFlow(const char* productId) {
    JniHelper::callStaticVoid(kPlugin, "callLaunchPurchaseFlow", "(Ljava/lang/String;)V", productId);
}

// ---- The event class -----------------------------------------------------------------------

void OpJni::onEvent(const char* eventId, const char* label, int value) {
    JniHelper::callStaticInt(kEvents, "onEvent", "(Ljava/lang/String;Ljava/lang/String;I)I", eventId, label, value);
}

// ---- No Java method behind these -----------------------------------------------------------

void OpJni::callPause() {}
void OpJni::callWin() {}
void OpJni::callFail() {}
void OpJni::callToMore() {}
void OpJni::callSignIn() {}
void OpJni::callSignOut() {}
void OpJni::callRank() {}
void OpJni::callSubmitRankInfo(const char*, int) {}
void OpJni::callToRate() {}
void OpJni::showNativeAd() {}
void OpJni::showNativeByInterstitial(int) {}
int OpJni::showNativeByInterstitial(const char*) { return 0; }
void OpJni::setLevel(int) {}
int OpJni::getOnlineParam(int) { return 0; }
void OpJni::umengStartLevel(int) {}
void OpJni::umengFinishLevel(int) {}
void OpJni::umengFialLevel(int) {}

// ---- Callbacks -----------------------------------------------------------------------------

namespace {

void showRewardLayer() {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    if (!running) {
        engine::logOnce("opjni:reward-scene", "OpJni: coins rewarded with no running scene; no notice shown");
        return;
    }
    if (!screens().createRewardLayer) {
        engine::logOnce("opjni:reward-layer", "OpJni: the coin reward notice is not registered; no coins credited");
        return;
    }
    if (engine::Node* layer = screens().createRewardLayer()) running->addChild(layer, kRewardLayerZOrder);
}

// A video watched for a continue: only the offer showing in the game scene can use it.
void continueAfterVideo() {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    // The lookup goes by tag, first to the game layer and then to the offer inside it, and a
    // missing link gives null. With no offer found, the video grants nothing and nothing is
    // logged.
    engine::Node* gameLayer = running ? running->getChildByTag(kGameSceneLayerTag) : nullptr;
    engine::Node* reborn = gameLayer ? gameLayer->getChildByTag(kRebornTag) : nullptr;
    if (!reborn) return;
    if (!screens().rebornVideoWatched) {
        engine::logOnce("opjni:reborn", "OpJni: the continue offer is not registered; no continue granted");
        return;
    }
    screens().rebornVideoWatched(reborn);
}

// The id as native text; an id that cannot be read is empty, which no coin pack has.
std::string productIdText(JNIEnv* env, jstring productId) {
    if (!env || !productId) {
        engine::logOnce("opjni:pay-null", "OpJni: purchase reported without a product id");
        return {};
    }
    const char* chars = env->GetStringUTFChars(productId, nullptr);
    if (!chars) {
        // When GetStringUTFChars fails it leaves a Java exception pending, which has to be cleared
        // before ordinary JNI calls can go on.
        JniHelper::clearPendingException(env);
        return {};
    }
    std::string text = chars;
    env->ReleaseStringUTFChars(productId, chars);
    return text;
}

}  // namespace

void OpJni::onCoinsReward(int coins) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    // The stored flag decides what the video was for. While it is unset, the coin count is ignored
    // and a continue is tried. While it is set, 30 coins go into _coinsReward and the notice is
    // shown; 0 coins leave both alone.
    if (!store.getBoolForKey(kpx_keys::VIDEO_GET_COINS, false)) {
        continueAfterVideo();
        return;
    }
    if (coins > 0) {
        // Stored before the notice is created, so the amount can already be read while it is
        // built.
        _coinsReward = coins;
        showRewardLayer();
    }
    // Cleared even when no coins came, so the next video counts for a continue unless the flag is
    // set again.
    store.setBoolForKey(kpx_keys::VIDEO_GET_COINS, false);
    store.flush();
}

void OpJni::onPaySucc(const std::string& productId) {
    if (!_buyGoldLayer) {
        engine::logOnce("opjni:pay-no-shop", "OpJni: purchase of %s reported with no coin shop registered; ignored",
                        productId.c_str());
        return;
    }
    if (!screens().buyGoldSucc) {
        engine::logOnce("opjni:pay-entry", "OpJni: the coin shop's purchase entry is not registered; ignored");
        return;
    }
    // The shop is still alive here, because setBuyGoldLayer() holds a reference for as long as the
    // pointer is stored.
    screens().buyGoldSucc(_buyGoldLayer, productId);
}

extern "C" {

// The exported name spells out the Java package, class and method,
// com.quorvaplugin.OpMain.coinsReward, so a rename has to be made on both sides together.
JNIEXPORT void JNICALL Java_com_quorvaplugin_OpMain_coinsReward(JNIEnv*, jclass, jint coins) {
    OpJni::onCoinsReward(coins);
}

// The id becomes native text here, while env and productId are valid. An unreadable id still goes
// on to onPaySucc(), as an empty text.
JNIEXPORT void JNICALL Java_com_quorvaplugin_OpMain_paySucc(JNIEnv* env, jclass, jstring productId) {
    OpJni::onPaySucc(productIdText(env, productId));
}

}  // extern "C"
