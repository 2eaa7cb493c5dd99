/*
 * Drives taps, drags and cancels into a touch group and checks which widget takes them and what is
 * left for the layer underneath. Widget events are collected in `events` and the lower layer's
 * calls in `journal`, so each test can tell who got a touch and who didn't. The group claims a
 * touch when a widget takes it on began, and otherwise lets it pass on. Several tests remove the
 * group, a widget or the scene from inside a listener, which is why the pool has to be drained
 * beforehand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Panel.h"
#include "support/Probe.h"

using namespace engine::ui;
using engine::Vec2;
using kpxtest::Journal;
using kpxtest::ProbeLayer;

namespace {

// The sample layout in a touch group at -1280 over a layer at priority 0 that claims every touch;
// the layer is registered later, so with equal priorities it would be asked first.
class UiTouchGroup : public kpxtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        group = loadGroup("ui/sample.json");
        below = ProbeLayer::create(&journal, "below");
        below->setTouchEnabled(true);
        scene->addChild(below);
        ok = find<Button>(group, "sample_ok");
        // Stops here if the layout lacks the button, since the lines below and the tests use the
        // pointer unchecked.
        ASSERT_NE(ok, nullptr);
        record(ok);
        frames(1);  // the pool lets go: from here on the scene alone keeps the group alive
        // Drops the entries the layer wrote while coming on stage, so that tests compare touch
        // calls alone.
        journal.clear();
    }

    // A fresh group holding the sample, with `ok` and its recorder pointing into it.
    void reloadGroup() {
        // With the pool already drained, removal destroys the old group, so `ok` is stale until it
        // is looked up again below.
        group->removeFromParent();
        group = loadGroup("ui/sample.json");
        ok = find<Button>(group, "sample_ok");
        record(ok);
        frames(1);
    }

    // These pointers own nothing; the scene keeps the nodes alive. A test that destroys one must
    // set it again before using it.
    TouchGroup* group = nullptr;
    ProbeLayer* below = nullptr;
    Button* ok = nullptr;
    Journal journal;
};

}  // namespace

TEST_F(UiTouchGroup, ATapOnAButtonGivesItBeganThenEndedAndNothingToTheLayerBelow) {
    host->touchDown(pointIn(ok));
    frames(1);
    EXPECT_TRUE(ok->isHighlighted());
    host->touchUp(pointIn(ok));
    frames(1);
    EXPECT_FALSE(ok->isHighlighted());
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN", "sample_ok:ENDED"}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiTouchGroup, TheLowerTouchPriorityOfTheGroupAndTheLayerBelowIsAskedFirst) {
    below->setTouchPriority(-2000);
    host->tap(pointIn(ok));
    EXPECT_TRUE(events.empty());
    // The layer at -2000 comes before the group at -1280 and claims the touch. There is no moved
    // entry because a tap is just down and up.
    EXPECT_EQ(journal, (Journal{"below:began", "below:ended"}));

    journal.clear();
    below->setTouchPriority(0);  // registered again, so the newest handler: priority still decides
    host->tap(pointIn(ok));
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN", "sample_ok:ENDED"}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiTouchGroup, ReleasingAwayFromTheButtonCancelsAndItIsHighlightedOnlyWhileTheFingerIsOverIt) {
    host->touchDown(pointIn(ok));
    // The second argument is a place in fractions of the button's size, so x = 2 lies one full
    // width past its right edge, and 0.9 lies just inside it.
    host->touchMove(pointIn(ok, {2, 0.5f}));
    frames(1);
    EXPECT_FALSE(ok->isHighlighted());
    host->touchMove(pointIn(ok, {0.9f, 0.5f}));
    frames(1);
    EXPECT_TRUE(ok->isHighlighted());
    host->touchUp(pointIn(ok, {2, 0.5f}));
    frames(1);
    // The button that took the touch hears of both moves, even the one outside it; the place of
    // release turns ENDED into CANCELED.
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN", "sample_ok:MOVED", "sample_ok:MOVED",
                                                "sample_ok:CANCELED"}));

    events.clear();
    host->touchDown(pointIn(ok));
    host->touchCancel(pointIn(ok));
    frames(1);
    // A touch cancelled by the host ends as CANCELED even though the finger is still over the
    // button.
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN", "sample_ok:CANCELED"}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(UiTouchGroup, ATouchThatHitsNoWidgetTakingTouchesGoesOnToTheHandlersBelow) {
    struct Case {
        const char* what;
        // The actions capture the fixture, not the current nodes, so they act on whatever group
        // and button the last reload set.
        std::function<void()> setUp;
    } cases[] = {
        {"disabled button", [&] { ok->setEnabled(false); }},
        {"invisible button", [&] { ok->setVisible(false); }},
        {"button that takes no touches", [&] { ok->setTouchEnabled(false); }},
        {"button in a hidden panel", [&] { group->getWidgetByName("sample_buttons")->setVisible(false); }},
        {"button in a disabled panel", [&] { group->getWidgetByName("sample_buttons")->setEnabled(false); }},
        {"hidden touch group", [&] { group->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each action spoils the layout, so every case begins with a fresh one.
        reloadGroup();
        events.clear();
        journal.clear();
        c.setUp();
        host->tap(pointIn(ok));
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(journal, (Journal{"below:began", "below:ended"}));
    }
    journal.clear();
    host->tap({5, 5});  // nothing there
    EXPECT_EQ(journal, (Journal{"below:began", "below:ended"}));
}

TEST_F(UiTouchGroup, TheTopmostWidgetUnderTheFingerTakesTheTouch) {
    auto square = [](const char* name, float x, float size) {
        Button* b = Button::create();
        b->setName(name);
        b->setAnchorPoint({0, 0});
        b->setPosition(x, 0);
        b->setContentSize({size, size});
        return b;
    };
    TouchGroup* own = TouchGroup::create();
    // Puts this group ahead of the sample group at -1280, whose widgets might otherwise lie under
    // the same points.
    own->setTouchPriority(-2000);
    Button* a = square("a", 0, 100);
    Button* b = square("b", 50, 100);  // added later: above a where they overlap
    Button* c = square("c", 0, 40);    // inside a, at its lower left
    a->addChild(c);
    own->addWidget(a);
    own->addWidget(b);
    scene->addChild(own);
    // Just the listeners of these three squares matter here; recording them gives each its name in
    // `events`.
    for (Button* w : {a, b, c}) record(w);

    // The first event of a tap is BEGAN, so the front entry names the widget that took it.
    auto whoTakes = [&](Vec2 at) {
        events.clear();
        host->tap(at);
        return events.empty() ? std::string("nobody") : events.front();
    };
    // At x = 75 both a (0 to 100) and b (50 to 150) are hit, and the one added later wins.
    EXPECT_EQ(whoTakes({75, 50}), "b:BEGAN");
    EXPECT_EQ(whoTakes({20, 20}), "c:BEGAN");  // a child is drawn over its parent
    b->setTouchEnabled(false);
    EXPECT_EQ(whoTakes({75, 50}), "a:BEGAN");  // widgets that take no touches let them through
    // A negative order puts the child behind its own parent, so the parent is now the topmost at
    // (20, 20).
    a->reorderChild(c, -1);
    EXPECT_EQ(whoTakes({20, 20}), "a:BEGAN");  // now drawn below its parent
}

TEST_F(UiTouchGroup, AClippingPanelTakesNoTouchesForWhatLiesOutsideIt) {
    auto* buttons = find<Panel>(group, "sample_buttons");  // (60, 280) to (660, 480) in the world
    ok->setPositionY(230);                               // now straddles the panel's top edge
    // Worked out before clipping is switched on, so both taps hit the very same point.
    Vec2 outside = pointIn(ok, {0.5f, 0.9f});
    ASSERT_GT(outside.y, 480);
    host->tap(outside);
    // Two events are BEGAN and ENDED: without clipping, a child can be touched outside its panel.
    EXPECT_EQ(events.size(), 2u);

    events.clear();
    buttons->setClippingEnabled(true);
    host->tap(outside);
    EXPECT_TRUE(events.empty());
    // The lower part of the same button lies inside the panel and still takes touches after
    // clipping.
    host->tap(pointIn(ok, {0.5f, 0.1f}));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(UiTouchGroup, ASecondFingerIsNotTakenWhileTheFirstHoldsAWidget) {
    auto* menu = find<Button>(group, "sample_menu");
    record(menu);
    host->touchDown(pointIn(ok), 0);
    // The group is busy with finger 0 and declines finger 1, which goes on to the layer below. The
    // menu button is recorded to show that it hears nothing.
    host->touchDown(pointIn(menu), 1);
    host->touchUp(pointIn(menu), 1);
    host->touchUp(pointIn(ok), 0);
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN", "sample_ok:ENDED"}));
    EXPECT_EQ(journal, (Journal{"below:began", "below:ended"}));
}

TEST_F(UiTouchGroup, FindsWidgetsByNameAndByTagAtAnyDepth) {
    EXPECT_EQ(group->getWidgetByName("sample_ok"), ok);
    // The button is not a direct child of the group, so both lookups have to go down through the
    // panels.
    EXPECT_EQ(group->getWidgetByTag(50013), ok);
    EXPECT_EQ(group->getWidgetByName("sample_root"), group->getChildren().front());
}

// Listeners that tear down what delivered their event; ASan watches the rest of the dispatch.
TEST_F(UiTouchGroup, AListenerMayRemoveTheGroupTheWidgetOrTheSceneDuringItsEvent) {
    struct Case {
        const char* what;
        TouchEventType on;
        std::function<void()> act;
    } cases[] = {
        {"removes the touch group on ended", TouchEventType::ENDED, [&] { group->removeFromParent(); }},
        {"removes the touch group on began", TouchEventType::BEGAN, [&] { group->removeFromParent(); }},
        {"removes the button on ended", TouchEventType::ENDED, [&] { ok->removeFromParent(); }},
        {"empties the scene on ended", TouchEventType::ENDED, [&] { scene->removeAllChildren(); }},
        {"replaces the scene on ended", TouchEventType::ENDED,
         [&] { director().replaceScene(engine::Scene::create()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An action may have replaced the scene, so the fixture's pointer is taken afresh from the
        // director.
        scene = director().getRunningScene();
        // This removes the lower layer as well, so the rest of the test looks at widget events
        // alone.
        scene->removeAllChildren();
        group = loadGroup("ui/sample.json");
        ok = find<Button>(group, "sample_ok");
        frames(1);  // drained: the group dies the moment it is removed
        int calls = 0;
        ok->addTouchEventListener([&](Widget*, TouchEventType type) {
            // Counts just the matching events and acts on the first. The count of 1 checked below
            // also shows that the removal didn't make the event arrive twice.
            if (type == c.on && calls++ == 0) c.act();
        });
        host->tap(pointIn(ok));
        // Frames run after the tap so that a replaced scene can take over before the running scene
        // is asked for again.
        frames(2);
        EXPECT_EQ(calls, 1);
    }
    scene = director().getRunningScene();  // and touches still work afterwards
    group = loadGroup("ui/sample.json");
    ok = find<Button>(group, "sample_ok");
    events.clear();
    record(ok);
    host->tap(pointIn(ok));
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN", "sample_ok:ENDED"}));
}

TEST_F(UiTouchGroup, ACheckBoxListenerMayRemoveTheGroupOnSelection) {
    auto* box = find<CheckBox>(group, "sample_sound");
    box->addEventListener([&](CheckBox*, CheckBoxEventType) { group->removeFromParent(); });
    record(box);
    host->tap(pointIn(box));
    frames(1);
    // The group is gone before the tap is over, yet the box must still report its ENDED event.
    EXPECT_EQ(events, (std::vector<std::string>{"sample_sound:BEGAN", "sample_sound:ENDED"}));
}

TEST_F(UiTouchGroup, LeavingTheStageMidPressDropsThePressWithoutAnEvent) {
    // This reference lets the group leave the stage and come back; without it, removal would
    // destroy it and leave `ok` dangling.
    engine::RefPtr<TouchGroup> keep(group);
    host->touchDown(pointIn(ok));
    frames(1);
    group->removeFromParent();
    // Checked before any further frame: leaving the stage clears the highlight at once.
    EXPECT_FALSE(ok->isHighlighted());
    scene->addChild(group);
    // The group is back on stage, but the press was forgotten, so this release must not produce
    // ENDED or CANCELED.
    host->touchUp(pointIn(ok));
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN"}));

    events.clear();
    host->tap(pointIn(ok));  // the group is free for the next touch
    EXPECT_EQ(events, (std::vector<std::string>{"sample_ok:BEGAN", "sample_ok:ENDED"}));
}
