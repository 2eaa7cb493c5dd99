/*
 * Sends touches and keys through the test host and checks which layers receive them, and in what
 * order. Probe layers write \"name:call\" entries to a shared journal, and the tests compare it
 * after a frame has run. A touch is offered by priority, lowest first; a layer that claims it on
 * began gets the later calls, and a swallowing claimer ends the offer. Some tests add or remove
 * layers from inside a call to check that the walk copes with the change.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/Probe.h"

using kpxtest::Journal;
using kpxtest::ProbeLayer;

namespace {

class TouchTest : public kpxtest::EngineTest {
protected:
    // By default the probe claims a touch and swallows it, so it hides the touch from the layers
    // asked after it. The caller gets a plain pointer, which stays valid as long as the scene or
    // another holder keeps the probe.
    ProbeLayer* layer(const std::string& name, int priority, bool claims = true, bool swallows = true) {
        ProbeLayer* p = ProbeLayer::create(&journal, name, claims);
        p->setTouchPriority(priority);
        p->setSwallowsTouches(swallows);
        p->setTouchEnabled(true);
        scene->addChild(p);
        return p;
    }
    // The input calls only, without the probes' lifecycle entries.
    Journal input() const {
        // The part after the colon is compared, so \"late:enter\" is dropped and \"late:began\" is
        // kept, whatever the probe is called.
        Journal out;
        for (const auto& e : journal) {
            std::string what = e.substr(e.find(':') + 1);
            if (what != "enter" && what != "entered" && what != "exiting" && what != "exit" && what != "cleanup")
                out.push_back(e);
        }
        return out;
    }
    // One whole touch: down, a move of 5 to the right, up, then a frame before the journal is
    // read.
    void press(engine::Vec2 at = {100, 100}) {
        host->touchDown(at);
        host->touchMove(at + engine::Vec2(5, 0));
        host->touchUp(at + engine::Vec2(5, 0));
        frames(1);
    }
};

}  // namespace

TEST_F(TouchTest, LowerPriorityIsAskedFirstAndASwallowingClaimerStopsTheWalk) {
    layer("late", 10);
    layer("early", -5);
    press();
    EXPECT_EQ(input(), (Journal{"early:began", "early:moved", "early:ended"}));
}

TEST_F(TouchTest, AHandlerThatDeclinesLetsTheNextOneClaim) {
    layer("second", 0);
    layer("first", -1, /*claims=*/false);
    press();
    // Having declined began, the first layer gets neither moved nor ended.
    EXPECT_EQ(input(), (Journal{"first:began", "second:began", "second:moved", "second:ended"}));
}

TEST_F(TouchTest, NonSwallowingClaimersShareTheTouch) {
    layer("b", 1);
    layer("a", 0, true, /*swallows=*/false);
    press();
    // Each phase visits both claimers in priority order before the next phase starts.
    EXPECT_EQ(input(), (Journal{"a:began", "b:began", "a:moved", "b:moved", "a:ended", "b:ended"}));
}

TEST_F(TouchTest, AmongEqualPrioritiesTheNewestIsAskedFirst) {
    layer("old", 0);
    layer("new", 0);
    press();
    EXPECT_EQ(input().front(), "new:began");
}

TEST_F(TouchTest, CancelGoesToTheClaimerOnly) {
    layer("b", 1);
    layer("a", 0);
    host->touchDown({1, 1});
    host->touchCancel({1, 1});
    frames(1);
    EXPECT_EQ(input(), (Journal{"a:began", "a:cancelled"}));
}

TEST_F(TouchTest, AHandlerAddedDuringDispatchTakesPartFromTheNextEvent) {
    ProbeLayer* a = layer("a", 0, /*claims=*/false);
    ProbeLayer* added = nullptr;
    // The check on `added` matters because the second press calls this again if the walk reaches
    // `a`.
    a->onBegan = [&] {
        if (!added) added = layer("added", -10);
    };
    press();
    // The new layer has the lower priority -10, yet it must not join the walk that is already
    // under way.
    EXPECT_EQ(input(), (Journal{"a:began"}));
    journal.clear();
    press();
    EXPECT_EQ(input().front(), "added:began");
}

TEST_F(TouchTest, AHandlerRemovedDuringDispatchIsSkippedAtOnce) {
    ProbeLayer* victim = layer("victim", 5);
    ProbeLayer* first = layer("first", 0, /*claims=*/false);
    first->onBegan = [&] { victim->removeFromParent(); };  // destroys the victim mid-walk
    press();
    EXPECT_EQ(input(), (Journal{"first:began"}));
}

TEST_F(TouchTest, AHandlerMayRemoveItselfInItsOwnEndedCall) {
    ProbeLayer* self = layer("self", 0);
    self->onEnded = [&] { self->removeFromParent(); };
    press();
    // The second press finds no layer left, so the journal still holds one set of calls.
    press();
    EXPECT_EQ(input(), (Journal{"self:began", "self:moved", "self:ended"}));
}

TEST_F(TouchTest, ALayerOffTheStageGetsNoTouches) {
    ProbeLayer* p = layer("p", 0);
    // The extra reference keeps the probe alive off the stage, with its touches still enabled; the
    // release at the end balances it.
    p->retain();
    p->removeFromParentAndCleanup(false);
    press();
    EXPECT_TRUE(input().empty());
    p->release();
}

TEST_F(TouchTest, MovedAndEndedWithoutBeganAreIgnored) {
    layer("p", 0);
    host->touchMove({1, 1});
    host->touchUp({1, 1});
    frames(1);
    EXPECT_TRUE(input().empty());
}

TEST_F(TouchTest, TouchesCarryTheirStartAndPreviousLocations) {
    struct Recorder : engine::Layer {
        // Touches are stored by value, so later moves can't change what an earlier entry recorded.
        std::vector<engine::Touch> seen;
        bool ccTouchBegan(engine::Touch* t) override { seen.push_back(*t); return true; }
        void ccTouchMoved(engine::Touch* t) override { seen.push_back(*t); }
    };
    auto* r = new Recorder();
    r->init();
    // Hands the creation reference to the pool; the scene's reference then keeps the layer alive
    // through the frame.
    r->autorelease();
    r->setTouchEnabled(true);
    scene->addChild(r);
    host->touchDown({10, 10});
    host->touchMove({20, 15});
    host->touchMove({30, 20});
    frames(1);
    ASSERT_EQ(r->seen.size(), 3u);
    // Entry 2 is the second move: it starts at (10, 10), comes from (20, 15) and ends at (30, 20).
    EXPECT_EQ(r->seen[2].getStartLocation(), engine::Vec2(10, 10));
    EXPECT_EQ(r->seen[2].getPreviousLocation(), engine::Vec2(20, 15));
    EXPECT_EQ(r->seen[2].getLocation(), engine::Vec2(30, 20));
}

TEST_F(TouchTest, KeysReachEveryKeypadLayerInRegistrationOrder) {
    for (const char* name : {"one", "two"}) {
        ProbeLayer* p = ProbeLayer::create(&journal, name);
        p->setKeypadEnabled(true);
        scene->addChild(p);
    }
    host->pressBack();
    host->pressMenu();
    frames(1);
    // Keys go to the oldest layer first and aren't claimed, unlike touches, where the newest of
    // equal priority comes first.
    EXPECT_EQ(input(), (Journal{"one:back", "two:back", "one:menu", "two:menu"}));
}
