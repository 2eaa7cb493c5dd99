/*
 * Plays layout animations on a live widget tree and checks the widgets, the done call-back and the
 * log as frames go by. The fixture loads the sample before a test and keeps its panel; the test
 * then calls playAnimation, which puts the first key frame in place at once, and moves on with
 * frames(n). Expected values follow from the number of frames stepped. Call-backs made by
 * countDone share one counter, so a later check includes earlier plays.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"

using namespace engine::ui;
using engine::Vec2;

namespace {

constexpr const char* kSample = "ui/sample.json";

// The sample in a touch group; "Add" moves "sample_panel" from (360, 1900) at half size and
// transparent to (360, 640), full size and opaque, over 30 frames at 60 frames a second.
class UiAnimation : public kpxtest::UiTest {
protected:
    // The base SetUp must come first: it sets the search path that loadGroup reads from. A failed
    // assertion here keeps the test body from running, so the tests use panel without checking it
    // again.
    void SetUp() override {
        UiTest::SetUp();
        group = loadGroup(kSample);
        panel = group->getWidgetByName("sample_panel");
        ASSERT_NE(panel, nullptr);
    }
    UIAnimationManager& animations() { return UIAnimationManager::instance(); }
    // Counts instead of setting a flag, so a call-back that comes twice is caught too.
    std::function<void()> countDone() {
        return [this] { ++done; };
    }

    TouchGroup* group = nullptr;
    Widget* panel = nullptr;
    int done = 0;
};

}  // namespace

TEST_F(UiAnimation, AddMovesScalesAndFadesThePanelFrameByFrameAndCallsDoneOnceAtTheEnd) {
    animations().playAnimation(kSample, "Add", countDone());
    EXPECT_EQ(panel->getPosition(), Vec2(360, 1900));  // the first frame is in place at once
    EXPECT_EQ(panel->getScale(), 0.5f);
    EXPECT_EQ(panel->getOpacity(), 0);

    // Half of the 30 frames: y = 1900 - 1260 / 2 = 1270, scale = 0.5 + 0.25 = 0.75, opacity =
    // 127.5, which may be rounded either way.
    frames(15);
    EXPECT_NEAR(panel->getPositionY(), 1270, 0.05);
    EXPECT_NEAR(panel->getScaleY(), 0.75, 1e-4);
    EXPECT_NEAR(panel->getOpacity(), 128, 1);
    auto* title = group->getWidgetByName("sample_title");
    EXPECT_EQ(title->getDisplayedOpacity(), panel->getOpacity());  // what the panel holds fades with it

    // 15 + 14 = 29 steps, one short of the end; the next one finishes the play.
    frames(14);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(animations().isPlaying(kSample, "Add"));
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(animations().isPlaying(kSample, "Add"));
    EXPECT_EQ(panel->getPosition(), Vec2(360, 640));
    EXPECT_EQ(panel->getScale(), 1);
    EXPECT_EQ(panel->getOpacity(), 255);
    frames(10);
    EXPECT_EQ(done, 1);
}

TEST_F(UiAnimation, RotationInterpolatesVisibilityStepsAndAShorterTrackHoldsItsLastFrame) {
    auto* ok = group->getWidgetByName("sample_ok");
    animations().playAnimation(kSample, "Remove", countDone());
    frames(6);
    EXPECT_NEAR(panel->getRotation(), 45, 1e-3);
    EXPECT_NEAR(ok->getScaleX(), 1.2, 1e-4);
    EXPECT_NEAR(ok->getScaleY(), 0.8, 1e-4);
    EXPECT_TRUE(panel->isVisible());
    // Step 11 of 12. The button's track is over by now, so its scale from step 6 must still hold.
    frames(5);
    EXPECT_TRUE(panel->isVisible());  // hidden only from its key frame on
    EXPECT_NEAR(ok->getScaleX(), 1.2, 1e-4);
    frames(1);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getScale(), 0);
    EXPECT_EQ(done, 1);
}

TEST_F(UiAnimation, AWidgetDestroyedMidwayIsSkippedAndTheRestPlaysOn) {
    animations().playAnimation(kSample, "Remove", countDone());
    frames(3);
    group->getWidgetByName("sample_ok")->removeFromParent();  // destroyed: the pool let go long ago
    // 3 + 9 = 12 steps, the whole length of "Remove": done still comes although one target is
    // missing.
    frames(9);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(done, 1);
}

TEST_F(UiAnimation, WhenTheWholeTreeIsGoneTheAnimationEndsWithoutCallingDone) {
    animations().playAnimation(kSample, "Add", countDone());
    frames(5);
    group->removeFromParent();
    // 45 steps in all, well past the 30 of "Add". The panel went with the group, so its pointer
    // must not be used from here on.
    frames(40);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(animations().isPlaying(kSample, "Add"));
}

TEST_F(UiAnimation, AnUnknownNameCallsDoneAtTheNextStepAndAnUnloadedLayoutNever) {
    engine::LogCapture log;
    animations().playAnimation(kSample, "Spin", countDone());
    EXPECT_EQ(done, 0);  // never inside the call
    frames(1);
    EXPECT_EQ(done, 1);
    frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.contains("has no animation of that name"));

    animations().playAnimation("ui/never_loaded.json", "Add", countDone());
    frames(3);
    // Still the one call from "Spin" above; the layout that is not loaded added none.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.contains("no layout \"ui/never_loaded.json\" is loaded"));
}

TEST_F(UiAnimation, StopNeverCallsDoneAndPlayingAgainRestartsFromTheFirstFrame) {
    animations().playAnimation(kSample, "Add", countDone());
    frames(10);
    animations().stop(kSample, "Add");
    EXPECT_FALSE(animations().isPlaying(kSample, "Add"));
    float stoppedAt = panel->getPositionY();
    frames(30);
    EXPECT_EQ(panel->getPositionY(), stoppedAt);
    EXPECT_EQ(done, 0);

    int firstDone = 0;
    animations().playAnimation(kSample, "Add", [&] { ++firstDone; });
    frames(10);
    animations().playAnimation(kSample, "Add", countDone());
    EXPECT_EQ(panel->getPositionY(), 1900);
    // The first play had 20 steps left when it was replaced. Had it lived on, firstDone would be 1
    // by now.
    frames(30);
    EXPECT_EQ(firstDone, 0);  // the replaced play's call-back is dropped
    EXPECT_EQ(done, 1);
}

TEST_F(UiAnimation, DoneMayStartTheNextAnimation) {
    animations().playAnimation(kSample, "Add", [&] {
        animations().playAnimation(kSample, "Remove", countDone());
    });
    frames(30);
    EXPECT_TRUE(animations().isPlaying(kSample, "Remove"));
    EXPECT_EQ(panel->getScale(), 1);
    // Started from the call-back at step 30, "Remove" still gets its full 12 steps.
    frames(12);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(UiAnimation, TheNewestLiveTreeOfALayoutIsTheOneThatPlays) {
    TouchGroup* second = loadGroup(kSample);
    Widget* newer = second->getWidgetByName("sample_panel");
    animations().playAnimation(kSample, "Add");
    EXPECT_EQ(newer->getPositionY(), 1900);
    EXPECT_EQ(panel->getPositionY(), 640);

    second->removeFromParent();
    frames(1);  // the newer tree is gone: the older one plays
    animations().playAnimation(kSample, "Add");
    EXPECT_EQ(panel->getPositionY(), 1900);
}

TEST_F(UiAnimation, ATrackForAWidgetTheTreeLacksIsSkippedWithOneLogLine) {
    LayoutDef layout;
    ParseIssues issues;
    ASSERT_TRUE(parseLayout(R"({"root": {"type": "panel", "name": "r", "children": [{"type": "image", "name": "i"}]},
        "animations": [{"name": "a", "tracks": [
            {"widget": "ghost", "frames": [{"frame": 0, "opacity": 0}, {"frame": 6, "opacity": 60}]},
            {"widget": "r", "frames": [{"frame": 0, "rotation": 0}, {"frame": 6, "rotation": 60}]}]}]})",
                            layout, issues))
        << issues.error;
    auto shared = std::make_shared<const LayoutDef>(layout);
    Widget* root = buildWidgetTree(shared->root);
    scene->addChild(root);
    animations().registerLayout("test/ghost-track", shared, root);

    engine::LogCapture log;
    animations().playAnimation("test/ghost-track", "a", countDone());
    // Replaces the play just started, so done comes once. The missing widget is logged once for
    // the two plays together.
    animations().playAnimation("test/ghost-track", "a", countDone());
    frames(6);
    EXPECT_EQ(root->getRotation(), 60);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(log.count("no widget named \"ghost\"; its track is skipped"), 1);
}
