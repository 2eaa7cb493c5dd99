#include "MenuFixture.h"

#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"

namespace kpxtest {
namespace {

using engine::ui::CheckBox;
using engine::ui::Widget;

class WelcomeTest : public MenuTest {
protected:
    Widget* widget(kpx_Welcome* welcome, const char* name) { return welcome->getUILayer()->getWidgetByName(name); }
    CheckBox* box(kpx_Welcome* welcome, const char* name) { return dynamic_cast<CheckBox*>(widget(welcome, name)); }
    // Taps and waits until the released widget's action has run.
    void tapAndSettle(const engine::Node* node) {
        tap(node);
        frames(8);
    }
};

TEST_F(WelcomeTest, TheCheckBoxesShowTheStoredSwitchesSelectedWhenOff) {
    kpx_Welcome* fresh = showWelcome();
    ASSERT_NE(fresh->getUILayer(), nullptr);
    EXPECT_FALSE(box(fresh, "CheckBox_sound")->isSelected());
    EXPECT_FALSE(box(fresh, "CheckBox_music")->isSelected());

    user()->SetIsSoundOn(false);
    kpx_Welcome* soundOff = showWelcome();
    EXPECT_TRUE(box(soundOff, "CheckBox_sound")->isSelected());
    EXPECT_FALSE(box(soundOff, "CheckBox_music")->isSelected());
}

TEST_F(WelcomeTest, EnteringResetsTheCurrentLevelAndPlaysTheMenuMusic) {
    user()->CurrentLevel = 12;
    showWelcome();
    EXPECT_EQ(user()->CurrentLevel, 0);
    EXPECT_EQ(kpx_SoundController::m_bgmId, 101);
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
}

TEST_F(WelcomeTest, APressShrinksTheButtonAndAReleaseElsewhereRestoresIt) {
    Widget* play = widget(showWelcome(), "btn_play");
    host->touchDown(onScreen(play));
    frames(8);
    EXPECT_FLOAT_EQ(play->getScale(), 0.8f);
    host->touchUp({10, 640});
    frames(8);
    EXPECT_FLOAT_EQ(play->getScale(), 1.0f);
    EXPECT_EQ(runningChild<kpx_LevelScene>(), nullptr);
}

TEST_F(WelcomeTest, PlayOpensTheLevelMap) {
    tapAndSettle(widget(showWelcome(), "btn_play"));
    frames(1);
    EXPECT_NE(runningChild<kpx_LevelScene>(), nullptr);
    EXPECT_EQ(running()->getChildByTag(kpx_LevelScene::kMapTag), runningChild<kpx_LevelScene>());
}

TEST_F(WelcomeTest, TheSoundBoxFlipsTheSwitchAndTheClickFollowsTheNewSwitch) {
    user()->SetIsSoundOn(false);
    kpx_Welcome* welcome = showWelcome();
    tapAndSettle(box(welcome, "CheckBox_sound"));
    EXPECT_TRUE(user()->GetIsSoundOn());
    EXPECT_FALSE(box(welcome, "CheckBox_sound")->isSelected());
    EXPECT_EQ(engine::Audio::instance().countEffect("music/btnClick.wav"), 1);
}

TEST_F(WelcomeTest, TheMusicBoxStoresTheSwitchAndPausesOrResumesTheMusic) {
    kpx_Welcome* welcome = showWelcome();
    tapAndSettle(box(welcome, "CheckBox_music"));
    EXPECT_FALSE(user()->GetIsMusicOn());
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPaused());
    frames(20);
    tapAndSettle(box(welcome, "CheckBox_music"));
    EXPECT_TRUE(user()->GetIsMusicOn());
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPlaying());
}

TEST_F(WelcomeTest, ACheckBoxIsBusyUntilTwoTenthsOfASecondAfterItsActionAndShowsTheSwitchMeanwhile) {
    kpx_Welcome* welcome = showWelcome();
    CheckBox* sound = box(welcome, "CheckBox_sound");
    tapAndSettle(sound);
    ASSERT_FALSE(user()->GetIsSoundOn());
    EXPECT_TRUE(welcome->isBusy());

    tapAndSettle(sound);  // about 0.15 s after the action: dropped
    EXPECT_FALSE(user()->GetIsSoundOn());
    EXPECT_TRUE(sound->isSelected()) << "the box shows the stored switch, not the dropped tap";

    ASSERT_TRUE(host->runUntil([&] { return !welcome->isBusy(); }, 12));
    tapAndSettle(sound);
    EXPECT_TRUE(user()->GetIsSoundOn());
}

TEST_F(WelcomeTest, ASecondButtonReleasedDuringTheFirstOnesReleaseDoesNothing) {
    kpx_Welcome* welcome = showWelcome();
    tap(box(welcome, "CheckBox_music"));
    tap(box(welcome, "CheckBox_sound"));
    frames(30);
    EXPECT_FALSE(user()->GetIsMusicOn());
    EXPECT_TRUE(user()->GetIsSoundOn());
    EXPECT_FALSE(box(welcome, "CheckBox_sound")->isSelected());
}

TEST_F(WelcomeTest, TheBackKeyStaysOnTheWelcomeScreen) {
    kpx_Welcome* welcome = showWelcome();
    host->pressBack();
    frames(30);
    EXPECT_EQ(runningChild<kpx_Welcome>(), welcome);
}

TEST_F(WelcomeTest, WithoutItsLayoutTheScreenShowsTheBackgroundAndSchedulesNothing) {
    engine::ui::LayoutReader::instance().purge();
    engine::FileUtils::instance().setSearchPaths({m_scratch.string()});
    kpx_Welcome* bare = kpx_Welcome::create();
    engine::FileUtils::instance().setSearchPaths({m_scratch.string(), shippedResources(), KPX_PICTURES_DIR});
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getUILayer(), nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 1u);
    EXPECT_FALSE(bare->isScheduled("callStartRewardAwaken"));
}

}  // namespace
}  // namespace kpxtest
