package com.quorvaplugin;

import java.util.ArrayList;
import java.util.List;

/**
 * Desktop stand-in for the app's plug-in class: advertising, reward videos, the offer wall, the
 * store, the store page and sharing. Every static method the native bridge calls records itself
 * as "name(arg,...)" (floats as Float.toString, a null string as "null") and answers what it was
 * told with the setters below.
 *
 * The platform is simulated in game time, which only advance() moves: a video played while one is
 * ready runs VIDEO_SECONDS and then pays VIDEO_COINS through coinsReward (or pays nothing when it
 * is set to close early); the offer wall, while there is one, pays OFFER_COINS after
 * OFFER_SECONDS; a purchase flow completes after STORE_SECONDS with paySucc and the product id it
 * was started for, unless the store is set to leave it unanswered. The results reach the native
 * side inside advance(), on its caller's thread (which must be the game's render thread), in the
 * order they fell due. deliverCoinsReward and deliverPurchase hand a result over at once.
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

    public static final float VIDEO_SECONDS = 3.0f;
    public static final int VIDEO_COINS = 30;
    public static final float OFFER_SECONDS = 5.0f;
    public static final int OFFER_COINS = 60;
    public static final float STORE_SECONDS = 2.0f;

    private static boolean videoPaysOut = true;
    private static boolean storeAnswers = true;
    private static double clock;
    private static final List<Due> due = new ArrayList<>();

    /** A result the simulated platform hands to the native side once the clock reaches it. */
    private static final class Due {
        final double at;
        final int coins;          // for a reward
        final String productId;   // for a purchase; null for a reward

        Due(double at, int coins, String productId) {
            this.at = at;
            this.coins = coins;
            this.productId = productId;
        }
    }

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

    public static void callVideoPlay() {
        record("callVideoPlay");
        if (videoReady && videoPaysOut) schedule(VIDEO_SECONDS, VIDEO_COINS, null);
    }

    public static boolean hasOffer() {
        record("hasOffer");
        return offerAvailable;
    }

    public static void callOferrwallPlay() {
        record("callOferrwallPlay");
        if (offerAvailable) schedule(OFFER_SECONDS, OFFER_COINS, null);
    }

    public static void callLaunchPurchaseFlow(String productId) {
        record("callLaunchPurchaseFlow", productId);
        if (storeAnswers) schedule(STORE_SECONDS, 0, productId == null ? "" : productId);
    }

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

    /** False: a video played runs and closes early, paying nothing. */
    public static void setVideoPaysOut(boolean paysOut) { videoPaysOut = paysOut; }

    /** False: purchase flows are never answered. */
    public static void setStoreAnswers(boolean answers) { storeAnswers = answers; }

    // ---- The simulated platform's clock ---------------------------------------------------------

    /** Moves the clock on by the game's frame time and hands over every result that fell due. */
    public static void advance(float seconds) {
        clock += seconds;
        while (!due.isEmpty() && due.get(0).at <= clock) {
            Due next = due.remove(0);
            if (next.productId == null) {
                coinsReward(next.coins);
            } else {
                paySucc(next.productId);
            }
        }
    }

    /** Results not handed over yet. */
    public static int pendingCount() { return due.size(); }

    private static void schedule(float seconds, int coins, String productId) {
        Due entry = new Due(clock + seconds, coins, productId);
        int at = due.size();
        while (at > 0 && due.get(at - 1).at > entry.at) --at;
        due.add(at, entry);
    }

    /** Forgets the record, every answer (all false / 0, videos pay, the store answers) and the results due. */
    public static void reset() {
        calls.clear();
        due.clear();
        clock = 0;
        videoPaysOut = storeAnswers = true;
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
