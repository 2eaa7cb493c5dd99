// The economy's screens over the level map: the free-coins dialog, the coin reward notice, the
// coin shop and the gift box. The Java side is absent here (no video, no offer wall, no store
// answer), so the bridge's callbacks are made by hand, as the tests of the bridge itself show the
// Java side makes them (tests/bridge).
#include "MenuFixture.h"

#include <set>

#include "AppDelegate.h"
#include "OpJni.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/ui/LabelAtlas.h"
#include "kpx_LevelData.h"
#include "kpx_Obj.h"
#include "kpx_ObjData.h"
#include "kpx_RewardLayer.h"

namespace kpxtest {
namespace {

// Runs the coin and gift dialogs on the real level map and checks them against the stored balance,
// the map's coin label and the banner text. Rewards and purchases enter through the static
// callbacks of OpJni, which pass them on to the connected screens or to the shop layer it was
// given. The stored balance changes first and the map's label catches up later, so the tests read
// them at different frames. OpJni and the kpx_ConfigData flags outlive a test, so the former is
// reset in TearDown and the latter are set where a test depends on them.
class EconomyTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Without this connection a reward callback would have no screen to open its notice on.
        AppDelegate::connectScreensToBridge();
        kpx_ObjData::SharedGameObjData()->initData();
        setCoins(100);
    }
    void TearDown() override {
        // The bridge's statics would otherwise still refer to a shop and screens of this test when
        // the next one runs, so they are cleared before the base class tears down.
        OpJni::setBuyGoldLayer(nullptr);
        OpJni::setScreens({});
        MenuTest::TearDown();
    }

    static engine::SettingsStore& store() { return engine::SettingsStore::instance(); }
    static int coins() { return store().getIntegerForKey(kpx_keys::USER_GOLD, 0); }
    static void setCoins(int value) { store().setIntegerForKey(kpx_keys::USER_GOLD, value); }
    std::string mapCoinLabel(kpx_LevelScene* map) {
        return dynamic_cast<engine::ui::LabelAtlas*>(map->getUILayer()->getWidgetByName("AtlasLabel_coins"))->getText();
    }
    // The text of the reward banner under `parent` (the banner is the only sprite holding a label).
    static std::string bannerText(const engine::Node* parent) {
        // Looks exactly two levels down, at the children of the parent's children, and returns the
        // first label found there. The text includes the leading colon, as in ":30" for thirty
        // coins.
        for (const engine::Node* child : parent->getChildren())
            for (const engine::Node* inner : child->getChildren())
                if (auto* label = dynamic_cast<const engine::LabelAtlas*>(inner)) return label->getString();
        return "<no banner>";
    }
    void rewardDue(int amount) {
        // The flag is raised before the callback, so the reward arrives with a video marked as
        // pending; the notice is expected to lower it again.
        store().setBoolForKey(kpx_keys::VIDEO_GET_COINS, true);
        OpJni::onCoinsReward(amount);
    }
    // Null when no child of the running scene has the tag, or when the one that has it is of
    // another type, so callers check the result before using it.
    template <class T>
    T* dialog(int tag) { return dynamic_cast<T*>(running()->getChildByTag(tag)); }
    // Taps the widget's place on the screen instead of calling its handler, so a button that is
    // switched off gets its chance to ignore the tap. The default 30 frames, half a second, leave
    // a dialog time to close.
    void press(const kpx_ModalLayer* screen, const char* name, int framesAfter = 30) {
        engine::ui::Widget* widget = engine::ui::findWidgetByName(screen->getLayout(), name);
        ASSERT_NE(widget, nullptr) << name;
        host->tap(widget->getWorldPosition());
        frames(framesAfter);
    }
};

// ---- free coins and the reward notice ----

TEST_F(EconomyTest, WithoutVideoOrOfferWallBothOfferButtonsAreOffAndCloseStillCloses) {
    kpx_LevelScene* map = showMap();
    map->menuToVideo(nullptr);
    frames(30);
    auto* freeCoins = dialog<kpx_FreeCoins>(kpx_LevelScene::kFreeCoinsDialogTag);
    ASSERT_NE(freeCoins, nullptr);
    ASSERT_NE(freeCoins->getLayout(), nullptr);
    EXPECT_FALSE(freeCoins->getFreeButton()->acceptsTouches());
    EXPECT_FALSE(freeCoins->getOfferButton()->acceptsTouches());
    press(freeCoins, "btn_free");
    // A tap on the switched-off button must not mark a video as pending.
    EXPECT_FALSE(store().getBoolForKey(kpx_keys::VIDEO_GET_COINS, false));
    press(freeCoins, "btn_close");
    EXPECT_EQ(running()->getChildByTag(kpx_LevelScene::kFreeCoinsDialogTag), nullptr);
}

TEST_F(EconomyTest, ARewardIsCreditedOneSecondAfterTheNoticeShowsAndTheNoticeGoesAfterFour) {
    kpx_LevelScene* map = showMap();
    rewardDue(30);
    auto* notice = runningChild<kpx_RewardLayer>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getZOrder(), 10000);
    // At 60 frames a second this is just short of the one-second mark. The next 10 frames pass it,
    // and the 185 after those bring the total to 250, past the four seconds (240 frames) at which
    // the notice goes.
    frames(55);
    EXPECT_EQ(coins(), 100);
    frames(10);
    EXPECT_EQ(coins(), 130);
    EXPECT_EQ(mapCoinLabel(map), "130");
    EXPECT_EQ(bannerText(notice), ":30");
    frames(185);
    EXPECT_EQ(runningChild<kpx_RewardLayer>(), nullptr);
    // The default here is true, so the check passes only if false was really stored, not if the
    // key is missing.
    EXPECT_FALSE(store().getBoolForKey(kpx_keys::VIDEO_GET_COINS, true));
}

TEST_F(EconomyTest, EachNoticeCreditsTheAmountItWasOpenedFor) {
    showMap();
    rewardDue(30);
    frames(30);
    // The second notice opens half a second before the first one pays. If both read one shared
    // amount, the result would be 100 + 50 + 50 = 200 instead of 180.
    rewardDue(50);
    frames(120);
    EXPECT_EQ(coins(), 180);
}

// ---- the coin shop ----

struct PurchaseCase {
    const char* productId;
    int coins;  // from 50
};

class ShopPurchase : public EconomyTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchase, CreditsThePackOfTheIdAndNothingForAnyOther) {
    setCoins(50);
    kpx_LevelScene* map = showMap();
    map->ToBuyGold(nullptr);
    frames(30);
    auto* shop = dialog<kpx_BuyGold>(kpx_LevelScene::kShopDialogTag);
    ASSERT_NE(shop, nullptr);
    // The purchase callback names only a product, so the bridge has to know the shop beforehand.
    OpJni::setBuyGoldLayer(shop);
    OpJni::onPaySucc(GetParam().productId);
    // The balance is right as soon as the callback returns, whereas the map's label is read only
    // after the coins have had time to land.
    EXPECT_EQ(coins(), GetParam().coins);
    const bool credited = GetParam().coins != 50;
    // The banner shows the size of the pack and not the new balance: from 50 to 112 it reads
    // ":62".
    EXPECT_EQ(bannerText(shop), credited ? ":" + std::to_string(GetParam().coins - 50) : "<no banner>");
    frames(200);  // the coins land on the map's label; the shop closes itself 2.5 s after a purchase
    EXPECT_EQ(mapCoinLabel(map), std::to_string(GetParam().coins));
    // Closing has to go with crediting: after an unknown id the shop must still be open.
    EXPECT_EQ(running()->getChildByTag(kpx_LevelScene::kShopDialogTag) == nullptr, credited);
}

// The last two ids show that the match is exact: a trailing space after a valid id, or no id at
// all, credits nothing.
INSTANTIATE_TEST_SUITE_P(Ids, ShopPurchase,
                         ::testing::Values(PurchaseCase{"com.brelt.plumtide.coin10", 60},
                                           PurchaseCase{"com.brelt.plumtide.coin62", 112},
                                           PurchaseCase{"com.brelt.plumtide.coin125", 175},
                                           PurchaseCase{"com.brelt.plumtide.coin258", 308},
                                           PurchaseCase{"com.brelt.plumtide.coin660", 710},
                                           PurchaseCase{"com.brelt.plumtide.coin62 ", 50},
                                           PurchaseCase{"", 50}));

TEST_F(EconomyTest, TheCloseButtonDuringTheBannerClosesTheShopAtOnce) {
    kpx_LevelScene* map = showMap();
    map->ToBuyGold(nullptr);
    frames(30);
    auto* shop = dialog<kpx_BuyGold>(kpx_LevelScene::kShopDialogTag);
    ASSERT_NE(shop, nullptr);
    shop->buySucc("com.brelt.plumtide.coin10");
    // Pressed right after the purchase, long before the shop's own delayed close. The map's label
    // must show 110 even though the banner was cut short.
    press(shop, "buy_btn_close");
    EXPECT_EQ(running()->getChildByTag(kpx_LevelScene::kShopDialogTag), nullptr);
    EXPECT_EQ(mapCoinLabel(map), "110");
    engine::Audio::instance().clearRequests();
    // Three seconds, enough for the 2.5 s close to come due after the shop has gone; the balance
    // must not change a second time.
    frames(180);  // the pending close finds nothing to do
    EXPECT_EQ(coins(), 110);
}

TEST_F(EconomyTest, APackPressHandsTheShopToTheBridgeOnce) {
    showMap();
    runningChild<kpx_LevelScene>()->ToBuyGold(nullptr);
    frames(30);
    auto* shop = dialog<kpx_BuyGold>(kpx_LevelScene::kShopDialogTag);
    ASSERT_NE(shop, nullptr);
    engine::ui::Widget* pack = engine::ui::findWidgetByName(shop->getLayout(), "btn_buy_4.99");
    // The handler is called directly so that the lock can be read before a frame runs. It refuses
    // further purchases at first and is open again within five frames.
    shop->onBuy(pack);
    EXPECT_FALSE(shop->getCanPurchase());
    frames(5);
    EXPECT_TRUE(shop->getCanPurchase());
    EXPECT_EQ(OpJni::_buyGoldLayer, shop);
}

// ---- the gift box ----

TEST(GiftRoll, EveryRollGivesTheKindAndCountOfItsRow) {
    const struct {
        // Both ends are inclusive, and the rows join without a gap from 0 to 98. Testing the two
        // ends of each row pins every border: roll 14 gives one of kind 1, roll 15 gives two.
        int firstRoll, lastRoll, kind, count;
    } rows[] = {{0, 14, 1, 1},  {15, 26, 1, 2}, {27, 34, 1, 3}, {35, 49, 2, 1}, {50, 61, 2, 2}, {62, 69, 2, 3},
                {70, 81, 3, 1}, {82, 89, 3, 2}, {90, 94, 3, 3}, {95, 97, 4, 1}, {98, 98, 4, 2}};
    for (const auto& row : rows) {
        for (int roll : {row.firstRoll, row.lastRoll}) {
            const kpx_Gift::Gift gift = kpx_Gift::giftFor(roll);
            EXPECT_EQ(gift.kind, row.kind) << roll;
            EXPECT_EQ(gift.count, row.count) << roll;
        }
    }
}

class GiftBoxTest : public EconomyTest {
protected:
    // The level is set before the box opens because the box shows its number. The result is null
    // if no gift dialog came up.
    kpx_Gift* openBox(int level) {
        showMap();
        user()->CurrentLevel = level;
        kpx_LevelScene::openGiftBox();
        frames(2);
        return dialog<kpx_Gift>(kpx_LevelScene::kGiftTag);
    }
    // Works once per dialog, since the box is removed when it is opened.
    void tapBox(kpx_Gift* gift) { host->tap(onScreen(gift->getGiftBox())); }
};

TEST_F(GiftBoxTest, TappingTheBoxRollsAGiftOfTheLevelsColoursAndShowsIt) {
    kpx_Gift* gift = openBox(6);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::LabelAtlas*>(engine::ui::findWidgetByName(gift->getLayout(), "AtlasLabel_23"))
                  ->getText(),
              "6");
    // Replaced before the tap so that the roll draws from these three keys.
    kpx_LevelData::getInstance()->m_spawnChances = {{"B", 10}, {"E", 10}, {"Z", 5}};
    tapBox(gift);
    frames(1);
    EXPECT_EQ(gift->getGiftBox(), nullptr);
    ASSERT_NE(gift->getShownGift(), nullptr);
    ASSERT_TRUE(kpx_ConfigData::GameCanGift);
    std::set<int> colours;
    // One roll shows one colour, so 60 are collected to make it practically certain that both turn
    // up. B and E appear as 1 and 4; Z has a chance in the table but must add no colour.
    for (int roll = 0; roll < 60; ++roll) {
        gift->CreateGift();
        colours.insert(kpx_ConfigData::GameGiftCondType);
    }
    EXPECT_EQ(colours, (std::set<int>{1, 4}));
}

// "Level 12" reads as one caption: the number right after the word, the pair centred on the box.
TEST_F(GiftBoxTest, TheLevelCaptionAndItsNumberReadAsOneCentredLine) {
    kpx_Gift* gift = openBox(12);
    ASSERT_NE(gift, nullptr);
    // Turns a widget's local corners into a rectangle in world space, so that widgets with
    // different parents can be compared.
    auto box = [&](const char* name) {
        const engine::Node* node = engine::ui::findWidgetByName(gift->getLayout(), name);
        const engine::Vec2 a = node->convertToWorldSpace({0, 0});
        const engine::Vec2 b = node->convertToWorldSpace({node->getContentSize().width, node->getContentSize().height});
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    frames(60);
    const engine::Rect caption = box("play_level"), number = box("AtlasLabel_23"), panel = box("play_panel");
    EXPECT_LE(number.minX() - caption.maxX(), 10);
    EXPECT_GE(number.minX(), caption.midX() + 50);  // clear of the word itself
    // The pair's centre is halfway between the caption's left edge and the number's right edge, so
    // a number with more digits shifts it.
    EXPECT_NEAR((caption.minX() + number.maxX()) / 2, panel.midX(), 12);
    EXPECT_NEAR(caption.midY(), number.midY(), 0.5);
}

TEST_F(GiftBoxTest, TwoTapsOnTheGiftWithinHalfASecondReRollItOnce) {
    kpx_Gift* gift = openBox(6);
    ASSERT_NE(gift, nullptr);
    tapBox(gift);
    // Just over half a second, so that the tap that opened the box does not count against the
    // first tap on the gift.
    frames(35);
    const kpx_Obj* first = gift->getShownGift();
    ASSERT_NE(first, nullptr);
    // Keeps the first piece alive after it is replaced. Otherwise the new piece could be created
    // at the same address and the comparison would take them for one.
    engine::RefPtr<kpx_Obj> keep(gift->getShownGift());
    host->tap(onScreen(first));
    frames(1);
    const kpx_Obj* second = gift->getShownGift();
    EXPECT_NE(second, first);
    // Only one frame after the re-roll, well inside the half second, so the shown gift must stay
    // the same object.
    host->tap(onScreen(second));
    frames(1);
    EXPECT_EQ(gift->getShownGift(), second);
}

TEST_F(GiftBoxTest, PlayWithoutOpeningStartsTheLevelWithNoGift) {
    // The flag is static and an earlier test may have left it true by opening a box, so it is
    // cleared first to give the last check a meaning.
    kpx_ConfigData::GameCanGift = false;
    kpx_Gift* gift = openBox(7);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(kpx_ConfigData::isShowGameOrLevel);
    EXPECT_FALSE(kpx_ConfigData::isShowGiftLayer);
    frames(30);
    press(gift, "btn_ADplay", 10);
    EXPECT_NE(runningChild<kpx_loadingLayer>(), nullptr);
    // The box was never tapped, so starting the level must not grant a gift by itself.
    EXPECT_FALSE(kpx_ConfigData::GameCanGift);
}

}  // namespace
}  // namespace kpxtest
