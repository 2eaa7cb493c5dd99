// The pause screen on a paused game scene: the sliders as switches, resume, restart and menu.

#include "ScreenFixture.h"
#include "engine/ui/Slider.h"
#include "kpx_Lull.h"

namespace {

using kpxtest::ScreenTest;

// Shared by the slider tests and those that leave the pause screen.
class LullTest : public ScreenTest {
protected:
    kpx_Lull* openPause() {
        startGame(MOVES, true);
        game->PauseGame();
        kpx_Lull* pause = open(kpx_Lull::create(), kpx_Scene::kPauseTag, kpx_Scene::kPauseZOrder);
        frames(30);  // "Add"
        // Forgets the requests made while the game started and the screen opened, so the tests
        // count only what their own touches cause.
        engine::Audio::instance().clearRequests();
        return pause;
    }
    engine::ui::Slider* slider(const kpx_Lull* pause, const char* name) {
        // Null when the widget is missing or is no slider, hence the assert in the test.
        return dynamic_cast<engine::ui::Slider*>(widgetOf(pause, name));
    }
    // A finger put on the slider's bar at `percent` and lifted there.
    void touchSliderAt(engine::ui::Slider* bar, int percent) {
        const engine::Size size = bar->getContentSize();
        // The point lies that share along the bar at half its height: 40 percent of a bar 200 wide
        // is x = 80. It is converted from there to the screen.
        const engine::Vec2 point = bar->convertToWorldSpace({size.width * percent / 100, size.height / 2});
        host->touchDown(point);
        frames(1);
        host->touchUp(point);
        frames(1);
    }
};

// A switch that is on shows 92 and one that is off shows 10, wherever the finger lifted. A
// position of 60 counts as on, while 50 still counts as off.
struct SliderCase {
    const char* name;
    const char* slider;
    bool onBefore;
    int shownBefore;
    int movedTo;
    int snappedTo;
    bool onAfter;
    int pauses, resumes;  // music requests
};
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class LullSliders : public LullTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(LullSliders, SnapToOnOrOffAndSwitchByTheHalfTheyAreMovedTo) {
    const SliderCase& c = GetParam();
    const bool music = std::string(c.slider) == "music_slider";
    // Stored before the screen opens, as the position it first shows comes from the setting.
    music ? user()->SetIsMusicOn(c.onBefore) : user()->SetIsSoundOn(c.onBefore);
    kpx_Lull* pause = openPause();
    engine::ui::Slider* bar = slider(pause, c.slider);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), c.shownBefore);

    touchSliderAt(bar, c.movedTo);
    EXPECT_EQ(bar->getPercent(), c.snappedTo);
    EXPECT_EQ(music ? user()->GetIsMusicOn() : user()->GetIsSoundOn(), c.onAfter);
    // Music is paused or resumed only when its switch changes. A touch within the same half asks
    // for nothing, and neither does the sound slider.
    EXPECT_EQ(musicRequests(engine::AudioRequest::PauseMusic), c.pauses);
    EXPECT_EQ(musicRequests(engine::AudioRequest::ResumeMusic), c.resumes);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LullSliders,
    ::testing::Values(SliderCase{"musicTo40", "music_slider", true, 92, 40, 10, false, 1, 0},
                      SliderCase{"musicTo60", "music_slider", false, 10, 60, 92, true, 0, 1},
                      SliderCase{"musicWithinTheOnHalf", "music_slider", true, 92, 70, 92, true, 0, 0},
                      SliderCase{"musicAtTheMiddleIsOff", "music_slider", true, 92, 50, 10, false, 1, 0},
                      SliderCase{"soundTo30", "voice_slider", true, 92, 30, 10, false, 0, 0},
                      SliderCase{"soundTo80", "voice_slider", false, 10, 80, 92, true, 0, 0},
                      SliderCase{"soundWithinTheOffHalf", "voice_slider", false, 10, 20, 10, false, 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LullTest, ResumeClosesTheScreenAndResumesTheScene) {
    kpx_Lull* pause = openPause();
    // Checked first, as otherwise the scene not being paused at the end would prove nothing about
    // the button.
    ASSERT_TRUE(director().getScheduler().isTargetPaused(game));
    press(pause, "btn_resume");
    EXPECT_EQ(game->getChildByTag(kpx_Scene::kPauseTag), nullptr);
    EXPECT_FALSE(director().getScheduler().isTargetPaused(game));
    // The HUD is a scheduler target of its own, so it is checked apart from the scene.
    EXPECT_FALSE(director().getScheduler().isTargetPaused(hud()));
    EXPECT_FALSE(leftForLoadingLayer());
}

// A button that leaves the level, and whether the gift flag is set afterwards: restart sets it,
// menu does not.
struct LeaveCase {
    const char* button;
    bool expectedGift;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.button; }

class LullLeaves : public LullTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LullLeaves, RestartAndMenuLeaveThroughTheLoadingLayerWithoutCountingALoss) {
    kpx_Lull* pause = openPause();
    press(pause, GetParam().button);
    EXPECT_TRUE(leftForLoadingLayer());
    // The fixture starts each test with the gift flag false and the other flag true, so a true
    // here and the false below come from leaving.
    EXPECT_EQ(kpx_ConfigData::isShowGiftLayer, GetParam().expectedGift);
    EXPECT_FALSE(kpx_ConfigData::isShowGameOrLevel);
    // Leaving from the pause screen is no lost game: neither a loss nor a score may be stored, and
    // the current level stays the same.
    EXPECT_EQ(user()->getLevelLoseTimes(kLevel), 0);
    EXPECT_EQ(user()->GetLevelScore(kLevel), 0);
    EXPECT_EQ(user()->GetEndGameState(), 1);
    EXPECT_EQ(kpx_SoundController::m_bgmId, 101);
    EXPECT_EQ(user()->CurrentLevel, kLevel);
}

INSTANTIATE_TEST_SUITE_P(Buttons, LullLeaves,
                         ::testing::Values(LeaveCase{"btn_restart", true}, LeaveCase{"btn_menu", false}),
                         [](const auto& param) { return std::string(param.param.button); });

}  // namespace
