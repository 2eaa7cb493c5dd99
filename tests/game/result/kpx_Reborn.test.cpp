// The continue offer on a lost game scene: its price, which buttons take touches, the coin and
// the video continue reaching the HUD, the close into the lose screen and the free-coins dialog.
// No Java side runs here: no reward video is ready and there is no offer.

#include "ScreenFixture.h"
#include "kpx_Faile.h"
#include "kpx_FreeCoins.h"
#include "kpx_Reborn.h"

namespace {

using kpxtest::ScreenTest;

class RebornTest : public ScreenTest {
protected:
    // The balance and the zero continue count are stored before the game starts and the offer is
    // created, so every offer opened here asks the first price, 10. The game is paused first, as
    // it would be behind an offer, and a test of a continue can then check that it runs again.
    kpx_Reborn* openOffer(int coins, Limit limit = MOVES) {
        store().setIntegerForKey(kpx_keys::USER_GOLD, coins);
        store().setIntegerForKey(kpx_keys::GAME_RESURRECTION, 0);
        startGame(limit);
        game->PauseGame();
        kpx_Reborn* offer = open(kpx_Reborn::create(), kpx_Scene::kRebornTag, kpx_Scene::kRebornZOrder);
        frames(30);  // "Add"
        return offer;
    }
    bool offerShown() const { return game->getChildByTag(kpx_Scene::kRebornTag) != nullptr; }
    // The default of -1 keeps a missing key apart from a real balance of 0, which the coin
    // continue expects.
    static int coins() { return store().getIntegerForKey(kpx_keys::USER_GOLD, -1); }
    static int continues() { return store().getIntegerForKey(kpx_keys::GAME_RESURRECTION, -1); }
};

// The index is the number of continues: 0 and 1 cost 10, 2 costs 15, 3 costs 20, and from 4 on the
// price is 10 again. A negative count also has to give 10 and not read outside any price list.
TEST(RebornPrice, DependsOnTheContinuesAlreadyBought) {
    const int prices[] = {10, 10, 15, 20, 10, 10};
    for (int bought = 0; bought < 6; ++bought) EXPECT_EQ(kpx_Reborn::priceFor(bought), prices[bought]) << bought;
    EXPECT_EQ(kpx_Reborn::priceFor(-1), 10);
}

struct CoinsCase {
    int coins;
    bool buyTakesTouches;
};
void PrintTo(const CoinsCase& c, std::ostream* os) { *os << c.coins << " coins"; }

class RebornCoins : public RebornTest, public ::testing::WithParamInterface<CoinsCase> {};

TEST_P(RebornCoins, TheBuyButtonTakesTouchesOnlyWhenTheCoinsCoverThePrice) {
    kpx_Reborn* offer = openOffer(GetParam().coins);
    EXPECT_EQ(textOf(offer, "AtlasLabel_coins"), std::to_string(GetParam().coins));
    EXPECT_EQ(textOf(offer, "AtlasLabel_321"), "10");
    EXPECT_EQ(widgetOf(offer, "reborn_btn_buy")->acceptsTouches(), GetParam().buyTakesTouches);
    // Without a ready video and without an offer from the Java side:
    EXPECT_TRUE(widgetOf(offer, "btn_free")->isVisible());
    EXPECT_FALSE(widgetOf(offer, "btn_free")->acceptsTouches());
    EXPECT_FALSE(widgetOf(offer, "btn_offer")->isVisible());
    EXPECT_FALSE(widgetOf(offer, "btn_coins")->acceptsTouches());
    EXPECT_FALSE(widgetOf(offer, "btn_add")->isVisible());

    // Pressed in both cases: with 9 coins the offer must stay because the button refuses the
    // touch, with 10 it must go.
    press(offer, "reborn_btn_buy");
    EXPECT_EQ(offerShown(), !GetParam().buyTakesTouches);
}

// One coin below the price and exactly the price, so a balance equal to the price has to be
// enough.
INSTANTIATE_TEST_SUITE_P(Balance, RebornCoins, ::testing::Values(CoinsCase{9, false}, CoinsCase{10, true}),
                         [](const auto& param) { return std::to_string(param.param.coins) + "coins"; });

// The balance equals the price, so it ends at 0. The stored count goes from 0 to 2, while a video
// continue adds only 1.
TEST_F(RebornTest, ACoinContinueSpendsThePriceCountsTwiceAndGivesThreeMoves) {
    kpx_Reborn* offer = openOffer(10);
    const int moves = hud()->getMovesLeft();
    press(offer, "reborn_btn_buy");
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(continues(), 2);
    EXPECT_EQ(hud()->getMovesLeft(), moves + 3);
    // openOffer() paused the game, so a continue that left it paused would give moves nobody could
    // use.
    EXPECT_FALSE(director().getScheduler().isTargetPaused(game));
}

TEST_F(RebornTest, AVideoWatchedForAContinueContinuesOneSecondLaterThroughTheBridge) {
    OpJniScreens screens;
    // The bridge reaches the offer only through this hook, which the test installs itself before
    // the reward arrives.
    screens.rebornVideoWatched = kpx_Reborn::videoWatched;
    OpJni::setScreens(screens);
    openOffer(0, TIME);
    const int seconds = hud()->getTimeLeft();

    OpJni::onCoinsReward(0);
    // After 55 frames the continue must still be pending and after 65 it must be done; on a timed
    // level it adds five seconds in place of three moves.
    frames(55);
    EXPECT_TRUE(offerShown());
    frames(10);
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(continues(), 1);
    EXPECT_EQ(hud()->getTimeLeft(), seconds + 5);
}

TEST_F(RebornTest, AVideoWatchedForCoinsGrantsNoContinue) {
    OpJniScreens screens;
    screens.rebornVideoWatched = kpx_Reborn::videoWatched;
    OpJni::setScreens(screens);
    openOffer(0);
    // The hook is installed as in the previous test; only this flag and the nonzero reward mark
    // the video as one watched for coins.
    store().setBoolForKey(kpx_keys::VIDEO_GET_COINS, true);
    OpJni::onCoinsReward(25);
    // Well past the 65 frames a video continue needs, so a delayed one would have shown by now.
    frames(90);
    EXPECT_TRUE(offerShown());
    EXPECT_EQ(continues(), 0);
}

TEST_F(RebornTest, ClosingTheOfferShowsTheLoseScreen) {
    kpx_Reborn* offer = openOffer(50);
    // With 50 coins a purchase would have been possible, so the unchanged balance below shows that
    // closing spends nothing.
    press(offer, "btn_close");
    EXPECT_FALSE(offerShown());
    auto* lose = dynamic_cast<kpx_Faile*>(game->getChildByTag(kpx_Scene::kLoseTag));
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->getkpx_Scene(), game);
    EXPECT_EQ(lose->getZOrder(), kpx_Scene::kResultZOrder);
    EXPECT_EQ(coins(), 50);
}

TEST_F(RebornTest, TheFreeCoinsDialogOpensOverTheOfferWhichStaysUsable) {
    kpx_Reborn* offer = openOffer(0);
    offer->toGoldLayer();
    // The dialog hangs on the running scene and not on the offer, so it is looked up there by its
    // tag.
    auto* dialog = dynamic_cast<kpx_FreeCoins*>(director().getRunningScene()->getChildByTag(kpx_Reborn::kGoldDialogTag));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), kpx_FreeCoins::kZOrder);
    frames(25);  // "Add"

    // Coins credited meanwhile: the HUD's refresh reaches the offer, which then sells.
    store().setIntegerForKey(kpx_keys::USER_GOLD, 40);
    // The balance was changed in the store alone; this call brings the label to 40 and lets the
    // buy button take touches, and the purchase then leaves 40 - 10 = 30.
    offer->refreshGold();
    press(dialog, "btn_close");
    // Asserted before buying, so that the next press is known to reach the offer with no dialog
    // above it.
    ASSERT_EQ(director().getRunningScene()->getChildByTag(kpx_Reborn::kGoldDialogTag), nullptr);
    EXPECT_EQ(textOf(offer, "AtlasLabel_coins"), "40");
    press(offer, "reborn_btn_buy");
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(coins(), 30);
}

class RebornLimit : public RebornTest, public ::testing::WithParamInterface<ScreenTest::Limit> {};

// Each picture is checked in both runs, so showing both at once or neither would fail.
TEST_P(RebornLimit, ShowsWhatTheContinueGivesForTheLevelKind) {
    kpx_Reborn* offer = openOffer(0, GetParam());
    EXPECT_EQ(widgetOf(offer, "reborn_moves")->isVisible(), GetParam() == MOVES);
    EXPECT_EQ(widgetOf(offer, "reborn_time")->isVisible(), GetParam() == TIME);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RebornLimit, ::testing::Values(ScreenTest::MOVES, ScreenTest::TIME),
                         [](const auto& param) { return param.param == ScreenTest::MOVES ? "moves" : "time"; });

}  // namespace
