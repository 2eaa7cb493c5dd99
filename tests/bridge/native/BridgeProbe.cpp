// The native half of kpxtest.BridgeProbe: a copy of the game (every class, the engine and a
// headless host) that the embedded JVM loads, so that the JVM finds the bridge's exported
// callbacks in it. The screens' entries are stand-ins that record what reached them, or the
// game's own screens (useGameScreens) with the shipped content on the search path.
#include <jni.h>

#include <memory>
#include <string>

#include "AppDelegate.h"
#include "OpJni.h"
#include "engine/services/FileUtils.h"
#include "kpx_BuyGold.h"
#include "kpx_FreeCoins.h"
#include "kpx_LevelScene.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/services/SettingsStore.h"
#include "kpx_UserData.h"

namespace {

constexpr int kRewardLayerTag = 4242;

// Built by open and dropped by close. The step callback uses it without a check, so it may run
// only between the two.
std::unique_ptr<engine::HeadlessHost> g_host;
std::string g_record;

// The line break goes in front of every line but the first, so two calls give "a\nb" with nothing
// trailing.
void record(const std::string& line) { g_record += (g_record.empty() ? "" : "\n") + line; }

// Stands in for kpx_BuyGold; the bridge only ever sees it as an opaque pointer and a Ref.
class ShopStandIn : public engine::Ref {
public:
    explicit ShopStandIn(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

// Undoes the cast made in registerShop and holds only for pointers from there. A real kpx_BuyGold,
// as openShop makes, must not reach the recording screens; call useGameScreens before openShop.
ShopStandIn* shopOf(kpx_BuyGold* layer) { return reinterpret_cast<ShopStandIn*>(layer); }

OpJniScreens recordingScreens() {
    OpJniScreens screens;
    screens.createRewardLayer = [] {
        // Reads the reward when the bridge asks for the layer, not when the screens are installed,
        // so the record shows the amount set at that moment.
        record("rewardLayer(" + std::to_string(OpJni::_coinsReward) + ")");
        engine::Node* layer = engine::Node::create();
        layer->setTag(kRewardLayerTag);
        return layer;
    };
    // The tag tells which node was handed over: 88821 is the child that showGameScene adds.
    screens.rebornVideoWatched = [](engine::Node* reborn) {
        record("callvedioCallFunc(" + std::to_string(reborn->getTag()) + ")");
    };
    // The conversion to Ref starts from the object's real type, ShopStandIn; as a kpx_BuyGold it
    // would be read with the wrong layout.
    screens.buyGoldObject = [](kpx_BuyGold* layer) -> engine::Ref* { return shopOf(layer); };
    screens.buyGoldSucc = [](kpx_BuyGold* layer, const std::string& id) {
        record("buySucc(" + shopOf(layer)->name() + "," + id + ")");
    };
    return screens;
}

jstring text(JNIEnv* env, const std::string& value) { return env->NewStringUTF(value.c_str()); }

// A null string, or one the JVM fails to give out, becomes "". The characters are copied before
// they are released, since the pointer is invalid afterwards.
std::string utf(JNIEnv* env, jstring value) {
    const char* chars = value ? env->GetStringUTFChars(value, nullptr) : nullptr;
    std::string copy = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(value, chars);
    return copy;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_open(JNIEnv* env, jclass, jstring storeDir) {
    engine::HeadlessOptions options;
    options.dataDir = utf(env, storeDir);
    g_host.reset();  // the old host's shut-down must not close the new one's store
    g_host = std::make_unique<engine::HeadlessHost>(options);
    // The callbacks below add to and read the running scene, so one has to exist before they are
    // called.
    engine::Director::instance().runWithScene(engine::Scene::create());
    OpJni::setScreens(recordingScreens());
    // The reward and the record are process-wide and outlive a host; without the reset a test
    // would see the values of the one before.
    OpJni::_coinsReward = 0;
    g_record.clear();
}

// The shop is given up first, while the screens' entries and the engine still exist; the host goes
// last.
JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_close(JNIEnv*, jclass) {
    OpJni::setBuyGoldLayer(nullptr);
    OpJni::setScreens({});
    g_host.reset();
}

JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_setVideoGetCoins(JNIEnv*, jclass, jboolean due) {
    // The flush lets videoGetCoins start from "saved", so that a later "unsaved" points to a write
    // made since.
    engine::SettingsStore::instance().setBoolForKey(kpx_keys::VIDEO_GET_COINS, due == JNI_TRUE);
    engine::SettingsStore::instance().flush();
}

// Reports value and save state together, as in "due, unsaved"; a key that was never written counts
// as "not due".
JNIEXPORT jstring JNICALL Java_kpxtest_BridgeProbe_videoGetCoins(JNIEnv* env, jclass) {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    bool due = store.getBoolForKey(kpx_keys::VIDEO_GET_COINS, false);
    return text(env, std::string(due ? "due" : "not due") + (store.isDirty() ? ", unsaved" : ", saved"));
}

JNIEXPORT jint JNICALL Java_kpxtest_BridgeProbe_coinsReward(JNIEnv*, jclass) { return OpJni::_coinsReward; }

// The offer hangs below the game layer, not the scene, so sceneChildren lists just 963855@0 for
// both.
JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_showGameScene(JNIEnv*, jclass, jboolean withContinueOffer) {
    engine::Node* gameLayer = engine::Node::create();
    engine::Director::instance().getRunningScene()->addChild(gameLayer, 0, 963855);
    if (withContinueOffer == JNI_TRUE) gameLayer->addChild(engine::Node::create(), 999, 88821);
}

JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_registerShop(JNIEnv* env, jclass, jstring name) {
    auto* shop = new ShopStandIn(utf(env, name));
    OpJni::setBuyGoldLayer(reinterpret_cast<kpx_BuyGold*>(shop));
    shop->release();  // the bridge's reference is the only one left
}

// The swap empties the record, so each line is handed out once and a second call in a row returns
// "".
JNIEXPORT jstring JNICALL Java_kpxtest_BridgeProbe_takeRecord(JNIEnv* env, jclass) {
    std::string taken;
    taken.swap(g_record);
    return text(env, taken);
}

// Gives "tag@zOrder" for the scene's direct children, parted by spaces; an empty scene gives "".
JNIEXPORT jstring JNICALL Java_kpxtest_BridgeProbe_sceneChildren(JNIEnv* env, jclass) {
    std::string children;
    for (engine::Node* child : engine::Director::instance().getRunningScene()->getChildren()) {
        if (!children.empty()) children += ' ';
        children += std::to_string(child->getTag()) + "@" + std::to_string(child->getZOrder());
    }
    return text(env, children);
}

// Has to follow open, which installs the recording screens again each time.
JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_useGameScreens(JNIEnv*, jclass) {
    engine::FileUtils::instance().setSearchPaths({KPX_SOURCE_RESOURCES, KPX_GENERATED_RESOURCES});
    AppDelegate::connectScreensToBridge();
}

JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_openShop(JNIEnv*, jclass) {
    kpx_BuyGold* shop = kpx_BuyGold::create();
    engine::Director::instance().getRunningScene()->addChild(shop, kpx_LevelScene::kShopDialogZOrder,
                                                           kpx_LevelScene::kShopDialogTag);
    OpJni::setBuyGoldLayer(shop);  // as a pack press does
}

JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_openFreeCoins(JNIEnv*, jclass) {
    kpx_FreeCoins::show(kpx_LevelScene::kFreeCoinsDialogTag);
}

JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_replaceScene(JNIEnv*, jclass) {
    engine::Director::instance().replaceScene(engine::Scene::create());
}

JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_step(JNIEnv*, jclass, jint frames) {
    for (int i = 0; i < frames; ++i) g_host->step();
}

// Not flushed, unlike setVideoGetCoins: the dirty mark belongs to the whole store, so this write
// can show up as "unsaved" there.
JNIEXPORT void JNICALL Java_kpxtest_BridgeProbe_setCoins(JNIEnv*, jclass, jint coins) {
    engine::SettingsStore::instance().setIntegerForKey(kpx_keys::USER_GOLD, coins);
}

JNIEXPORT jint JNICALL Java_kpxtest_BridgeProbe_coins(JNIEnv*, jclass) {
    return engine::SettingsStore::instance().getIntegerForKey(kpx_keys::USER_GOLD, 0);
}

}  // extern "C"
