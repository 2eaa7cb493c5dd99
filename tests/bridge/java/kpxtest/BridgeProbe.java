package kpxtest;

/**
 * The test side of the bridge probe library (tests/bridge/native): a JVM-loaded copy of the game
 * whose OpJni answers the exported callbacks. These natives set that copy up and read back what
 * the callbacks did there; the test process's own copy of the game never sees the callbacks.
 */
public final class BridgeProbe {
    private BridgeProbe() {}

    /** A headless engine with a running scene and the settings store in the given directory. */
    public static native void open(String storeDir);

    /** Lets everything go again: the registered shop, the screens, the engine, the store. */
    public static native void close();

    public static native void setVideoGetCoins(boolean due);

    /** "VIDEO_GET_COINS" as the store holds it, and whether that has been written to disk. */
    public static native String videoGetCoins();

    public static native int coinsReward();

    /**
     * Puts the game scene layer (tag 963855) in the running scene, with the continue offer
     * (tag 88821) on it or not.
     */
    public static native void showGameScene(boolean withContinueOffer);

    /** Registers a new stand-in coin shop with the bridge. */
    public static native void registerShop(String name);

    /** What the screens' entries saw since the last take, one per line. */
    public static native String takeRecord();

    /** The running scene's children as "tag@zOrder", in child order. */
    public static native String sceneChildren();

    /** The game's own screens answer the callbacks, with the shipped content to build them from. */
    public static native void useGameScreens();

    /** A coin shop on the running scene, registered with the bridge as a pack press does. */
    public static native void openShop();

    /** The free-coins dialog on the running scene. */
    public static native void openFreeCoins();

    /** A new scene replaces the running one at the next frame. */
    public static native void replaceScene();

    /** Runs frames of the headless engine. */
    public static native void step(int frames);

    public static native void setCoins(int coins);

    /** "USER_GOLD". */
    public static native int coins();
}
