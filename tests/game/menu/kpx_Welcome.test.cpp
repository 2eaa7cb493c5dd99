/*
 * Checks the welcome screen: its layout on several screen shapes, its play button, the sound and
 * music boxes with their stored switches, and how it behaves when its layout can't be found. A
 * widget acts only after a short release animation, and the screen then stays busy for a while and
 * drops further taps, so tests let frames pass between a tap and its result. Switches are read
 * back from the user data and sounds from the audio service's record. A selected box stands for a
 * switch that is off.
 */
#include "MenuFixture.h"

#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"
#include "support/ScreenShapes.h"

namespace kpxtest {
namespace {

using engine::ui::CheckBox;
using engine::ui::Widget;

class WelcomeTest : public MenuTest {
protected:
    // Needs a loaded layout: getUILayer() is null when the layout wasn't found.
    Widget* widget(kpx_Welcome* welcome, const char* name) { return welcome->getUILayer()->getWidgetByName(name); }
    CheckBox* box(kpx_Welcome* welcome, const char* name) { return dynamic_cast<CheckBox*>(widget(welcome, name)); }
    // Taps and waits until the released widget's action has run.
    void tapAndSettle(const engine::Node* node) {
        tap(node);
        // Eight frames are about 0.13 s, just over the 0.1 s of the release animation but still
        // within the busy time that follows a check box's action.
        frames(8);
    }
};

TEST_F(WelcomeTest, TheCheckBoxesShowTheStoredSwitchesSelectedWhenOff) {
    kpx_Welcome* fresh = showWelcome();
    ASSERT_NE(fresh->getUILayer(), nullptr);
    EXPECT_FALSE(box(fresh, "CheckBox_sound")->isSelected());
    EXPECT_FALSE(box(fresh, "CheckBox_music")->isSelected());

    user()->SetIsSoundOn(false);
    // This replaces the running scene, so `fresh` isn't used from here on.
    kpx_Welcome* soundOff = showWelcome();
    EXPECT_TRUE(box(soundOff, "CheckBox_sound")->isSelected());
    EXPECT_FALSE(box(soundOff, "CheckBox_music")->isSelected());
}

class WelcomeOnScreens : public WelcomeTest, public ::testing::WithParamInterface<ScreenShape> {};

// The title, the play button and the row of round buttons are centred across the screen and whole
// on it, once the opening animation has run.
TEST_P(WelcomeOnScreens, TheTitleThePlayButtonAndTheRoundButtonsAreCentredAcross) {
    // Applied before the screen is built, since the layout is placed by the visible size at that
    // time.
    GetParam().use();
    kpx_Welcome* welcome = showWelcome();
    frames(60);
    const engine::Size visible = director().getVisibleSize();
    // Hides the fixture's box() within this test and gives a widget's rectangle on the screen from
    // two opposite corners. Taking the smaller coordinate and the absolute difference keeps it
    // valid whichever corner comes out lower.
    auto box = [&](const char* name) {
        const Widget* w = widget(welcome, name);
        const engine::Vec2 a = w->convertToWorldSpace({0, 0});
        const engine::Vec2 b = w->convertToWorldSpace({w->getContentSize().width, w->getContentSize().height});
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    for (const char* name : {"img_title", "btn_play", "btn_like", "btn_share", "CheckBox_sound", "CheckBox_music"}) {
        SCOPED_TRACE(name);
        const engine::Rect r = box(name);
        EXPECT_GE(r.minX(), 0);
        EXPECT_LE(r.maxX(), visible.width);
        EXPECT_GE(r.minY(), 0);
        EXPECT_LE(r.maxY(), visible.height);
    }
    EXPECT_NEAR(box("img_title").midX(), visible.width / 2, 0.5);
    EXPECT_NEAR(box("btn_play").midX(), visible.width / 2, 0.5);
    // The row is measured as a whole, from the left edge of its first button to the right edge of
    // its last, so the buttons between them don't enter into it.
    EXPECT_NEAR((box("btn_like").minX() + box("CheckBox_music").maxX()) / 2, visible.width / 2, 0.5);

    // The fruit row keeps its proportions whatever the background does, whole at the bottom.
    const engine::Node* fruits = nullptr;
    // The fruit row is a direct child of the screen and not a widget of the layout, so it is found
    // by its node name, the picture's path.
    for (const engine::Node* child : welcome->getChildren())
        if (child->getName() == "kpx_LevelPhoto/main_fruits.png") fruits = child;
    ASSERT_NE(fruits, nullptr);
    EXPECT_FLOAT_EQ(fruits->getScaleX(), fruits->getScaleY());
    const engine::Vec2 low = fruits->convertToWorldSpace({0, 0});
    const engine::Vec2 high = fruits->convertToWorldSpace({fruits->getContentSize().width, fruits->getContentSize().height});
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, visible.width);
    EXPECT_NEAR((low.x + high.x) / 2, visible.width / 2, 0.5);
    EXPECT_GE(low.y, 0);
    EXPECT_LE(high.y, box("btn_like").minY() + 40);  // the buttons stand on the hill behind the fruits
}

INSTANTIATE_TEST_SUITE_P(Screens, WelcomeOnScreens, ::testing::ValuesIn(kScreenShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST_F(WelcomeTest, EnteringResetsTheCurrentLevelAndPlaysTheMenuMusic) {
    // A level number left over from play, so that the reset to 0 can be seen.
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
    // The finger lifts away from the button, which has to return to full size without running its
    // action, so no level map appears.
    host->touchUp({10, 640});
    frames(8);
    EXPECT_FLOAT_EQ(play->getScale(), 1.0f);
    EXPECT_EQ(runningChild<kpx_LevelScene>(), nullptr);
}

TEST_F(WelcomeTest, PlayOpensTheLevelMap) {
    tapAndSettle(widget(showWelcome(), "btn_play"));
    // The action asks for the new scene during the frames before; one more frame lets it become
    // the running one.
    frames(1);
    EXPECT_NE(runningChild<kpx_LevelScene>(), nullptr);
    EXPECT_EQ(running()->getChildByTag(kpx_LevelScene::kMapTag), runningChild<kpx_LevelScene>());
}

TEST_F(WelcomeTest, TheSoundBoxFlipsTheSwitchAndTheClickFollowsTheNewSwitch) {
    // Starts with the sound off, so the single click counted at the end can only be heard if the
    // switch is flipped before the click is played.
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
    // Twenty frames outlast the 0.2 s, or 12 frames, for which the box stays busy after its
    // action; a tap before that would be dropped.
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

    // Waits for the busy time to end and not for a fixed count, then shows that the same box takes
    // a tap again.
    ASSERT_TRUE(host->runUntil([&] { return !welcome->isBusy(); }, 12));
    tapAndSettle(sound);
    EXPECT_TRUE(user()->GetIsSoundOn());
}

TEST_F(WelcomeTest, ASecondButtonReleasedDuringTheFirstOnesReleaseDoesNothing) {
    kpx_Welcome* welcome = showWelcome();
    tap(box(welcome, "CheckBox_music"));
    tap(box(welcome, "CheckBox_sound"));
    // Half a second covers the first box's release and its busy time, so an action of the second
    // box that was merely late would show up too.
    frames(30);
    EXPECT_FALSE(user()->GetIsMusicOn());
    EXPECT_TRUE(user()->GetIsSoundOn());
    // The dropped tap mustn't leave a mark either: the box goes on showing the stored switch,
    // which is on.
    EXPECT_FALSE(box(welcome, "CheckBox_sound")->isSelected());
}

TEST_F(WelcomeTest, TheBackKeyStaysOnTheWelcomeScreen) {
    kpx_Welcome* welcome = showWelcome();
    host->pressBack();
    frames(30);
    EXPECT_EQ(runningChild<kpx_Welcome>(), welcome);
}

TEST_F(WelcomeTest, WithoutItsLayoutTheScreenShowsTheBackgroundAndSchedulesNothing) {
    // Purged so that a layout read earlier can't serve here, then the search path is cut down to
    // the scratch directory, which holds no layout.
    engine::ui::LayoutReader::instance().purge();
    engine::FileUtils::instance().setSearchPaths({m_scratch.string()});
    kpx_Welcome* bare = kpx_Welcome::create();
    // Put back as soon as the screen is made; only its creation has to run without the shipped
    // files.
    engine::FileUtils::instance().setSearchPaths({m_scratch.string(), shippedResources(), KPX_PICTURES_DIR});
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getUILayer(), nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 2u);  // the background and its fruit row
    EXPECT_FALSE(bare->isScheduled("callStartRewardAwaken"));
}

}  // namespace
}  // namespace kpxtest
