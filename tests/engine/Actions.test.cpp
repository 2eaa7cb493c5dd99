/*
 * Starts actions on a node in a live scene, steps the host a counted number of frames, then
 * compares the node's position, scale, rotation, opacity and running actions with hand-computed
 * values. The expected values rest on a step of 1/60 s, so an action of 0.5 s ends on frame 30.
 * The fixture gives each test a fresh node under the inherited scene, and actions advance while
 * frames() runs. Later tests let call-backs stop, remove or destroy what is running them, and
 * check that reused memory carries nothing over.
 */
#include <gtest/gtest.h>

#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/core/SmallObjectPool.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// `node` is a raw pointer kept valid by the scene's reference. A test that removes the node must
// not follow the pointer afterwards.
class ActionsTest : public kpxtest::EngineTest {
protected:
    void SetUp() override {
        kpxtest::EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    Node* node = nullptr;
};

}  // namespace

TEST_F(ActionsTest, MovesReachTheirEndExactlyAfterTheirDuration) {
    node->setPosition(10, 10);
    node->runAction(MoveTo::create(0.5f, {70, 40}));
    // 15 frames are 0.25 s, half the duration, so the node stands midway between (10, 10) and (70,
    // 40).
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 25, 1e-3);
    frames(15);
    // Compared without a tolerance, unlike the midpoint: the last step must land on the target
    // itself. The action also has to leave the running list in that same frame.
    EXPECT_EQ(node->getPosition(), Vec2(70, 40));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);

    // MoveBy counts from where the node stands when it starts: (70, 40) plus (-10, 5) gives (60,
    // 45) after 12 frames.
    node->runAction(MoveBy::create(0.2f, {-10, 5}));
    frames(12);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 45, 1e-3);
}

TEST_F(ActionsTest, BezierFollowsTheCubicCurve) {
    node->runAction(BezierTo::create(1, {{0, 100}, {100, 100}, {100, 0}}));
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8, 1/8. From (0, 0) that gives x = 37.5 + 12.5
    // = 50 and y = 37.5 + 37.5 = 75.
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-2);
    EXPECT_NEAR(node->getPositionY(), 75, 1e-2);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);
}

TEST_F(ActionsTest, ScaleRotateAndFadeReachTheirTargets) {
    node->setOpacity(200);
    node->runAction(Spawn::create({ScaleTo::create(0.5f, 2, 3), RotateTo::create(0.5f, 90), FadeTo::create(0.5f, 100)}));
    frames(30);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 100);

    node->runAction(FadeOut::create(0.1f));
    frames(6);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeIn::create(0.1f));
    frames(3);
    // Three of six frames give 255 / 2 = 127.5; the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(node->getOpacity(), 128, 1);
}

struct RotateCase {
    // Degrees; `expectedSpin` is signed and counts from `start` reduced to within one turn.
    float start, target, expectedSpin;
};

class RotateToTest : public ActionsTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToTest, TakesTheShorterWayWithinATurnAndSpinsBeyondIt) {
    const RotateCase& c = GetParam();
    node->setRotation(c.start);
    node->runAction(RotateTo::create(1, c.target));
    frames(30);
    // The action is expected to count from the reduced angle: 720 becomes 0, so the last case ends
    // at 0 + 720.
    float start = std::fmod(c.start, 360.0f);
    EXPECT_NEAR(node->getRotation(), start + c.expectedSpin / 2, 1e-2);
    frames(30);
    EXPECT_NEAR(node->getRotation(), start + c.expectedSpin, 1e-2);
}

// 350 to 10 goes forward 20 and ends at 370, while 10 to 350 goes back 20 and ends at -10. The
// half-way check tells the directions apart: the second case passes 0, where the long way would
// pass 180.
INSTANTIATE_TEST_SUITE_P(Cases, RotateToTest,
                         ::testing::Values(RotateCase{0, 90, 90}, RotateCase{350, 10, 20}, RotateCase{10, 350, -20},
                                           RotateCase{0, 720, 720}, RotateCase{720, 720, 720}));

TEST_F(ActionsTest, SequenceRunsEachStepOnceAndInstantsExactlyOnce) {
    node->runAction(Sequence::create({
        CallFunc::create([&] { journal.push_back("start"); }),
        MoveBy::create(0.1f, {6, 0}),
        CallFunc::create([&] { journal.push_back("moved " + std::to_string(node->getPositionX())); }),
        DelayTime::create(0.1f),
        Hide::create(),
        CallFunc::create([&] { journal.push_back("end"); }),
    }));
    frames(1);
    // The first step takes no time, so it runs in frame 1 and the move begins behind it.
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    frames(20);
    // The text "6.000000" shows that the move's final position was applied before the next
    // call-back ran.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "moved 6.000000", "end"}));
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionsTest, RepeatRunsItsBodyTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    frames(6);
    EXPECT_EQ(calls, 1);
    // Three passes of 6 frames end at frame 18; running on to 36 would expose a fourth call.
    frames(30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverLoopsWithoutDriftUntilStopped) {
    node->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.25f, {10, 0}), MoveBy::create(0.25f, {-10, 0})})));
    // 300 frames are ten passes of 0.5 s. Time lost or gained at each wrap would add up and leave
    // the node away from 0.
    frames(60 * 5);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-2);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EasingShapesProgress) {
    Node* bounce = Node::create();
    Node* sine = Node::create();
    scene->addChild(bounce);
    scene->addChild(sine);
    bounce->runAction(EaseBounceIn::create(MoveBy::create(1, {100, 0})));
    sine->runAction(EaseSineOut::create(MoveBy::create(1, {100, 0})));
    frames(30);
    EXPECT_NEAR(sine->getPositionX(), 70.71f, 0.05f);    // sin(pi/4)
    EXPECT_NEAR(bounce->getPositionX(), 23.44f, 0.05f);  // 1 - bounceOut(0.5)
    frames(30);
    EXPECT_NEAR(sine->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(bounce->getPositionX(), 100, 1e-3);
}

TEST_F(ActionsTest, TagsFindCountAndStopActions) {
    Action* slow = node->runAction(MoveBy::create(10, {1, 0}));
    slow->setTag(100);
    node->runAction(DelayTime::create(10))->setTag(600);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(100), slow);
    // An unknown tag gives nullptr, so callers must check before using the result.
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    node->stopActionByTag(100);
    EXPECT_EQ(node->getActionByTag(100), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ShowPlaceAndRemoveSelf) {
    node->setVisible(false);
    WeakRef<Node> weak(node);
    node->runAction(Sequence::create({Show::create(), Place::create({5, 6}), DelayTime::create(0.05f), RemoveSelf::create()}));
    // Show and Place take no time, so one frame completes both and enters the delay.
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    frames(5);
    EXPECT_TRUE(weak.expired());
}

// Re-entrancy: call-backs that change the world around the running action.
struct ReentrancyCase {
    const char* name;
    std::function<void(Node* node, Node* sibling)> callback;
};

class ActionReentrancy : public ActionsTest, public ::testing::WithParamInterface<ReentrancyCase> {};

TEST_P(ActionReentrancy, ACallBackMayStopOrDestroyWhatRunsIt) {
    Node* sibling = Node::create();
    scene->addChild(sibling);
    // Gives the sibling an action in progress, so removing it from the call-back disturbs a second
    // running node.
    sibling->runAction(MoveBy::create(1, {60, 0}));
    int after = 0;
    auto callback = GetParam().callback;
    node->runAction(Sequence::create({
        DelayTime::create(0.05f),
        CallFunc::create([=] { callback(node, sibling); }),
        CallFunc::create([&] { ++after; }),
        MoveBy::create(0.1f, {1, 0}),
    }));
    // A second action on the same node means the call-back changes a list that still holds other
    // work.
    node->runAction(MoveBy::create(1, {1, 0}));
    frames(30);  // ASan guards against touching freed actions or nodes
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionReentrancy,
    ::testing::Values(
        ReentrancyCase{"stops_its_own_sequence", [](Node* n, Node*) { n->stopAllActions(); }},
        ReentrancyCase{"removes_its_target_with_cleanup", [](Node* n, Node*) { n->removeFromParentAndCleanup(true); }},
        ReentrancyCase{"removes_its_target_without_cleanup", [](Node* n, Node*) { n->removeFromParentAndCleanup(false); }},
        ReentrancyCase{"removes_a_sibling", [](Node*, Node* s) { s->removeFromParent(); }},
        ReentrancyCase{"stops_by_tag_and_runs_new_actions",
                       [](Node* n, Node*) {
                           n->stopActionByTag(-1);
                           n->runAction(MoveBy::create(0.1f, {1, 1}));
                       }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ActionsTest, AStoppedSequenceRunsNoFurtherSteps) {
    int after = 0;
    // Neither step takes time, so both would run within one update; the stop has to be noticed
    // between two steps, not just between frames.
    node->runAction(Sequence::create({CallFunc::create([&] { node->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
    frames(3);
    EXPECT_EQ(after, 0);
}

// A node destroyed by its own action's call-back leaves its slot in the walk; a node made right
// after it (the allocator often hands back the same address) starts afresh: off the stage, its
// actions wait.
TEST_F(ActionsTest, ANodeMadeWhereADestroyedOneWasInheritsNoneOfItsActionState) {
    frames(1);  // the scene alone owns `node` from now on
    RefPtr<Node> successor;
    node->runAction(Sequence::create({CallFunc::create([&] {
        node->removeFromParentAndCleanup(true);  // frees it
        successor = Node::create();
        successor->runAction(MoveBy::create(0.1f, {10, 0}));
    })}));
    // Longer than the 0.1 s move: had the successor been taken for a node on the stage, it would
    // have reached x = 10.
    frames(10);
    ASSERT_TRUE(successor);
    EXPECT_EQ(successor->getPosition(), Vec2(0, 0));
    EXPECT_EQ(successor->numberOfRunningActions(), 1u);
    scene->addChild(successor.get());
    frames(10);
    EXPECT_EQ(successor->getPosition(), Vec2(10, 0));
}

TEST_F(ActionsTest, ADroppedActionsMemoryServesTheNextOfItsSizeAfresh) {
    if (!smallObjects::pooling()) GTEST_SKIP() << "this build gives every action fresh heap memory";
    node->runAction(MoveTo::create(0.05f, {5, 5}))->setTag(7);
    // Kept for its address alone; it is compared later but not followed once the action is
    // destroyed.
    Action* dropped = node->getActionByTag(7);
    frames(5);  // done, released and destroyed
    ASSERT_EQ(node->numberOfRunningActions(), 0u);

    void* heapBlock = ::operator new(sizeof(MoveTo));  // would take the block, had it gone back
    MoveTo* next = MoveTo::create(0.05f, {9, 9});
    ::operator delete(heapBlock);
    EXPECT_EQ(next, dropped);
    // The reused block held tag 7 and a target, so both must be reset by the new action's
    // construction.
    EXPECT_EQ(next->getTag(), Action::kInvalidTag);
    EXPECT_EQ(next->getTarget(), nullptr);
    Action* larger = Sequence::create({next, DelayTime::create(0.05f), MoveBy::create(0.05f, {1, 0})});
    node->runAction(larger);
    // The steps take 9 frames in total: to (9, 9), a wait, then 1 to the right, ending at (10, 9).
    frames(10);
    EXPECT_EQ(node->getPosition(), Vec2(10, 9));
}
