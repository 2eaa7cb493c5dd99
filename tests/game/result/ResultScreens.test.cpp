// The win and the lose screen on a game scene: where their buttons lead, the stored score and
// stars they show, the busy flag of the press feedback and the music around them.

#include "ScreenFixture.h"
#include "engine/armature/Armature.h"
#include "kpx_Faile.h"
#include "kpx_Win.h"

namespace {

using kpxtest::ScreenTest;

class ResultScreenTest : public ScreenTest {
protected:
    // Both screens come back as the shared base type, so one test body can drive either. They open
    // at the same depth but under different tags, and a test that looks a screen up again needs
    // the matching tag.
    kpx_ResultLayer* openResult(bool win) {
        if (win) return open(kpx_Win::create(), kpx_Scene::kWinTag, kpx_Scene::kResultZOrder);
        return open(kpx_Faile::create(), kpx_Scene::kLoseTag, kpx_Scene::kResultZOrder);
    }
};

struct LeaveCase {
    const char* name;
    bool win;
    const char* button;
    // Together these decide what the next button does: level 5 of 99 leads to 6, while 99 of 99
    // stays at 99.
    int level, maxLevel;
    int expectedLevel;
    bool expectedGift;  // the gift box first: a new attempt
};
// Found by googletest through argument-dependent lookup, so a failing case prints its name instead
// of the raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class ResultButtons : public ResultScreenTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ResultButtons, LeaveTheGameSceneThroughTheLoadingLayer) {
    const LeaveCase& c = GetParam();
    startGame();
    // Written after startGame, so that these are the values in place when the button is pressed.
    user()->setMaxLevel(c.maxLevel);
    user()->CurrentLevel = c.level;
    kpx_ResultLayer* screen = openResult(c.win);
    frames(30);  // "Add"
    press(screen, c.button);

    EXPECT_TRUE(leftForLoadingLayer());
    EXPECT_EQ(user()->CurrentLevel, c.expectedLevel);
    EXPECT_EQ(kpx_ConfigData::isShowGiftLayer, c.expectedGift);
    EXPECT_FALSE(kpx_ConfigData::isShowGameOrLevel);
    EXPECT_EQ(kpx_SoundController::m_bgmId, 101);
    EXPECT_EQ(effectsPlayed("btnClick"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ResultButtons,
    ::testing::Values(LeaveCase{"winNext", true, "btn_next", 5, 99, 6, true},
                      LeaveCase{"winNextOnTheLastLevelReplaysIt", true, "btn_next", 99, 99, 99, true},
                      LeaveCase{"winMenu", true, "btn_menu", 5, 99, 5, false},
                      LeaveCase{"loseRetry", false, "btn_restart", 5, 99, 5, true},
                      LeaveCase{"loseMenu", false, "btn_menu", 5, 99, 5, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResultScreenTest, AnotherTapWhileThePressIsHandledIsIgnored) {
    startGame();
    kpx_ResultLayer* win = openResult(true);
    frames(30);
    host->tap(widgetOf(win, "btn_next")->getWorldPosition());
    frames(2);
    EXPECT_TRUE(win->isBusy());
    // The menu button would leave the level as it is and clear the gift flag, as the winMenu case
    // shows. A raised level together with a set flag therefore proves that only the first tap was
    // acted on.
    host->tap(widgetOf(win, "btn_menu")->getWorldPosition());
    frames(40);
    EXPECT_EQ(user()->CurrentLevel, kLevel + 1);
    EXPECT_TRUE(kpx_ConfigData::isShowGiftLayer);
}

TEST_F(ResultScreenTest, APressScalesTheButtonDownAndAReleaseElsewhereOnlyScalesItBack) {
    startGame();
    kpx_ResultLayer* lose = openResult(false);
    frames(30);
    engine::ui::Widget* retry = widgetOf(lose, "btn_restart");
    host->touchDown(retry->getWorldPosition());
    frames(8);
    EXPECT_FLOAT_EQ(retry->getScale(), 0.8f);
    // The finger lifts near the screen's corner, away from the button, so the press must not
    // count. The 40 frames that follow are as many as the accepted tap in the test above gets to
    // take effect.
    host->touchUp({5, 5});
    frames(40);
    EXPECT_FLOAT_EQ(retry->getScale(), 1.0f);
    EXPECT_FALSE(lose->isBusy());
    EXPECT_FALSE(leftForLoadingLayer());
    EXPECT_EQ(game->getChildByTag(kpx_Scene::kLoseTag), lose);
}

TEST_F(ResultScreenTest, TheLoseScreenShowsTheScoreOfTheFailedAttemptNotTheBest) {
    startGame();
    user()->SetLevelScore(kLevel, 900);
    // The lower score has to come second. With 300 before 900 the latest and the best would both
    // be 900, and the check could not tell which one the screen shows.
    user()->SetLevelScore(kLevel, 300);
    ASSERT_EQ(user()->GetLevelHighScore(kLevel), 900);
    kpx_ResultLayer* lose = openResult(false);
    EXPECT_EQ(textOf(lose, "score"), "300");
    EXPECT_EQ(umeng::MobClickRecord::count("failLevel"), 1);
}

class WinStars : public ResultScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(WinStars, TheStarsEarnedLightUpAndTheOthersAreHidden) {
    const int stars = GetParam();
    startGame();
    // Stars and score are stored before the screen opens, because the score text is checked before
    // a single frame has run.
    user()->SetLevelStarNum(kLevel, stars);
    user()->SetLevelScore(kLevel, 4321);
    kpx_ResultLayer* win = openResult(true);
    EXPECT_EQ(textOf(win, "score"), "4321");
    frames(30 + 70);  // "Add", then all three star delays
    for (int n = 1; n <= 3; ++n) {
        const std::string star = "win_" + std::to_string(n) + "star";
        EXPECT_EQ(widgetOf(win, star.c_str())->isVisible(), n <= stars) << star;
        // With 2 stars, the first and second are visible and have each sounded once, while the
        // third is hidden and silent.
        EXPECT_EQ(effectsPlayed("ui_winstar" + std::to_string(n)), n <= stars ? 1 : 0) << star;
    }
    frames(120);  // the effects end and remove themselves
    for (engine::Node* child : win->getChildren()) EXPECT_EQ(dynamic_cast<engine::Armature*>(child), nullptr);
    // This must hold for 0 stars too, where no light ends to clear the state.
    EXPECT_FALSE(static_cast<kpx_Win*>(win)->isShowingStars());
}

// The screen says it is still showing its stars (so the bot waits to picture it) until the last
// earned star has popped and its light has ended.
TEST_F(ResultScreenTest, TheWinScreenShowsItsStarsUntilTheLastLightEnds) {
    startGame();
    user()->SetLevelStarNum(kLevel, 3);
    auto* win = static_cast<kpx_Win*>(openResult(true));
    // Already true before the first frame, so a caller asking right after opening does not take
    // the screen for finished.
    EXPECT_TRUE(win->isShowingStars());
    int frame = 0;
    // The limit of 600 frames keeps the loop from running forever if the state does not clear.
    while (win->isShowingStars() && frame < 600) {
        frames(1);
        ++frame;
    }
    // No frames run between the end of the loop and these checks, so a state cleared before the
    // third pop or before its light was removed would show here.
    EXPECT_EQ(effectsPlayed("ui_winstar3"), 1);
    for (engine::Node* child : win->getChildren()) EXPECT_EQ(dynamic_cast<engine::Armature*>(child), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stored, WinStars, ::testing::Values(0, 1, 2, 3));

class ResultMusic : public ResultScreenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ResultMusic, TheMusicIsPausedWhileTheScreenShowsAndResumedAfterOnlyIfItWasOn) {
    const bool musicOn = GetParam();
    user()->SetIsMusicOn(musicOn);
    startGame();
    // Drops the requests made while the game started, so the resume count below covers only the
    // result screen and leaving it.
    engine::Audio::instance().clearRequests();
    kpx_ResultLayer* lose = openResult(false);
    frames(30);
    EXPECT_TRUE(engine::Audio::instance().isBackgroundMusicPaused());
    EXPECT_EQ(effectsPlayed("lose"), 1);
    press(lose, "btn_menu");
    // With music on at least one resume request is expected, with music off none.
    EXPECT_EQ(musicRequests(engine::AudioRequest::ResumeMusic) > 0, musicOn);
    EXPECT_EQ(engine::Audio::instance().isBackgroundMusicPlaying(), musicOn);
}

INSTANTIATE_TEST_SUITE_P(Switch, ResultMusic, ::testing::Bool());

}  // namespace
