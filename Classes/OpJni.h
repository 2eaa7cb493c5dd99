#pragma once
// The bridge to the app's Java side: advertising, reward videos, purchases, sharing, the store
// page and custom analytics events.
//
// Operations: each calls one static method of the plug-in class "com/quorvaplugin/OpMain" or the
// event class "com/common/utils/UmengEvent" through engine::JniHelper. Without a VM, or when the
// class or method is missing, an operation does nothing and a query answers false. Strings become
// Java strings for the length of the call. Int answers of the Java side are not used.
// Callbacks: the Java side reports a finished reward video and a completed purchase through the
// two exported functions declared at the end; it must call them on the render thread. What they
// reach on screens built on top of this bridge goes through OpJniScreens, which those screens
// register; an entry left null makes its step do nothing (logged once).
// Ownership: the bridge holds one reference on the coin shop last given to setBuyGoldLayer until
// the next call replaces it (null lets it go), so a late purchase answer still finds it alive.
// Render thread only; nothing is locked.

#include <jni.h>

#include <string>

namespace engine {
class Node;
class Ref;
}  // namespace engine

class kpx_BuyGold;
class kpx_GameLayer;

// Custom analytics events sent with OpJni::onEvent: id, label, value.
namespace OpJniEvent {
constexpr char INTO_LEVEL[] = "into_level";              // label LEVEL_ID, the current level
constexpr char WIN_LEVEL[] = "win_level";                // label LEVEL_ID, the current level
constexpr char FAIL_LEVEL[] = "fail_level";              // label LEVEL_ID, the current level
constexpr char LEVEL_ID[] = "level_id";
constexpr char INTO_PAUSE_LEVEL[] = "into_pause_level";  // label the same, value 1
constexpr char MAX_UNLOCK_LEVEL[] = "max_unlock_level";  // label the same, the level unlocked
}  // namespace OpJniEvent

// Entries of the screens that the Java callbacks reach (the coin reward notice, the continue offer,
// the coin shop), registered by those screens so that the bridge needs none of their headers.
struct OpJniScreens {
    // A new, autoreleased coin reward notice (kpx_RewardLayer); the bridge adds it to the running
    // scene at z-order 10000.
    engine::Node* (*createRewardLayer)() = nullptr;
    // The continue offer (kpx_Reborn) found in the running game scene: its callvedioCallFunc().
    void (*rebornVideoWatched)(engine::Node* reborn) = nullptr;
    // The coin shop as the engine object the bridge retains, and its buySucc(productId).
    engine::Ref* (*buyGoldObject)(kpx_BuyGold* layer) = nullptr;
    void (*buyGoldSucc)(kpx_BuyGold* layer, const std::string& productId) = nullptr;
};

class OpJni {
public:
    OpJni() {}
    ~OpJni() {}

    static int _coinsReward;            // coins of the last reward video watched for coins
    static bool _isVideoReady;          // last answer of callIsVideoReady
    static kpx_BuyGold* _buyGoldLayer;  // the shop the purchase callback goes to
    static kpx_GameLayer* J_gameLayer;  // unused
    static bool _isConnSucc;            // unused

    static void setScreens(const OpJniScreens& screens);

    // ---- The plug-in class ----
    static void callBegin();               // launch advertisement
    static void toaWakenCoin();            // the app woke: wake-up reward
    static void callStartRewardAwaken();
    static bool callOnBackPressed();
    static void callToMarket();            // the store page
    static void callShare();
    static void mustbeShowInterstitial();
    static void callShowInterstitial(const char* place);
    static void callShowInterstitialByAfter(const char* place);
    static bool isNativeAdsAvailable();
    static void showNativeAdByPosin(float y);
    static void showNativeAdByUp();        // passes the visible size in whole points
    static void hiddenNativeAd();
    static void hiddenBanner();
    static void giftAd();
    static bool callIsVideoReady();        // also kept in _isVideoReady
    static void callVideoPlay();           // the outcome arrives through coinsReward
    static bool hasOffer();
    static void callOfferWall();
    static void iconClick();
    static void hiddenIcon();
    static bool hasIcon();
    static void showIcon(float a, float b, float c, float d);
    static bool GiftAdAvailable();
    // Hands the Java side the product id of a coin pack to buy; it answers through paySucc.
    static void callLaunchPurchaseFlow(const char* productId);

    // ---- The event class ----
    static void onEvent(const char* eventId, const char* label, int value);

    // ---- No Java method behind these ----
    static void callPause();
    static void callWin();
    static void callFail();
    static void callToMore();
    static void callSignIn();
    static void callSignOut();
    static void callRank();
    static void callSubmitRankInfo(const char* board, int score);
    static void callToRate();
    static void showNativeAd();
    static void showNativeByInterstitial(int place);
    static int showNativeByInterstitial(const char* place);
    static void setLevel(int level);
    static int getOnlineParam(int key);
    static void umengStartLevel(int level);
    static void umengFinishLevel(int level);
    static void umengFialLevel(int level);

    // Registers the shop for the purchase callback and keeps it alive (see the ownership note).
    static void setBuyGoldLayer(kpx_BuyGold* layer);

    // ---- What the two callbacks do, once their Java arguments are native ----
    // A reward video finished: coins for the free-coins dialog while "VIDEO_GET_COINS" is set
    // (which it then clears), otherwise a continue for the offer showing in the game scene.
    static void onCoinsReward(int coins);
    // A purchase completed: the id goes, whatever it is, to the shop registered last.
    static void onPaySucc(const std::string& productId);
};

extern "C" {
JNIEXPORT void JNICALL Java_com_quorvaplugin_OpMain_coinsReward(JNIEnv* env, jclass cls, jint coins);
JNIEXPORT void JNICALL Java_com_quorvaplugin_OpMain_paySucc(JNIEnv* env, jclass cls, jstring productId);
}
