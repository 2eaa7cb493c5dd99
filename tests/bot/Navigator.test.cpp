// The bot's hand on the menus: when it may touch a control, and its strokes on the level map.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "bot/Navigator.h"
#include "bot/Session.h"
#include "engine/core/Director.h"
#include "engine/nodes/ScrollView.h"
#include "engine/ui/Widget.h"
#include "kpx_LevelScene.h"
#include "kpx_MenuEx.h"

namespace {

using kpxbot::Navigator;

class NavigatorTest : public kpxtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        kpxbot::SessionOptions options;
        options.level = kpx_LevelScene::levelCount();  // every level open
        session = std::make_unique<kpxbot::GameSession>(options);
        finger = std::make_unique<kpxbot::Finger>(session->host(), &touches);
        navigator = std::make_unique<Navigator>(session->host(), *finger);
    }
    void TearDown() override {
        navigator.reset();
        finger.reset();
        session.reset();
        GameTest::TearDown();
    }

    // The level map in the welcome screen's place; with every level open its list opens at the
    // bottom, the last three levels lowest.
    kpxbot::ScreenView showMap() {
        engine::Director::instance().replaceScene(kpx_LevelScene::scene());
        session->host().step();
        return kpxbot::currentScreen();
    }
    void settle() { session->host().runFrames(60); }

    std::unique_ptr<kpxbot::GameSession> session;
    std::vector<kpxbot::InjectedTouch> touches;
    std::unique_ptr<kpxbot::Finger> finger;
    std::unique_ptr<Navigator> navigator;
};

TEST_F(NavigatorTest, AControlIsReadyOnceItsScreenWasLookedAtAndItStandsStill) {
    // The welcome screen's play button grows in from nothing over its first 42 frames.
    kpxbot::ScreenView welcome = kpxbot::currentScreen();
    ASSERT_EQ(welcome.screen, kpxbot::Screen::Welcome);
    navigator->newScreen();
    int readyAt = -1;
    for (int frame = 0; frame < 120; ++frame, session->host().step()) {
        welcome = kpxbot::currentScreen();
        if (navigator->ready(welcome, kpxbot::layoutButton(welcome, "btn_play"))) {
            readyAt = frame;
            break;
        }
    }
    EXPECT_GT(readyAt, 42);
    EXPECT_FLOAT_EQ(kpxbot::layoutButton(welcome, "btn_play")->getScale(), 1);
}

TEST_F(NavigatorTest, AStrokeLeavesTheListWhereTheFingerStopped) {
    const kpxbot::ScreenView map = showMap();
    const engine::ScrollView& scroll = *kpxbot::levelScroll(map);
    // The level eleven before the last: in the fourth row from the bottom (three levels a row).
    const engine::Node& face = *kpxbot::levelFace(map, kpx_LevelScene::levelCount() - 11);
    ASSERT_FLOAT_EQ(scroll.getContentOffset().y, 0);
    ASSERT_TRUE(navigator->scrollToward(scroll, kpxbot::screenRect(face)));
    settle();
    // Its row (770 up the list) now sits in the middle of the view, not further on.
    EXPECT_FLOAT_EQ(scroll.getContentOffset().y, -330);
    EXPECT_FLOAT_EQ(kpxbot::centreOf(kpxbot::screenRect(face)).y, kpxbot::centreOf(scroll.getViewRect()).y);
    ASSERT_FALSE(touches.empty());
    EXPECT_GE(std::fabs(touches.back().point.y - touches.front().point.y), kpx_MenuEx::kTapSlop);
}

TEST_F(NavigatorTest, AStrokeTooShortToTellFromATapIsNotMade) {
    const kpxbot::ScreenView map = showMap();
    const engine::ScrollView& scroll = *kpxbot::levelScroll(map);
    const engine::Rect view = scroll.getViewRect();
    const engine::Rect nearlyCentred(view.midX() - 50, view.midY() - 50 + kpx_MenuEx::kTapSlop - 1, 100, 100);
    EXPECT_FALSE(navigator->scrollToward(scroll, nearlyCentred));
    EXPECT_TRUE(touches.empty());
    // At the bottom of the list nothing further down can be brought up.
    const engine::Rect belowTheList(view.midX() - 50, view.minY() - 400, 100, 100);
    EXPECT_FALSE(navigator->scrollToward(scroll, belowTheList));
    EXPECT_TRUE(touches.empty());
}

}  // namespace
