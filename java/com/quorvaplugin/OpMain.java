package com.quorvaplugin;

import java.util.ArrayList;
import java.util.List;

/**
 * Desktop stand-in for the app's plug-in class: advertising, reward videos, the offer wall, the
 * store page and sharing. Every static method the native bridge calls records itself as
 * "name(arg,...)" (floats as Float.toString, a null string as "null") and answers what it was
 * told with the setters below. Nothing calls back on its own: deliverCoinsReward and
 * deliverPurchase hand a result to the native side when the caller decides, on the caller's
 * thread (which must be the game's render thread).
 */
public final class OpMain {
    private static final List<String> calls = new ArrayList<>();

    private static boolean videoReady;
    private static boolean nativeAdsAvailable;
    private static boolean offerAvailable;
    private static boolean iconAvailable;
    private static boolean giftAdAvailable;
    private static boolean backPressedAnswer;
    private static int interstitialAnswer;

    private OpMain() {}

    // ---- Native callbacks ----------------------------------------------------------------------

    /** A reward video finished; coins is the reward (for coins or for a continue). */
    public static native void coinsReward(int coins);

    /** A purchase of the given product completed. */
    public static native void paySucc(String productId);

    public static void deliverCoinsReward(int coins) { coinsReward(coins); }

    public static void deliverPurchase(String productId) { paySucc(productId); }

    // ---- What the native side calls ------------------------------------------------------------

    public static void showLaunchAd() { record("showLaunchAd"); }

    public static void callOnRewardAwaken() { record("callOnRewardAwaken"); }

    public static void callStartRewardAwaken() { record("callStartRewardAwaken"); }

    public static boolean callOnBackPressed() {
        record("callOnBackPressed");
        return backPressedAnswer;
    }

    public static void callViewInMarket() { record("callViewInMarket"); }

    public static void callShare() { record("callShare"); }

    public static void InterstitialForNecessary() { record("InterstitialForNecessary"); }

    public static int callShowInterstitial(String place) {
        record("callShowInterstitial", place);
        return interstitialAnswer;
    }

    public static int callShowInterstitialByAfter(String place) {
        record("callShowInterstitialByAfter", place);
        return interstitialAnswer;
    }

    public static boolean usableNativeAds() {
        record("usableNativeAds");
        return nativeAdsAvailable;
    }

    public static void showNativeAdByPostion(float y) { record("showNativeAdByPostion", y); }

    public static void showNativeAdByUp(int width, int height) { record("showNativeAdByUp", width, height); }

    public static void concealNativeAd() { record("concealNativeAd"); }

    public static void concealBanner() { record("concealBanner"); }

    public static void getGiftAd() { record("getGiftAd"); }

    public static boolean callIsVideoReady() {
        record("callIsVideoReady");
        return videoReady;
    }

    public static void callVideoPlay() { record("callVideoPlay"); }

    public static boolean hasOffer() {
        record("hasOffer");
        return offerAvailable;
    }

    public static void callOferrwallPlay() { record("callOferrwallPlay"); }

    public static void clickIcon() { record("clickIcon"); }

    public static void hiddenIcon() { record("hiddenIcon"); }

    public static boolean hasIcon() {
        record("hasIcon");
        return iconAvailable;
    }

    public static void showIcon(float a, float b, float c, float d) { record("showIcon", a, b, c, d); }

    public static boolean GiftAdAvailable() {
        record("GiftAdAvailable");
        return giftAdAvailable;
    }

    // ---- Telling it what to answer --------------------------------------------------------------

    public static void setVideoReady(boolean ready) { videoReady = ready; }

    public static void setNativeAdsAvailable(boolean available) { nativeAdsAvailable = available; }

    public static void setOfferAvailable(boolean available) { offerAvailable = available; }

    public static void setIconAvailable(boolean available) { iconAvailable = available; }

    public static void setGiftAdAvailable(boolean available) { giftAdAvailable = available; }

    public static void setBackPressedAnswer(boolean answer) { backPressedAnswer = answer; }

    public static void setInterstitialAnswer(int answer) { interstitialAnswer = answer; }

    /** Forgets the record and every answer (all false / 0). */
    public static void reset() {
        calls.clear();
        videoReady = nativeAdsAvailable = offerAvailable = iconAvailable = giftAdAvailable = false;
        backPressedAnswer = false;
        interstitialAnswer = 0;
    }

    // ---- Reading back ---------------------------------------------------------------------------

    /** The calls recorded since the last take, one per line; clears the record. */
    public static String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    public static int callCount() { return calls.size(); }

    private static void record(String name, Object... args) {
        StringBuilder call = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) call.append(',');
            call.append(args[i]);
        }
        calls.add(call.append(')').toString());
    }
}
