/*
 * Checks the level map on a headless engine: where its buttons lie, which of them are open, where
 * the list first rests, and what taps, drags, dialogs and the back key do. Values that shape the
 * map, such as the level count and the unlock level, are stored before it is built; gestures
 * follow on the running scene, and results are read from the user data, the config flags and the
 * scene's children. Waits are counted in frames, sixty to the second, so the timing checks depend
 * on exact frame counts. A last small test drives kpx_MenuEx without a map.
 */
#include "MenuFixture.h"

#include <algorithm>

#include "kpx_MenuEx.h"

#include "engine/core/Log.h"
#include "engine/core/Transition.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/ui/LabelAtlas.h"
#include "support/ScreenShapes.h"

namespace kpxtest {
namespace {

using engine::Vec2;

class LevelMapTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Has to follow the base set-up, which deletes the user data singleton. Tests that need
        // another current level set it afterwards, before they build the map.
        user()->CurrentLevel = 0;  // as the welcome screen leaves it
    }
    // Builds the map last, because the level count and the unlock level have to be in place by
    // then. A negative `levels` leaves the count out of the config table, which gives 99 levels;
    // an `unlocked` of 0 leaves the fresh store as it is.
    kpx_LevelScene* showMapOf(int levels, int unlocked = 0) {
        useLevelCount(levels);
        if (unlocked > 0) user()->SetUnlockLevel(unlocked);
        return showMap();
    }
    static float offsetOf(kpx_LevelScene* map) { return map->getScrollView()->getContentOffset().y; }
    // Puts the centre of `level`'s button `y` points above the bottom of the visible band.
    static void scrollButtonTo(kpx_LevelScene* map, int level, float y) {
        // A button shows at its own y plus the list's offset, so the offset is the wanted height
        // less the button's y. Level 97 lies at y 110: to put its centre at -61, the offset
        // becomes -61 - 110 = -171.
        map->getScrollView()->setContentOffset({0, y - map->getLevelButton(level)->getPositionY()});
    }
    // A tap that opens a level leaves its number in CurrentLevel, which set-up put at 0, so this
    // tells whether the tap was taken without waiting for the next screen.
    bool started(int level) { return user()->CurrentLevel == level; }
};

TEST_F(LevelMapTest, AFreshInstallShowsNinetyNineLevelsFromTheTopWithOnlyLevelOneOpen) {
    kpx_LevelScene* map = showMapOf(-1);
    EXPECT_EQ(user()->getMaxLevel(), 99);
    // 99 levels in rows of three make 33 rows of 220 points, 7260 in all. The band shows 880 of
    // them, so resting at the top means an offset of 880 - 7260 = -6380.
    EXPECT_FLOAT_EQ(map->getLevelNode()->getContentSize().height, 7260);
    EXPECT_FLOAT_EQ(offsetOf(map), -6380);
    const float xs[3] = {140, 360, 580};
    for (int level = 1; level <= 3; ++level) {
        kpx_Menu* button = map->getLevelButton(level);
        // Rows are counted from the top while y grows upwards: the first row's centre is half a
        // row under the content's top, 7260 - 110 = 7150.
        EXPECT_EQ(button->getPosition(), Vec2(xs[level - 1], 7150)) << level;
        // getMenu() is null for a locked button, and the tests use that to tell locked from open.
        EXPECT_EQ(button->getMenu() != nullptr, level == 1) << level;
    }
    EXPECT_FLOAT_EQ(map->getLevelButton(99)->getPositionY(), 110);
    EXPECT_FLOAT_EQ(map->getScrollView()->getViewSize().height, 880);
}

TEST_F(LevelMapTest, LevelsUpToOnePastTheUnlockLevelAreOpen) {
    kpx_LevelScene* map = showMapOf(-1, 4);
    // With 4 unlocked, levels 1 to 5 take a tap: the one after the unlock level is the next to
    // play.
    for (int level = 1; level <= 5; ++level) EXPECT_NE(map->getLevelButton(level)->getMenu(), nullptr) << level;
    EXPECT_EQ(map->getLevelButton(6)->getMenu(), nullptr);
    EXPECT_FLOAT_EQ(map->getLevelButton(6)->getContentSize().width, 160);
    // A locked button is its picture alone, carrying the level's number.
    const kpx_Menu* locked = map->getLevelButton(12);
    ASSERT_EQ(locked->getChildren().size(), 1u);
    const engine::Node* picture = locked->getChildren().front();
    ASSERT_EQ(picture->getChildren().size(), 1u);
    const auto* number = dynamic_cast<const engine::LabelAtlas*>(picture->getChildren().front());
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "12");
}

// An `unlock` of 0 keeps the fresh store's value. A `current` other than 0 decides where the list
// opens, ahead of the unlock level.
struct OffsetCase {
    int unlock, current;
    float offset;
};

class InitialOffset : public LevelMapTest, public ::testing::WithParamInterface<OffsetCase> {};

// Levels 91 and 92 share a row, yet give -220 and 0, so the level's own row doesn't settle the
// offset. The figures fit a focus two levels on, shown 330 points above the band's bottom: 93 lies
// at y 550 and 330 - 550 = -220, while 94 lies at 330 and gives 0. The result stays between -6380
// and 0, the two ends of the list, which is where unlock levels 0 and 99 come to rest.
TEST_P(InitialOffset, OpensTheListNearTheLevelToPlayNext) {
    user()->CurrentLevel = GetParam().current;
    EXPECT_FLOAT_EQ(offsetOf(showMapOf(-1, GetParam().unlock)), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(NinetyNineLevels, InitialOffset,
                         ::testing::Values(OffsetCase{0, 0, -6380}, OffsetCase{10, 0, -6160},
                                           OffsetCase{30, 12, -5940},  // the focus is 14, not 30
                                           OffsetCase{91, 0, -220}, OffsetCase{92, 0, 0}, OffsetCase{99, 0, 0}));

class MapOnScreens : public LevelMapTest, public ::testing::WithParamInterface<ScreenShape> {};

// The header touches the top and is centred across; the list fills the height up to just under
// it and opens with its first row uppermost.
TEST_P(MapOnScreens, TheHeaderSitsAtTheTopAndTheListFillsTheHeightUnderIt) {
    // The shape has to be set before the visible size is read and before the map lays itself out
    // by it.
    GetParam().use();
    const engine::Size visible = director().getVisibleSize();
    kpx_LevelScene* map = showMapOf(-1);
    const engine::ui::Widget* header = map->getUILayer()->getWidgetByName("level_top");
    ASSERT_NE(header, nullptr);
    const Vec2 headerTop = header->convertToWorldSpace({0, header->getContentSize().height});
    const Vec2 headerBottom = header->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(headerTop.y, visible.height);
    EXPECT_FLOAT_EQ(onScreen(map->getUILayer()->getWidgetByName("img_levels")).x, visible.width / 2);
    // The list's view starts kViewBottom above the screen's bottom, so its top edge on the screen
    // is that plus the view's height.
    const float viewTop = kpx_LevelScene::kViewBottom + map->getScrollView()->getViewSize().height;
    EXPECT_FLOAT_EQ(headerBottom.y - viewTop, 10);
    // Half a row above the first button's centre is the top of the content, which has to meet the
    // top of the view when the list opens.
    EXPECT_FLOAT_EQ(onScreen(map->getLevelButton(1)).y + kpx_LevelScene::kRowHeight / 2, viewTop);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapOnScreens, ::testing::ValuesIn(kScreenShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST_F(LevelMapTest, TheRowOfTheTenthLevelShows330AboveTheViewsBottom) {
    kpx_LevelScene* map = showMapOf(-1, 10);
    EXPECT_FLOAT_EQ(map->getLevelButton(10)->getPositionY(), 6490);
    // The tenth level is in the fourth row, at y 7260 - 3 * 220 - 110 = 6490. With an offset of
    // -6160 it shows at 330, the second of the band's four rows from the bottom.
    EXPECT_FLOAT_EQ(offsetOf(map) + 6490, 330);
}

// Seven levels take three rows, 660 points, which is less than the band's 880. The list then rests
// at 880 - 660 = 220, a positive offset that keeps the first row at the top and leaves the gap
// below.
TEST_F(LevelMapTest, ALevelCountNoMultipleOfThreeKeepsReadingOrderAndRestsAtTheTop) {
    kpx_LevelScene* map = showMapOf(7, 3);
    EXPECT_FLOAT_EQ(map->getLevelNode()->getContentSize().height, 660);
    const Vec2 expected[7] = {{140, 550}, {360, 550}, {580, 550}, {140, 330}, {360, 330}, {580, 330}, {140, 110}};
    for (int level = 1; level <= 7; ++level) EXPECT_EQ(map->getLevelButton(level)->getPosition(), expected[level - 1]) << level;
    EXPECT_FLOAT_EQ(offsetOf(map), 220);
    host->tap({700, 300});  // a tap beside the buttons leaves the list where it is
    frames(20);
    EXPECT_FLOAT_EQ(offsetOf(map), 220);
}

TEST_F(LevelMapTest, TappingAnOpenLevelGoesThroughTheLoadingLayer) {
    kpx_LevelScene* map = showMapOf(-1);
    // Set to the opposite of what the tap should leave, so that the check below can't pass on the
    // launch value.
    kpx_ConfigData::isShowGameOrLevel = false;
    tap(map->getLevelButton(1));
    frames(1);
    EXPECT_TRUE(started(1));
    EXPECT_TRUE(kpx_ConfigData::isShowGameOrLevel);
    EXPECT_NE(runningChild<kpx_loadingLayer>(), nullptr);
    // Set-up clears the audio requests after loading the sound table, so the one click counted
    // here comes from the tap.
    EXPECT_EQ(engine::Audio::instance().countEffect("music/btnClick.wav"), 1);
}

TEST_F(LevelMapTest, ALockedLevelTakesNoTap) {
    kpx_LevelScene* map = showMapOf(-1);
    tap(map->getLevelButton(2));
    frames(1);
    EXPECT_FALSE(started(2));
    EXPECT_EQ(runningChild<kpx_LevelScene>(), map);
}

struct DragCase {
    Vec2 by;
    bool starts;
};

class TapOrDrag : public LevelMapTest, public ::testing::WithParamInterface<DragCase> {};

// The limit holds for each axis by itself and leaves out 20: a drag of (-19, 19) covers almost 27
// points in a straight line and still starts the level, while 20 along one axis doesn't.
TEST_P(TapOrDrag, ALevelStartsOnlyWhenTheFingerEndsWithinTwentyPoints) {
    kpx_LevelScene* map = showMapOf(-1);
    const Vec2 from = onScreen(map->getLevelButton(1));
    host->drag(from, from + GetParam().by, 4);
    EXPECT_EQ(started(1), GetParam().starts);
}

INSTANTIATE_TEST_SUITE_P(Drags, TapOrDrag,
                         ::testing::Values(DragCase{{0, 0}, true}, DragCase{{0, -19}, true}, DragCase{{19, 0}, true},
                                           DragCase{{-19, 19}, true}, DragCase{{0, -20}, false},
                                           DragCase{{20, 0}, false}, DragCase{{0, 20}, false}));

struct HiddenCase {
    int level;
    float centre;  // the button's centre in the visible band (0 at its bottom, 880 at its top)
    float tapAt;   // where the finger touches, in the band
    bool starts;
};

class PartlyHidden : public LevelMapTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(PartlyHidden, AButtonWithLessThanTwentyPointsInSightDoesNothing) {
    // Unlocking 98 opens levels up to 99, so 1 and 97 are both open and only their place in the
    // band can stop the tap.
    kpx_LevelScene* map = showMapOf(-1, 98);
    scrollButtonTo(map, GetParam().level, GetParam().centre);
    host->tap({onScreen(map->getLevelButton(GetParam().level)).x, kpx_LevelScene::kViewBottom + GetParam().tapAt});
    EXPECT_EQ(started(GetParam().level), GetParam().starts);
}

// A button reaches 80 points either side of its centre. At 941 its lower edge is at 861, leaving
// 19 of the band's 880 in sight; at 939 it is 21. At the bottom, centres of -61 and -59 leave 19
// and 21. The finger lands on the visible strip each time, so only the strip's size decides.
INSTANTIATE_TEST_SUITE_P(Edges, PartlyHidden,
                         ::testing::Values(HiddenCase{1, 941, 870, false}, HiddenCase{1, 939, 870, true},
                                           HiddenCase{97, -61, 10, false}, HiddenCase{97, -59, 10, true}));

TEST_F(LevelMapTest, TappingLevelSixOpensTheGiftBoxOverTheMap) {
    kpx_LevelScene* map = showMapOf(-1, 5);
    scrollButtonTo(map, 6, 400);
    kpx_ConfigData::isShowGameOrLevel = false;
    // Raised only once the map stands, because a map built with this flag up opens the gift box by
    // itself. The tap has to lower it again.
    kpx_ConfigData::isShowGiftLayer = true;
    tap(map->getLevelButton(6));
    frames(1);
    EXPECT_TRUE(started(6));
    auto* gift = dynamic_cast<kpx_Gift*>(running()->getChildByTag(kpx_LevelScene::kGiftTag));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->getZOrder(), kpx_LevelScene::kGiftZOrder);
    EXPECT_EQ(runningChild<kpx_LevelScene>(), map);
    EXPECT_TRUE(kpx_ConfigData::isShowGameOrLevel);
    EXPECT_FALSE(kpx_ConfigData::isShowGiftLayer);

    tap(map->getLevelButton(6));  // the box lies over the map and takes the touch
    frames(1);
    EXPECT_EQ(runningChild<kpx_loadingLayer>(), nullptr);
    tap(gift->getLayout()->getChildByName("btn_ADplay"));
    // Ten frames leave time for the button's release animation, whose action leads on to the
    // loading layer.
    frames(10);
    EXPECT_NE(runningChild<kpx_loadingLayer>(), nullptr);
}

TEST_F(LevelMapTest, TheGiftLayerFlagOpensTheGiftBoxAFifthOfASecondAfterTheMapIsBuilt) {
    kpx_ConfigData::isShowGiftLayer = true;
    useLevelCount(-1);
    // Calls replaceScene directly, because show() would run 60 frames and step past the moment
    // that is measured.
    director().replaceScene(kpx_LevelScene::scene());
    // Twelve frames are 0.2 s, at which the box must not be up yet; two more have to bring it.
    frames(12);
    EXPECT_EQ(running()->getChildByTag(kpx_LevelScene::kGiftTag), nullptr);
    frames(2);
    EXPECT_NE(running()->getChildByTag(kpx_LevelScene::kGiftTag), nullptr);
}

TEST_F(LevelMapTest, WithoutVideoOrOfferTheFreeCoinsButtonsAreOff) {
    engine::ui::TouchGroup* layout = showMapOf(-1)->getUILayer();
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->getWidgetByName("btn_FreeCoins")->isVisible());
    EXPECT_FALSE(layout->getWidgetByName("btn_FreeCoins")->isEnabled());
    EXPECT_FALSE(layout->getWidgetByName("btn_coins")->isEnabled());
    EXPECT_FALSE(layout->getWidgetByName("btn_add")->isVisible());
}

TEST_F(LevelMapTest, TheCoinLabelShowsTheStoredBalance) {
    engine::SettingsStore::instance().setIntegerForKey("USER_GOLD", 1234);
    kpx_LevelScene* map = showMapOf(-1);
    auto* label = dynamic_cast<engine::ui::LabelAtlas*>(map->getUILayer()->getWidgetByName("AtlasLabel_coins"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "1234");
    engine::SettingsStore::instance().setIntegerForKey("USER_GOLD", 7);
    // The label follows the store only when it is told to, so a change of the balance needs this
    // call before it shows.
    map->refreshGoldLable();
    EXPECT_EQ(label->getText(), "7");
}

TEST_F(LevelMapTest, DialogsOpenOnTheRunningSceneWithTheirTags) {
    kpx_LevelScene* map = showMapOf(-1);
    map->menuToVideo(nullptr);
    map->ToBuyGold(nullptr);
    // The cast gives null both for a missing node and for one of another type, so the checks below
    // cover the tag and the class together.
    engine::Node* freeCoins = dynamic_cast<kpx_FreeCoins*>(running()->getChildByTag(kpx_LevelScene::kFreeCoinsDialogTag));
    engine::Node* shop = dynamic_cast<kpx_BuyGold*>(running()->getChildByTag(kpx_LevelScene::kShopDialogTag));
    ASSERT_NE(freeCoins, nullptr);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(freeCoins->getZOrder(), kpx_LevelScene::kFreeCoinsDialogZOrder);
    EXPECT_EQ(shop->getZOrder(), kpx_LevelScene::kShopDialogZOrder);
}

struct BackCase {
    std::vector<int> open;  // dialog tags open before the key
    std::vector<int> left;  // dialog tags open after it
};

class MapBackKey : public LevelMapTest, public ::testing::WithParamInterface<BackCase> {};

// One press closes one dialog. The dialog to close isn't picked by the order of opening: 898989 is
// opened first in one case and last in another, and goes first in both.
TEST_P(MapBackKey, ClosesTheTopDialogFirst) {
    kpx_LevelScene* map = showMapOf(-1);
    for (int tag : GetParam().open) {
        if (tag == kpx_LevelScene::kFreeCoinsDialogTag) map->menuToVideo(nullptr);
        if (tag == kpx_LevelScene::kShopDialogTag) map->ToBuyGold(nullptr);
        if (tag == kpx_LevelScene::kGiftTag) kpx_LevelScene::openGiftBox();
    }
    frames(1);
    host->pressBack();
    frames(15);  // the closing animation
    for (int tag : {kpx_LevelScene::kFreeCoinsDialogTag, kpx_LevelScene::kShopDialogTag, kpx_LevelScene::kGiftTag}) {
        // `left` is a list without order; each of the three tags must be present or absent just as
        // it says, so closing too many fails as well as closing none.
        const bool expected = std::count(GetParam().left.begin(), GetParam().left.end(), tag) > 0;
        EXPECT_EQ(running()->getChildByTag(tag) != nullptr, expected) << tag;
    }
    EXPECT_EQ(runningChild<kpx_LevelScene>(), map);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MapBackKey,
    ::testing::Values(BackCase{{898989, 9561, 5001}, {9561, 5001}}, BackCase{{9561, 5001}, {5001}},
                      BackCase{{5001}, {}}, BackCase{{5001, 898989}, {5001}}));

TEST_F(LevelMapTest, TheBackKeyWithNoDialogFadesBackToTheWelcomeScreen) {
    showMapOf(-1);
    host->pressBack();
    frames(1);
    // While the fade runs, the transition itself is the running scene; the welcome screen is
    // looked for only after twelve more frames, when it has taken over.
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(running()), nullptr);
    frames(12);
    EXPECT_NE(runningChild<kpx_Welcome>(), nullptr);
    EXPECT_EQ(kpx_Welcome::toLanch, 0);
}

TEST_F(LevelMapTest, TheBackButtonGoesBackToTheWelcomeScreen) {
    kpx_LevelScene* map = showMapOf(-1);
    tap(map->getUILayer()->getWidgetByName("btn_back"));
    frames(20);
    EXPECT_NE(runningChild<kpx_Welcome>(), nullptr);
}

TEST_F(LevelMapTest, ALayoutButtonActsOnceAndTheMapStaysBusyHalfASecondAfterItsAction) {
    using engine::ui::TouchEventType;
    kpx_LevelScene* map = showMapOf(-1);
    engine::ui::Widget* coins = map->getUILayer()->getWidgetByName("btn_coins");
    for (int press = 0; press < 2; ++press) {
        // Calls the handler by hand, as btn_coins is disabled without a video or an offer. No
        // frame runs between the two presses, so the second comes while the first one's release is
        // still under way.
        map->mainBtCallback(coins, TouchEventType::BEGAN);
        map->mainBtCallback(coins, TouchEventType::ENDED);
    }
    frames(8);  // the release takes 0.1 s
    EXPECT_NE(running()->getChildByTag(kpx_LevelScene::kFreeCoinsDialogTag), nullptr);
    // The release takes about 6 frames and the busy time after the action 30, which ends near
    // frame 36. The checks stand on either side of it, at 8 + 26 = 34 and at 38.
    frames(26);
    EXPECT_TRUE(map->isBusy());
    frames(4);
    EXPECT_FALSE(map->isBusy());
}

class MenuExTest : public EngineTest {};

TEST_F(MenuExTest, ATouchEndingWhileNotTrackingIsAssertedAndActivatesNothing) {
    int activations = 0;
    kpx_MenuEx* menu = kpx_MenuEx::create();
    menu->addChild(engine::MenuItem::create([&](engine::Ref*) { ++activations; }));
    engine::Touch touch(0, {0, 0});
    // Has to exist before the call so that it catches the message. The touch ends without having
    // begun, so the menu must stay in Waiting and leave its item alone.
    engine::LogCapture log;
    menu->ccTouchEnded(&touch);
    EXPECT_TRUE(log.contains("not tracking"));
    EXPECT_EQ(menu->getState(), engine::MenuState::Waiting);
    EXPECT_EQ(activations, 0);
}

}  // namespace
}  // namespace kpxtest
