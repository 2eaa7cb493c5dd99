// The rating prompt on a game scene after a win (win face) or a loss (continue face): its faces,
// the doubling of the prompt level, and where each answer leads.

#include "ScreenFixture.h"
#include "kpx_Faile.h"
#include "kpx_RateLayer.h"
#include "kpx_Win.h"

namespace {

using kpxtest::ScreenTest;

class RateTest : public ScreenTest {
protected:
    // The face flag and a zero continue count are stored before create(), so the prompt finds them
    // whenever it reads them, and the continue test can expect exactly 1 afterwards.
    kpx_RateLayer* openPrompt(bool continueFace) {
        store().setBoolForKey(kpx_keys::IS_FUHUO, continueFace);
        store().setIntegerForKey(kpx_keys::GAME_RESURRECTION, 0);
        startGame();
        game->PauseGame();
        return open(kpx_RateLayer::create(), kpx_Scene::kRateTag, kpx_Scene::kResultZOrder);
    }
    bool promptShown() const { return game->getChildByTag(kpx_Scene::kRateTag) != nullptr; }
    // The default of -1 tells a level that was never written from every level the cases expect.
    static int rateLevel() { return store().getIntegerForKey(kpx_keys::HAVE_RATE_LEVEL, -1); }
};

// Runs once with false and once with true, so each picture is seen both shown and hidden.
class RateFaces : public RateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RateFaces, ThePictureFollowsTheStoredFace) {
    kpx_RateLayer* prompt = openPrompt(GetParam());
    EXPECT_EQ(widgetOf(prompt, "Image_fuhuo")->isVisible(), GetParam());
    EXPECT_EQ(widgetOf(prompt, "Image_rate")->isVisible(), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stored, RateFaces, ::testing::Bool());

struct DoublingCase {
    const char* button;
    int stored;  // 0: nothing stored yet
    int expected;
};
void PrintTo(const DoublingCase& c, std::ostream* os) { *os << c.button << " from " << c.stored; }

class RateDoubling : public RateTest, public ::testing::WithParamInterface<DoublingCase> {};

TEST_P(RateDoubling, EitherAnswerDoublesThePromptLevel) {
    // A stored value of 0 leaves the key unwritten instead of writing a zero, so the case starts
    // from the prompt's own first level; the first answer then has to store 12.
    if (GetParam().stored) store().setIntegerForKey(kpx_keys::HAVE_RATE_LEVEL, GetParam().stored);
    kpx_RateLayer* prompt = openPrompt(false);
    press(prompt, GetParam().button, 10);
    EXPECT_EQ(rateLevel(), GetParam().expected);
}

// Both buttons must double alike, as in 12 to 24 and 24 to 48. Twice 1610612736 is 3221225472,
// more than an int holds, so the level has to stop at 2147483647 and stay there on the next
// answer.
INSTANTIATE_TEST_SUITE_P(Answers, RateDoubling,
                         ::testing::Values(DoublingCase{"btn_rate", 0, 12}, DoublingCase{"btn_close", 0, 12},
                                           DoublingCase{"btn_rate", 12, 24}, DoublingCase{"btn_close", 24, 48},
                                           // after thirty answers: no overflow into a negative level
                                           DoublingCase{"btn_close", 1610612736, 2147483647},
                                           DoublingCase{"btn_rate", 2147483647, 2147483647}),
                         [](const auto& param) {
                             // GoogleTest wants unique names of letters, digits and underscores;
                             // button plus stored level gives, for example, btn_rate_from12.
                             return std::string(param.param.button) + "_from" + std::to_string(param.param.stored);
                         });

TEST_F(RateTest, RatingOnTheWinFaceShowsTheWinScreenOneSecondLater) {
    kpx_RateLayer* prompt = openPrompt(false);
    press(prompt, "btn_rate", 10);
    // The rating is recorded while the prompt is still up, not when the delay ends.
    EXPECT_TRUE(store().getBoolForKey(kpx_keys::HAVE_RATE, false));
    EXPECT_TRUE(promptShown());
    // The prompt must still stand after these fifty frames and be gone ten frames later, which
    // bounds the delay from both sides.
    frames(50);
    EXPECT_TRUE(promptShown());
    frames(10);
    EXPECT_FALSE(promptShown());
    EXPECT_NE(game->getChildByTag(kpx_Scene::kWinTag), nullptr);
}

TEST_F(RateTest, ClosingTheWinFaceShowsTheWinScreenAtOnce) {
    kpx_RateLayer* prompt = openPrompt(false);
    press(prompt, "btn_close", 10);
    EXPECT_FALSE(promptShown());
    EXPECT_NE(game->getChildByTag(kpx_Scene::kWinTag), nullptr);
    // Only a rating may set this flag; the default false lets an unwritten key pass as well as a
    // stored false.
    EXPECT_FALSE(store().getBoolForKey(kpx_keys::HAVE_RATE, false));
}

TEST_F(RateTest, RatingOnTheContinueFaceContinuesTheLevel) {
    kpx_RateLayer* prompt = openPrompt(true);
    // Read before the press, so the gain of three is checked whatever move limit the level has.
    const int moves = hud()->getMovesLeft();
    press(prompt, "btn_rate", 70);
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(store().getIntegerForKey(kpx_keys::GAME_RESURRECTION, 0), 1);
    EXPECT_EQ(hud()->getMovesLeft(), moves + 3);
    EXPECT_EQ(game->getChildByTag(kpx_Scene::kLoseTag), nullptr);
}

TEST_F(RateTest, ClosingTheContinueFaceShowsTheLoseScreen) {
    kpx_RateLayer* prompt = openPrompt(true);
    press(prompt, "btn_close", 10);
    EXPECT_FALSE(promptShown());
    // The cast gives null both for a missing child and for one of another type, so the assertion
    // covers both before the pointer is used.
    auto* lose = dynamic_cast<kpx_Faile*>(game->getChildByTag(kpx_Scene::kLoseTag));
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->getkpx_Scene(), game);
    EXPECT_EQ(store().getIntegerForKey(kpx_keys::GAME_RESURRECTION, 0), 0);
}

// startGame() is not called here: the prompt is added by hand to the fixture's scene, and the win
// screen is therefore looked up there and not under the game.
TEST_F(RateTest, WithoutAGameSceneTheWinFaceOpensTheWinScreenOnTheRunningScene) {
    store().setBoolForKey(kpx_keys::IS_FUHUO, false);
    kpx_RateLayer* prompt = kpx_RateLayer::create();
    scene->addChild(prompt, kpx_Scene::kResultZOrder, kpx_Scene::kRateTag);
    press(prompt, "btn_close", 10);
    EXPECT_EQ(scene->getChildByTag(kpx_Scene::kRateTag), nullptr);
    auto* win = dynamic_cast<kpx_Win*>(scene->getChildByTag(kpx_Scene::kWinTag));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getZOrder(), kpx_Scene::kResultZOrder);
}

}  // namespace
