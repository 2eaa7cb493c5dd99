// The booster purchase dialog over the paused game: opened by a tap on a booster button with
// none left, its price and balance, buying, too few coins, the coins button and the close.
// No Java side runs here: no reward video is ready and there is no offer wall.

#include "ScreenFixture.h"
#include "engine/ui/ImageView.h"
#include "kpx_Item.h"
#include "kpx_Skill.h"
#include "kpx_MoveMode.h"

namespace {

using kpxtest::ScreenTest;

// Every test starts with all prices at 0 and sets the one it needs. The prices are static and
// outlive a test, so TearDown clears them again.
class ItemTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::vector<std::string> paths = engine::FileUtils::instance().searchPaths();
        paths.push_back(KPX_GENERATED_RESOURCES);
        engine::FileUtils::instance().setSearchPaths(paths);
        // Called before the loop, so that anything its first creation writes to the prices is
        // overwritten by the zeros.
        kpx_ConfigData::SharedConfigData();
        for (int& price : kpx_ConfigData::gold) price = 0;
    }
    void TearDown() override {
        for (int& price : kpx_ConfigData::gold) price = 0;
        ScreenTest::TearDown();
    }
    // The default of -1 tells a key that was never stored from a count of 0.
    static int owned(int kind) { return store().getIntegerForKey(kpx_keys::ProCont(kind).c_str(), -1); }
    static int coins() { return store().getIntegerForKey(kpx_keys::USER_GOLD, -1); }

    // Booster kinds count from 1 and the buttons from 0, as do the prices: kind 1 is entry 0 in
    // both.
    kpx_Skill* button(int kind) const { return game->getBoard()->getSkills()[kind - 1]; }
    // The button's position is relative to its parent, so the parent does the conversion to the
    // point a finger touches.
    engine::Vec2 buttonAt(int kind) const { return button(kind)->getParent()->convertToWorldSpace(button(kind)->getPosition()); }
    kpx_Item* dialog() const { return dynamic_cast<kpx_Item*>(game->getChildByTag(kpx_Scene::kItemDialogTag)); }
    bool paused() const {
        return engine::Director::instance().getScheduler().isTargetPaused(game->getBoard()->getLogic());
    }

    // Runs until the board takes touches (the fixture's board may be reshuffled first).
    bool takesTouches() {
        const auto* mode = static_cast<const kpx_MoveMode*>(game->getBoard()->getLogic());
        return host->runUntil([mode] { return mode->getCanTouch(); }, 600);
    }

    // The game under way with `hammers` hammers and `balance` coins; a tap on the hammer button.
    kpx_Item* openWith(int hammers, int balance) {
        // Both amounts are stored before startGame, so the scene is built with them. The result is
        // null when the tap opens no dialog, which is what happens while a hammer is left.
        store().setIntegerForKey(kpx_keys::ProCont(PROP_CHUIZI).c_str(), hammers);
        store().setIntegerForKey(kpx_keys::USER_GOLD, balance);
        startGame(MOVES, true);
        frames(30);
        host->tap(buttonAt(PROP_CHUIZI));
        frames(2);
        return dialog();
    }
};

TEST_F(ItemTest, TheLastHammerShowsThePlusAndTheNextTapOpensTheDialog) {
    kpx_Item* none = openWith(1, 0);
    ASSERT_EQ(none, nullptr);  // one left: the tap starts a drag that lifts at once over the bar
    EXPECT_EQ(owned(PROP_CHUIZI), 1);
    ASSERT_TRUE(takesTouches());
    // Done in steps instead of with tap(), as the hammer is used by dragging it: the press makes
    // the drag sprite and lifting it over a cell spends it.
    host->touchDown(buttonAt(PROP_CHUIZI));
    frames(1);
    ASSERT_NE(game->getBoard()->getDragSprite(), nullptr);
    // Cell (2, 2) is the middle of the 5 x 5 board.
    host->touchMove(game->getBoard()->positionOfItem(2, 2));
    frames(1);
    host->touchUp(game->getBoard()->positionOfItem(2, 2));
    frames(1);
    EXPECT_EQ(owned(PROP_CHUIZI), 0);
    EXPECT_FALSE(button(PROP_CHUIZI)->getBadge()->isVisible());
    EXPECT_TRUE(button(PROP_CHUIZI)->getAddSprite()->isVisible());
    ASSERT_TRUE(takesTouches());
    host->tap(buttonAt(PROP_CHUIZI));
    frames(2);
    kpx_Item* item = dialog();
    ASSERT_NE(item, nullptr);
    // With none left the same touch must not start a drag as well as open the dialog.
    EXPECT_EQ(game->getBoard()->getDragSprite(), nullptr);
    EXPECT_TRUE(paused());
    EXPECT_EQ(item->getPropType(), PROP_CHUIZI);
    auto* picture = dynamic_cast<engine::ui::ImageView*>(widgetOf(item, "item_a"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getTexture(), "UI/kpxitem/item_a.png");

    press(item, "item_btn_close");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(paused());
    EXPECT_EQ(owned(PROP_CHUIZI), 0);
}

// One purchase: what the player has, the price in the table, and what is stored afterwards.
// ownedAfter is 1 only where the purchase goes through, and the test takes its other expectations
// from that.
struct Purchase {
    int balance;
    int price;  // 0: the table gives none, 10 is charged
    int coinsAfter;
    int ownedAfter;
};
void PrintTo(const Purchase& c, std::ostream* os) { *os << c.balance << " coins, price " << c.price; }

class Buying : public ItemTest, public ::testing::WithParamInterface<Purchase> {};

TEST_P(Buying, SpendsThePriceForOneBoosterOrWithTooFewCoinsNothing) {
    // Must be set before openWith, which already opens the dialog.
    kpx_ConfigData::gold[PROP_CHUIZI - 1] = GetParam().price;
    kpx_Item* item = openWith(0, GetParam().balance);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(textOf(item, "AtlasLabel_321"), std::to_string(GetParam().price));
    EXPECT_EQ(textOf(item, "AtlasLabel_coins"), std::to_string(GetParam().balance));
    const bool bought = GetParam().ownedAfter == 1;
    // With too few coins the button takes no touches, so the press below changes nothing and the
    // dialog stays open over the paused game.
    EXPECT_EQ(widgetOf(item, "reborn_btn_buy")->acceptsTouches(), bought);

    press(item, "reborn_btn_buy");
    EXPECT_EQ(coins(), GetParam().coinsAfter);
    EXPECT_EQ(owned(PROP_CHUIZI), GetParam().ownedAfter);
    EXPECT_EQ(dialog() == nullptr, bought);
    EXPECT_EQ(paused(), !bought);
    EXPECT_EQ(director().getRunningScene()->getChildByTag(kpx_Item::kGoldDialogTag), nullptr);  // no way to earn coins here
    if (bought) {
        EXPECT_EQ(button(PROP_CHUIZI)->getCountLabel()->getString(), "1");
        EXPECT_TRUE(button(PROP_CHUIZI)->getBadge()->isVisible());
        EXPECT_EQ(effectsPlayed("goldDeduction"), 1);
    }
}

// Each price is tried with exactly enough coins and with one too few: 30 and 29 for a price of 30,
// then 10 and 9 where the table has 0 and 10 is charged.
INSTANTIATE_TEST_SUITE_P(Prices, Buying,
                         ::testing::Values(Purchase{30, 30, 0, 1}, Purchase{29, 30, 29, 0}, Purchase{10, 0, 0, 1},
                                           Purchase{9, 0, 9, 0}));

TEST_F(ItemTest, TheCoinsButtonShowsItsPressOnThePlusBadgeAndWithoutVideoOpensNothing) {
    kpx_Item* item = openWith(0, 5);
    ASSERT_NE(item, nullptr);
    engine::ui::Widget* coinsButton = widgetOf(item, "btn_coins");
    engine::ui::Widget* plus = widgetOf(item, "btn_add");
    // The finger stays down for a few frames, since the shrunken badge can be seen only during the
    // press. The button itself must keep its scale of 1.
    host->touchDown(coinsButton->getWorldPosition());
    frames(8);
    EXPECT_FLOAT_EQ(plus->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(coinsButton->getScale(), 1.0f);
    host->touchUp(coinsButton->getWorldPosition());
    frames(40);
    EXPECT_FLOAT_EQ(plus->getScale(), 1.0f);
    EXPECT_EQ(director().getRunningScene()->getChildByTag(kpx_Item::kGoldDialogTag), nullptr);
    EXPECT_NE(dialog(), nullptr);
}

}  // namespace
