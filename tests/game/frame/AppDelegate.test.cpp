/*
 * Runs the application's life on a headless host: launch, background and foreground, a second
 * drawing surface, teardown and a restart. The fixture imitates a process with a host, an
 * AppDelegate and a data directory, and ending the process drops the first two while the directory
 * stays, so saved settings reach the next start. Tests read the outcome from shared engine
 * services such as the director, the audio, the settings store and the analytics record. A launch
 * needs a started process, and a second launch needs the first one ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AppDelegate.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"
#include "kpx_Welcome.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/NotificationCenter.h"
#include "engine/host/HeadlessHost.h"
#include "engine/services/Audio.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MobClickCpp.h"
#include "engine/services/SettingsStore.h"

namespace {

// A fresh process: an empty data directory, the shipped content on the search path, no scene.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/kpx-app-XXXXXX";
        m_dataDir = mkdtemp(pattern);
        // The environment variable KPX_RESOURCES has to be set before the tests run.
        engine::FileUtils::instance().setSearchPaths({std::getenv("KPX_RESOURCES")});
        // These records are shared by the whole test program, so they are emptied to count only
        // what this test causes.
        umeng::MobClickRecord::clear();
        engine::Audio::instance().clearRequests();
        startProcess();
    }
    void TearDown() override { endProcess(); }

    void startProcess() {
        engine::HeadlessOptions options;
        options.dataDir = m_dataDir;
        m_host = std::make_unique<engine::HeadlessHost>(options);
    }
    // The application goes first, while the host it runs on still exists, and the director is
    // reset last.
    void endProcess() {
        m_app.reset();
        m_host.reset();
        engine::Director::instance().reset();
    }
    // Launches on a screen of the given size, as the first drawing surface would.
    void launch(float width = 1080, float height = 1920) {
        // The size must be known before run(), because the resolution policy chosen at launch
        // depends on it.
        engine::Director::instance().setFrameSize({width, height});
        m_app = std::make_unique<AppDelegate>();
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(m_app->run(), 0);
        // One step runs a frame, so work done per frame has happened when the test looks.
        m_host->step();
    }
    engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

    std::string m_dataDir;
    std::unique_ptr<engine::HeadlessHost> m_host;
    std::unique_ptr<AppDelegate> m_app;
};

struct ScreenCase {
    float width, height;
    engine::ResolutionPolicy policy;
};

// The parameter interface is mixed in so that the table can drive the same process fixture the
// plain tests use.
class FitRule : public AppDelegateTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(FitRule, ScreensAsTallAs16By9ShowTheFullWidth) {
    launch(GetParam().width, GetParam().height);
    EXPECT_EQ(engine::Director::instance().getResolutionPolicy(), GetParam().policy);
}

// The limit is height divided by width of 16 / 9, about 1.78. 1920 / 1080 meets it exactly and
// 2340 / 1080 is about 2.17, so both fix the width, while 2048 / 1536 is about 1.33 and fixes the
// height.
INSTANTIATE_TEST_SUITE_P(Screens, FitRule,
                         ::testing::Values(ScreenCase{720, 1280, engine::ResolutionPolicy::FixedWidth},
                                           ScreenCase{1080, 1920, engine::ResolutionPolicy::FixedWidth},
                                           ScreenCase{1440, 2560, engine::ResolutionPolicy::FixedWidth},
                                           ScreenCase{1080, 2340, engine::ResolutionPolicy::FixedWidth},
                                           ScreenCase{1536, 2048, engine::ResolutionPolicy::FixedHeight}));

TEST_F(AppDelegateTest, TheLaunchStartsAnalyticsTheAdsTheSoundTableAndTheWelcomeScreen) {
    launch();
    const auto& calls = umeng::MobClickRecord::calls();
    ASSERT_FALSE(calls.empty());
    // The analytics start has to be the first call recorded, ahead of other events.
    EXPECT_EQ(calls.front().name, "doNotCallItFromYourCode");
    EXPECT_EQ(calls.front().args, (std::vector<std::string>{KPX_ANALYTICS_APP_KEY_FOR_TESTS, "google"}));
    EXPECT_GT(umeng::MobClickRecord::mainloopCalls(), 0);  // the per-frame hook runs
    engine::Scene* first = engine::Director::instance().getRunningScene();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<kpx_Welcome*>(first->getChildByTag(kpx_Welcome::kWelcomeTag)), nullptr);
    EXPECT_EQ(kpx_Welcome::toLanch, 1);
    EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 60);
    // The sound table is loaded: menu music plays from it.
    kpx_SoundController::shareSoundController()->backgroundSound(101, true);
    EXPECT_FALSE(engine::Audio::instance().backgroundMusicPath().empty());
}

TEST_F(AppDelegateTest, TheFirstRunWritesDefaultsAndLaterLaunchesKeepWhatThePlayerHas) {
    launch();
    EXPECT_EQ(store().getIntegerForKey("USER_GOLD"), 50);
    for (const char* key : {"PRO_1_CONT", "PRO_2_CONT", "PRO_3_CONT", "PRO_4_CONT"}) EXPECT_EQ(store().getIntegerForKey(key), 2) << key;
    EXPECT_TRUE(store().getBoolForKey("INIT_PROP_CNT"));
    EXPECT_TRUE(store().getBoolForKey("BUY_GOLD_LAYER_COLOR"));
    EXPECT_EQ(store().getIntegerForKey("HAVE_RATE_LEVEL"), 6);

    // Both values differ from the defaults 50 and 2. The 0 matters most: a used-up stock must
    // count as saved and must not be filled up again at the next launch.
    store().setIntegerForKey("USER_GOLD", 7);
    store().setIntegerForKey("PRO_3_CONT", 0);
    endProcess();
    startProcess();
    launch();
    EXPECT_EQ(store().getIntegerForKey("USER_GOLD"), 7);
    EXPECT_EQ(store().getIntegerForKey("PRO_3_CONT"), 0);
}

TEST_F(AppDelegateTest, BackToTheForegroundWithMusicOffKeepsTheMusicPaused) {
    launch();
    kpx_SoundController::shareSoundController()->backgroundSound(101, true);
    engine::Application::getInstance()->enterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimationRunning());
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());

    // The setting changes while the application is in the background, so the return has to read it
    // afresh and can't rely on what was playing before.
    kpx_UserData::sharedUserData()->SetIsMusicOn(false);
    engine::Application::getInstance()->enterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimationRunning());
    EXPECT_FALSE(engine::Audio::instance().isBackgroundMusicPlaying());

    // The second round shows that the music was merely paused: with the setting on again it
    // resumes without a new request to play.
    engine::Application::getInstance()->enterBackground();
    kpx_UserData::sharedUserData()->SetIsMusicOn(true);
    engine::Application::getInstance()->enterForeground();
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
}

TEST_F(AppDelegateTest, ARecreatedSurfaceReloadsGraphicsWithoutLaunchingAgain) {
    engine::Director& director = engine::Director::instance();
    m_host.reset();  // as on a device: no view until the renderer's first surface
    director.reset();
    ASSERT_FALSE(director.hasView());
    // nativeInit creates the AppDelegate itself here, so m_app stays empty and the test has to
    // delete the object at its end.
    AppDelegate::nativeInit(1080, 1920);
    ASSERT_NE(AppDelegate::launched(), nullptr);
    engine::Scene* first = director.getRunningScene();
    // The count is taken after the first launch, so an unchanged number proves that the second
    // surface didn't start analytics again.
    int launches = umeng::MobClickRecord::count("doNotCallItFromYourCode");
    int heard = 0;
    auto* listener = new engine::Node();
    engine::NotificationCenter::instance().addObserver(listener, "event_come_to_foreground", [&](engine::Ref*) { ++heard; });

    // The second call finds a launched application: it reloads graphics and announces the return
    // to the foreground once, and the running scene stays the same object.
    AppDelegate::nativeInit(1080, 1920);
    EXPECT_EQ(director.getGraphicsReloadCount(), 1u);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(umeng::MobClickRecord::count("doNotCallItFromYourCode"), launches);
    EXPECT_EQ(director.getRunningScene(), first);

    listener->release();
    delete AppDelegate::launched();
}

TEST_F(AppDelegateTest, TeardownDeletesTheSingletonsSoLaterUseStartsFresh) {
    launch();
    kpx_UserData* before = kpx_UserData::sharedUserData();
    before->CurrentLevel = 42;
    m_app.reset();  // LeakSanitizer checks that nothing is left behind
    // The old pointer is dead by now, so the singleton is fetched again. Its level is compared
    // instead of its address, since a new object may land in the same memory.
    EXPECT_EQ(kpx_UserData::sharedUserData()->CurrentLevel, 1);
}

}  // namespace
