/*
 * Drives the director frame by frame and checks what it did through a shared journal. Probe layers
 * write their scene events and input there, and hooks add their own entries, so comparing the
 * whole journal checks order and count together. Tests clear it after setup to leave only the step
 * under study. Scene changes take effect during a frame, so a request is followed by frames()
 * before its result is read.
 */
#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Transition.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using namespace engine;
using kpxtest::Journal;
using kpxtest::ProbeLayer;

namespace {

// Entries carry the given name, as in "first:enter", which tells scenes apart in one journal. The
// scene is not owned by the caller, so hand it to the director before the next frame.
Scene* probeScene(Journal* journal, const std::string& name) {
    Scene* s = Scene::create();
    s->addChild(ProbeLayer::create(journal, name));
    return s;
}

}  // namespace

using DirectorTest = kpxtest::EngineTest;

TEST_F(DirectorTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    auto* layer = ProbeLayer::create(&journal, "layer");
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    layer->schedule("timer", [&](float) { journal.push_back("timer"); });
    layer->scheduleUpdate();
    // The sequence lasts no time, yet repeating it forever must still run it just once in a frame.
    layer->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0), CallFunc::create([&] { journal.push_back("action"); })})));
    int step = director().addAnimationStep([&](float) { journal.push_back("animation"); });
    director().setDrawHook([&](Scene*) { journal.push_back("draw"); });
    director().addEndOfFrameHook([&] { journal.push_back("end"); });
    journal.clear();
    host->touchDown({1, 1});
    host->pressBack();
    frames(1);
    EXPECT_EQ(journal, (Journal{"layer:began", "layer:back", "layer:update", "timer", "action", "animation", "draw", "end"}));
    director().removeAnimationStep(step);
}

TEST_F(DirectorTest, ReplacingASceneTakesOverAtTheSceneSwitch) {
    Scene* first = probeScene(&journal, "first");
    director().replaceScene(first);
    // The request only queues the scene; the old one stays current until the frame runs.
    EXPECT_NE(director().getRunningScene(), first);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), first);
    journal.clear();
    director().replaceScene(probeScene(&journal, "second"));
    frames(1);
    // The old scene is cleaned up completely before the new one enters.
    EXPECT_EQ(journal, (Journal{"first:exiting", "first:exit", "first:cleanup", "second:enter", "second:entered"}));
}

TEST_F(DirectorTest, TheLastReplacementOfAFrameWins) {
    Scene* a = Scene::create();
    Scene* b = Scene::create();
    // The weak reference can be asked about the first scene after it is gone, when the raw pointer
    // would dangle.
    WeakRef<Scene> weakA(a);
    director().replaceScene(a);
    director().replaceScene(b);
    frames(1);
    EXPECT_EQ(director().getRunningScene(), b);
    EXPECT_TRUE(weakA.expired());
}

TEST_F(DirectorTest, AFadeTransitionEntersTheNewSceneOnceAndBlocksTouchesMeanwhile) {
    director().replaceScene(probeScene(&journal, "old"));
    frames(1);
    journal.clear();
    Scene* next = probeScene(&journal, "new");
    director().replaceScene(TransitionFade::create(0.5f, next));
    frames(1);
    // During the fade both scenes are alive: the old one has begun to leave but gets its exit and
    // clean-up only at the end.
    EXPECT_EQ(journal, (Journal{"old:exiting", "new:enter"}));
    EXPECT_FALSE(director().getTouchDispatcher().isDispatchEvents());
    journal.clear();
    // The fade takes 30 frames at 60 a second; 40 leave room for the final switch.
    frames(40);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(journal, (Journal{"old:exit", "old:cleanup", "new:entered"}));
    EXPECT_TRUE(director().getTouchDispatcher().isDispatchEvents());
    EXPECT_TRUE(next->isVisible());
}

TEST_F(DirectorTest, AReplacementAskedForDuringATransitionFollowsIt) {
    Scene* middle = probeScene(&journal, "middle");
    director().replaceScene(TransitionFade::create(0.2f, middle));
    // Two frames are well inside the 12 of this fade, so the next request arrives while it is
    // running.
    frames(2);
    Scene* last = probeScene(&journal, "last");
    director().replaceScene(last);
    frames(30);
    EXPECT_EQ(director().getRunningScene(), last);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "middle:enter"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "middle:exit"), 1);
}

TEST_F(DirectorTest, AStoppedAnimationRunsNoFrames) {
    int64_t before = Clock::milliseconds();
    int ticks = 0;
    scene->schedule("t", [&](float) { ++ticks; });
    director().stopAnimation();
    frames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(Clock::milliseconds(), before);
    director().startAnimation();
    frames(60);
    EXPECT_EQ(ticks, 60);
    // Sixty frames must add exactly 1000 ms. Rounding each frame down to 16 ms would give only
    // 960.
    EXPECT_EQ(Clock::milliseconds(), before + 1000);
}

// A frame size in pixels, the policy applied to it and the visible size expected in design points.
struct FitCase {
    float width, height;
    ResolutionPolicy policy;
    float visibleWidth, visibleHeight;
};

class ResolutionTest : public DirectorTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ResolutionTest, ThePolicyDecidesTheVisibleSize) {
    const FitCase& c = GetParam();
    director().setFrameSize({c.width, c.height});
    director().setDesignResolutionSize(720, 1280, c.policy);
    EXPECT_NEAR(director().getVisibleSize().width, c.visibleWidth, 0.01);
    EXPECT_NEAR(director().getVisibleSize().height, c.visibleHeight, 0.01);
}

// Fixed width: 1080 / 720 gives scale 1.5, so 2340 pixels show 1560 points. Fixed height: 2048 /
// 1280 gives 1.6, so 1536 pixels show 960. ShowAll keeps the whole design size visible on that
// same frame, and NoBorder has nothing to crop because both axes scale by 2.
INSTANTIATE_TEST_SUITE_P(Cases, ResolutionTest,
                         ::testing::Values(FitCase{1080, 1920, ResolutionPolicy::FixedWidth, 720, 1280},
                                           FitCase{1080, 2340, ResolutionPolicy::FixedWidth, 720, 1560},
                                           FitCase{1536, 2048, ResolutionPolicy::FixedHeight, 960, 1280},
                                           FitCase{1536, 2048, ResolutionPolicy::ShowAll, 720, 1280},
                                           FitCase{1440, 2560, ResolutionPolicy::NoBorder, 720, 1280}));

TEST_F(DirectorTest, FramePixelsConvertToDesignPointsWithYUp) {
    director().setFrameSize({1080, 1920});
    director().setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    // At scale 1.5, pixel 540 becomes 360. Pixel row 0 is the top edge, hence y 1280.
    Vec2 p = director().convertFromFrame({540, 0});
    EXPECT_NEAR(p.x, 360, 0.01);
    EXPECT_NEAR(p.y, 1280, 0.01);
}

TEST_F(DirectorTest, NotificationsReachLiveObserversOnly) {
    int heard = 0;
    auto* listener = new Node();  // one reference, dropped below
    NotificationCenter::instance().addObserver(listener, "event_come_to_foreground", [&](Ref*) { ++heard; });
    NotificationCenter::instance().postNotification("event_come_to_foreground");
    NotificationCenter::instance().postNotification("other");
    // Drops the sole reference, so the listener dies here and the next post must not reach its
    // callback.
    listener->release();
    NotificationCenter::instance().postNotification("event_come_to_foreground");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(NotificationCenter::instance().observerCount(), 0u);
}

TEST_F(DirectorTest, ResetEndsTheRunningScene) {
    director().replaceScene(probeScene(&journal, "s"));
    frames(1);
    journal.clear();
    // No frame follows: reset must end the scene before it returns.
    director().reset();
    EXPECT_EQ(journal, (Journal{"s:exiting", "s:exit", "s:cleanup"}));
    EXPECT_EQ(director().getRunningScene(), nullptr);
}
