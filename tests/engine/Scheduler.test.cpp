/*
 * Drives the scheduler through whole frames and checks when and in what order callbacks run. One
 * frame is 1/60 s, so times translate directly into frame numbers. Callbacks leave traces in the
 * journal or in counters, which are read after the frames have run. The later tests change the
 * schedule from inside a callback or let targets die, where entries are added or dropped while the
 * scheduler walks through them.
 */
#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"

using engine::Node;

namespace {

// A node whose update writes its name into a journal.
struct Updater : Node {
    // Must be set before the first update, which writes through it unchecked; updater() does so
    // before the node can be scheduled.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void update(float) override { journal->push_back(label); }
};

Updater* updater(std::vector<std::string>* journal, const std::string& label) {
    auto* u = new Updater();
    u->journal = journal;
    u->label = label;
    u->autorelease();
    return u;
}

}  // namespace

using SchedulerTest = kpxtest::EngineTest;

TEST_F(SchedulerTest, UpdatesRunByPriorityAndEqualPrioritiesInScheduleOrder) {
    // The digits in the names repeat the priorities. The entries are out of order, and the two at
    // 0 have another between them, so both sorting and the order among equals are tested.
    const std::pair<const char*, int> entries[] = {{"b0", 0}, {"c5", 5}, {"a-3", -3}, {"d0", 0}};
    for (auto [name, priority] : entries) {
        Updater* u = updater(&journal, name);
        scene->addChild(u);
        u->scheduleUpdateWithPriority(priority);
    }
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a-3", "b0", "d0", "c5"}));
}

TEST_F(SchedulerTest, IntervalTimersKeepTheirPhase) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<unsigned> firedAt;
    node->schedule("clock", [&](float) { firedAt.push_back(director().getTotalFrames()); }, 1.0f);
    // A timer that restarted from zero after a late call would drift; this one stays on multiples
    // of 60. The extra frame past 180 leaves room for a call that comes one frame late.
    frames(181);
    EXPECT_EQ(firedAt, (std::vector<unsigned>{60, 120, 180}));
}

TEST_F(SchedulerTest, RepeatAndDelayGiveRepeatPlusOneCallsAfterTheDelay) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<unsigned> firedAt;
    // The arguments after the callback are interval, repeat and delay. The delay of 1 s puts the
    // first call at frame 60, and two repeats follow 30 frames apart.
    node->schedule("r", [&](float) { firedAt.push_back(director().getTotalFrames()); }, 0.5f, 2, 1.0f);
    frames(300);
    EXPECT_EQ(firedAt, (std::vector<unsigned>{60, 90, 120}));
    EXPECT_FALSE(node->isScheduled("r"));
}

TEST_F(SchedulerTest, OneShotFiresOnceWithTheElapsedTime) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<float> calls;
    node->scheduleOnce("once", [&](float dt) { calls.push_back(dt); }, 0.3f);
    frames(60);
    ASSERT_EQ(calls.size(), 1u);
    // The callback receives the time since scheduling, not the length of the last frame, and can
    // be late by up to one frame.
    EXPECT_NEAR(calls[0], 0.3f, 1.0f / 60);
}

TEST_F(SchedulerTest, UnscheduleStopsATimerEvenFromInsideItsOwnCall) {
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule("self", [&](float) {
        ++calls;
        // This removes the entry whose callback is running, so the scheduler has to finish the
        // call before it discards the callback.
        node->unschedule("self");
    });
    frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, EntriesAddedDuringATickFirstRunNextFrame) {
    Node* node = Node::create();
    scene->addChild(node);
    node->schedule("outer", [&](float) {
        journal.push_back("outer");
        node->schedule("inner", [&](float) { journal.push_back("inner"); });
    });
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer"}));
    frames(1);
    // On the second frame "outer" schedules "inner" again under the same key, yet it runs once:
    // the key keeps a single entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "outer", "inner"}));
}

TEST_F(SchedulerTest, PauseHoldsTheTargetsSchedulesAndActionsTogether) {
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule("t", [&](float) { ++ticks; });
    node->runAction(engine::MoveBy::create(1, {60, 0}));
    frames(1);
    node->pauseSchedulerAndActions();
    frames(10);
    EXPECT_EQ(ticks, 1);
    // 60 units in one second is 1 per frame. Just one frame ran before the pause, and the ten held
    // frames add nothing.
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
    // New work on a paused node waits too.
    int late = 0;
    node->schedule("late", [&](float) { ++late; });
    frames(2);
    EXPECT_EQ(late, 0);
    node->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(late, 1);
    EXPECT_NEAR(node->getPositionX(), 2, 1e-3);
}

// Pausing and unscheduling reach every entry of a target, wherever it waits: one added during
// the tick, and one added after all of the target's entries had been dropped.
TEST_F(SchedulerTest, PauseAndUnscheduleReachEntriesAddedDuringATickOrAfterADrop) {
    Node* node = Node::create();
    Node* driver = Node::create();
    scene->addChild(node);
    scene->addChild(driver);
    int late = 0;
    driver->scheduleOnce("add", [&](float) {
        // The entry is added and its target paused within one tick, so the pause must also find
        // entries that still wait to join the schedule.
        node->schedule("late", [&](float) { ++late; });
        node->pauseSchedulerAndActions();
    }, 0);
    frames(3);
    EXPECT_EQ(late, 0);
    EXPECT_TRUE(director().getScheduler().isTargetPaused(node));
    node->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(late, 1);

    node->unscheduleAllSelectors();
    frames(1);
    EXPECT_EQ(late, 1);
    EXPECT_FALSE(director().getScheduler().isScheduled(node, "late"));
    int again = 0;
    // The target has no entries left at this point, so pausing must work on an entry made after
    // its earlier records were dropped.
    node->schedule("again", [&](float) { ++again; });
    node->pauseSchedulerAndActions();
    frames(2);
    EXPECT_EQ(again, 0);
    node->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(again, 1);
}

TEST_F(SchedulerTest, SchedulesOfANodeOffTheStageWaitUntilItEnters) {
    Node* node = Node::create();
    // Without a parent nothing else holds the node, and the autorelease pool would free it during
    // the frames below. The release at the end balances this.
    node->retain();
    int ticks = 0;
    node->schedule("t", [&](float) { ++ticks; });
    frames(3);
    EXPECT_EQ(ticks, 0);
    scene->addChild(node);
    frames(3);
    EXPECT_EQ(ticks, 3);
    node->release();
}

TEST_F(SchedulerTest, TargetsThatAreNotNodesAreDroppedWhenTheyDie) {
    struct Hook : engine::Ref {};
    auto* hook = new Hook();
    int ticks = 0;
    // The scheduler must not keep the target alive. The release below drops the last reference,
    // and the entry has to go with it, leaving the count at 2.
    director().getScheduler().scheduleUpdate(hook, 0, false, [&](float) { ++ticks; });
    frames(2);
    hook->release();
    frames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director().getScheduler().entryCount(), 0u);
}

// The running callback's captures must outlive its own replacement (ASan reads the freed string).
TEST_F(SchedulerTest, AnUpdateMayDropAndReplaceItselfWhileItRuns) {
    struct Hook : engine::Ref {};
    auto* hook = new Hook();
    engine::Scheduler& scheduler = director().getScheduler();
    const std::string label(40, 'x');  // on the heap: a destroyed capture would be freed memory
    scheduler.scheduleUpdate(hook, 0, false, [&, label](float) {
        scheduler.unscheduleUpdate(hook);
        scheduler.scheduleUpdate(hook, 0, false, [&](float) { journal.push_back("replacement"); });
        journal.push_back(label.substr(0, 3));
    });
    frames(2);
    // The replacement counts as an entry added during a tick, so it waits for the second frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"xxx", "replacement"}));
    hook->release();
}
