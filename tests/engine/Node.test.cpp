/*
 * Exercises the node tree through its public calls: child order, ownership, stage hooks, actions,
 * coordinate conversion and appearance. The fixture supplies the scene and the journal, and adding
 * a node under the scene is what puts it on the stage and starts its hooks, actions and schedules.
 * A node from create() is held by the autorelease pool until a frame runs, so a test that calls
 * frames() has to retain a node it wants to keep off the stage. A node made with new carries a
 * reference that the test itself must release or autorelease.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

using engine::Node;
using engine::Vec2;

namespace {

// Reads the tags in child order, so that an expected order can be written as a plain list of the
// numbers given to addChild.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// The tolerance absorbs the rounding of float rotation and scaling, which seldom lands on whole
// numbers exactly.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

}  // namespace

using NodeTree = kpxtest::EngineTest;

// Sorted by z-order, the five children form the runs -1 (tags 2, 5), 0 (tag 4) and 5 (tags 1, 3).
// Within a run the earlier arrival comes first.
TEST_F(NodeTree, ChildrenAreOrderedByZWithEqualZInInsertionOrder) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    parent->addChild(Node::create(), -1, 5);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 4, 1, 3}));

    parent->getChildByTag(1)->setZOrder(5);  // reordering counts as arriving again
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 4, 3, 1}));
    // Tag 4 goes from z-order 0 to 10, past both children at 5, and so ends up last.
    parent->reorderChild(parent->getChildByTag(4), 10);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 3, 1, 4}));
}

// A board has hundreds of children in a few long runs of equal z-order, and pieces come, go and
// change z-order within and across those runs, alone or many at once. Against a plain list kept by
// the rules (sorted by z-order, a child added or reordered goes last among its equals), every step
// keeps the same order.
TEST_F(NodeTree, LongRunsOfEqualZKeepTheirOrderThroughAddsRemovalsAndReorders) {
    Node* parent = Node::create();
    std::vector<std::pair<int, Node*>> model;  // (z-order, child) in the expected order
    // Inserting before the first entry with a strictly greater z-order puts the child after its
    // equals. With z-orders -5, 21, 21, 1000, a new 21 lands just before the 1000.
    const auto place = [&](Node* child, int z) {
        auto at = std::find_if(model.begin(), model.end(), [z](const auto& entry) { return entry.first > z; });
        model.insert(at, {z, child});
    };
    // The child must be in the model, because erasing at end() is undefined.
    const auto forget = [&](Node* child) {
        model.erase(std::find_if(model.begin(), model.end(), [child](const auto& entry) { return entry.second == child; }));
    };
    // 1000 fills three of the seven places, so about three in seven draws fall into one long run,
    // while the other values give neighbours on both sides of it.
    const int zOrders[] = {0, 1000, 1000, 1000, 21, 1200000, -5};
    unsigned seed = 12345;
    // The fixed seed repeats the same steps on every run, so a failing step number can be
    // reproduced. The result comes from the upper bits because the low bits of such a generator
    // repeat after short cycles. The bound must not be zero.
    const auto next = [&seed](unsigned bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    for (int step = 0; step < 3000; ++step) {
        // Below 40 children every step is an add. This builds up the runs and also guarantees that
        // the later picks from the model have a non-zero bound.
        const unsigned what = model.size() < 40 ? 0 : next(4);
        const int z = zOrders[next(7)];
        if (what == 3) {  // several at once, in any order; now and then one twice, or a stranger
            std::vector<Node*> several;
            // Picks up to 11 children with replacement, so one child may already appear twice
            // here.
            for (unsigned n = next(12); n > 0; --n) several.push_back(model[next(static_cast<unsigned>(model.size()))].second);
            // One time in four an awkward entry is added: the first pick again, a null pointer if
            // nothing was picked, or a new node without a parent.
            if (next(4) == 0) several.push_back(next(2) ? several.empty() ? nullptr : several.front() : Node::create());
            parent->reorderChildren(several, z);
            // The model moves the listed children one by one, so a child listed twice ends where
            // its last mention puts it: A, B, A leaves B before A. Null and the stranger are
            // passed over, as reorderChildren must do.
            for (Node* child : several) {
                if (!child || child->getParent() != parent) continue;
                forget(child);
                place(child, z);
            }
        } else if (what == 0) {
            Node* child = Node::create();
            parent->addChild(child, z, step);
            place(child, z);
        } else {
            Node* child = model[next(static_cast<unsigned>(model.size()))].second;
            // Both a removal and a reorder take the child out of the model, but only the reorder
            // puts it back, behind its new equals.
            forget(child);
            if (what == 1) {
                parent->removeChild(child, true);
            } else {
                child->setZOrder(z);
                place(child, z);
            }
        }
        std::vector<Node*> expected;
        for (const auto& entry : model) expected.push_back(entry.second);
        // Stops at the first difference, since every later step would compare orders that have
        // already drifted apart.
        ASSERT_EQ(parent->getChildren(), expected) << "after step " << step;
    }
    Node* stranger = Node::create();
    parent->reorderChild(stranger, 3);  // not a child: nothing moves
    EXPECT_EQ(parent->getChildrenCount(), model.size());
    EXPECT_EQ(stranger->getZOrder(), 0);
}

// The child at z-order 2 is added first, yet the lookup finds the one at z-order 1, so child order
// decides and not time of arrival. Removal by tag takes just that one match and leaves the other
// to be found next.
TEST_F(NodeTree, TagLookupFindsTheFirstChildInChildOrder) {
    Node* parent = Node::create();
    Node* late = Node::create();
    Node* early = Node::create();
    parent->addChild(late, 2, 7);
    parent->addChild(early, 1, 7);
    EXPECT_EQ(parent->getChildByTag(7), early);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), late);
}

TEST_F(NodeTree, ANewParentHoldsOnlyItsOwnChildrenWhateverParentsWereDestroyedBefore) {
    // Destroyed parents' child lists are handed on to new parents.
    for (int count : {1, 4, 16, 17}) {
        SCOPED_TRACE(count);
        // Made with new instead of create() so that the release below destroys the parent at once,
        // without waiting for the pool to drain. Each child gives up its creator's reference too,
        // which leaves the parent as its sole owner.
        auto* old = new Node();
        std::vector<engine::WeakRef<Node>> oldChildren;
        for (int i = 0; i < count; ++i) {
            auto* child = new Node();
            old->addChild(child);
            oldChildren.emplace_back(child);
            child->release();
        }
        old->release();
        for (const auto& child : oldChildren) EXPECT_TRUE(child.expired());
        auto* fresh = Node::create();
        Node* only = Node::create();
        fresh->addChild(only);
        EXPECT_EQ(fresh->getChildren(), std::vector<Node*>{only});
    }
}

// The refused add must change nothing on either side: the child stays with its first parent and
// the second stays empty. The capture is set up before the calls so that the assertion lands in
// it.
TEST_F(NodeTree, AddingANodeThatHasAParentIsRefusedWithAnAssertion) {
    engine::LogCapture log;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(log.contains("Assert failed"));
}

// Each hook reaches the parent before the child, and the whole tree has had one hook before the
// next begins. A node can therefore rely on its children having entered when its own "entered"
// arrives.
TEST_F(NodeTree, LifecycleHooksReachChildrenWhenTheyJoinAndLeaveTheStage) {
    auto* outer = kpxtest::ProbeLayer::create(&journal, "outer");
    auto* inner = kpxtest::ProbeLayer::create(&journal, "inner");
    outer->addChild(inner);
    EXPECT_TRUE(journal.empty());  // not on the stage yet
    scene->addChild(outer);
    EXPECT_EQ(journal, (kpxtest::Journal{"outer:enter", "inner:enter", "outer:entered", "inner:entered"}));
    journal.clear();
    outer->removeFromParentAndCleanup(true);
    EXPECT_EQ(journal, (kpxtest::Journal{"outer:exiting", "inner:exiting", "outer:exit", "inner:exit",
                                         "outer:cleanup", "inner:cleanup"}));
}

TEST_F(NodeTree, RemovalWithCleanupStopsActionsAndSchedulesForGood) {
    Node* node = Node::create();
    // The frame below drains the pool and the removal drops the scene's reference, so without this
    // the node would be gone before it is added again.
    node->retain();
    scene->addChild(node);
    int ticks = 0;
    node->schedule("tick", [&](float) { ++ticks; });
    node->runAction(engine::MoveBy::create(1, {60, 0}));
    frames(1);
    node->removeFromParentAndCleanup(true);
    scene->addChild(node);
    frames(5);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // A move of 60 units in one second covers 1 unit in the single frame that ran. The five frames
    // after the return add nothing because the action was dropped, not paused.
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
    node->release();
}

// The action advances with frames on the stage only: 1 unit in the first frame, none in the five
// spent away, and 1 more after the return, which makes 2.
TEST_F(NodeTree, RemovalWithoutCleanupKeepsActionsForWhenTheNodeReturns) {
    Node* node = Node::create();
    node->retain();
    scene->addChild(node);
    node->runAction(engine::MoveBy::create(1, {60, 0}));
    frames(1);
    node->removeFromParentAndCleanup(false);
    frames(5);  // off the stage: paused
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
    scene->addChild(node);
    frames(1);
    EXPECT_NEAR(node->getPositionX(), 2, 1e-3);
    node->release();
}

TEST_F(NodeTree, ANodeCanRemoveItselfOrASiblingFromItsOwnEnterHook) {
    auto* parent = Node::create();
    auto* first = kpxtest::ProbeLayer::create(&journal, "first");
    auto* second = kpxtest::ProbeLayer::create(&journal, "second");
    parent->addChild(first);
    parent->addChild(second);
    struct Remover : Node {
        Node* victim = nullptr;
        void onEnter() override {
            Node::onEnter();
            // When the victim is the node itself this may drop the last reference, so it has to
            // stay the last statement and nothing may touch a member after it.
            victim->removeFromParent();
        }
    };
    auto* remover = new Remover();
    remover->victim = second;
    remover->autorelease();
    first->addChild(remover);
    scene->addChild(parent);  // ASan: the walk over children must survive the removal
    EXPECT_EQ(second->getParent(), nullptr);

    // A lone child that takes itself away (and with it the last reference) while being walked.
    auto* lone = new Remover();
    lone->victim = lone;
    auto* holder = Node::create();
    holder->addChild(lone);
    engine::WeakRef<Node> watched(lone);
    lone->release();  // only the holder keeps it now
    scene->addChild(holder);
    // The weak handle shows that the node was really destroyed and not just detached, although its
    // own hook was running when it left.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

// However many children a node has, entering and leaving the stage reach each of them once,
// and a child that a sibling's hook takes away before its turn is skipped.
TEST_F(NodeTree, EnterAndExitReachEveryChildHoweverManyAndSkipOnesTakenAway) {
    struct Remover : Node {
        Node* victim = nullptr;
        void onEnter() override {
            Node::onEnter();
            victim->removeFromParent();
        }
    };
    for (int count : {2, 7, 8, 40}) {
        SCOPED_TRACE(count);
        auto* parent = Node::create();
        std::vector<Node*> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(Node::create());
            parent->addChild(children.back());
        }
        auto* remover = new Remover();
        // The victim is the last child, so the walk has to pass all the others after the removal
        // before it reaches the gap.
        remover->victim = children.back();
        remover->autorelease();
        parent->addChild(remover, -1);  // enters first
        scene->addChild(parent);
        for (int i = 0; i + 1 < count; ++i) EXPECT_TRUE(children[i]->isRunning()) << i;
        // Reading the removed child is still valid here because no frame has run, so the pool
        // keeps its reference.
        EXPECT_FALSE(children.back()->isRunning());
        EXPECT_EQ(children.back()->getParent(), nullptr);
        parent->removeFromParent();
        for (int i = 0; i + 1 < count; ++i) EXPECT_FALSE(children[i]->isRunning()) << i;
    }
}

// One placement of a node, with a point in its own space and the world position that matches it.
// The point is converted both ways, so neither scale may be zero.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Vec2 local;
    Vec2 world;
};

class NodeTransform : public kpxtest::EngineTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, ConvertsBetweenNodeAndWorldSpace) {
    const TransformCase& c = GetParam();
    Node* parent = Node::create();
    // The parent's offset is part of each expected world point, so a conversion that stopped at
    // the parent's space would fail.
    parent->setPosition(100, 200);
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    parent->addChild(node);
    expectNear(node->convertToWorldSpace(c.local), c.world);
    expectNear(node->convertToNodeSpace(c.world), c.local);
}

// The expected points follow from the 40 by 20 size and the parent at (100, 200). In
// scaled_about_anchor, (40, 20) lies (20, 10) from the centre anchor, which the scales 2 and 3
// turn into (40, 30), giving (140, 230). In rotated_clockwise, 90 degrees turns (10, 0) into (0,
// -10), giving (100, 190).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    ::testing::Values(
        TransformCase{"origin_anchor", {10, 10}, {0, 0}, 1, 1, 0, {0, 0}, {110, 210}},
        TransformCase{"centre_anchor", {10, 10}, {0.5f, 0.5f}, 1, 1, 0, {20, 10}, {110, 210}},
        TransformCase{"scaled_about_anchor", {0, 0}, {0.5f, 0.5f}, 2, 3, 0, {40, 20}, {140, 230}},
        TransformCase{"rotated_clockwise", {0, 0}, {0, 0}, 1, 1, 90, {10, 0}, {100, 190}},
        TransformCase{"rotated_about_centre", {0, 0}, {0.5f, 0.5f}, 1, 1, 180, {40, 20}, {80, 190}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(NodeTree, AnchorRelativeConversionAndBoundingBox) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setScale(2);
    scene->addChild(node);
    expectNear(node->convertToWorldSpaceAR({0, 0}), {100, 100});
    // These conversions measure from the anchor instead of the corner. The point is 10 units to
    // its right in the world, which at scale 2 is 5 units in the node.
    expectNear(node->convertToNodeSpaceAR({110, 100}), {5, 0});
    // Scale 2 makes the box 80 by 40, centred on (100, 100), so it starts at (60, 80). The quarter
    // turn below swaps its width and height.
    engine::Rect box = node->boundingBox();
    EXPECT_NEAR(box.minX(), 60, 1e-3);
    EXPECT_NEAR(box.minY(), 80, 1e-3);
    EXPECT_NEAR(box.size.width, 80, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    node->setRotation(90);
    box = node->boundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
}

// The anchor is left at its default, and the layer's own (0, 0) still converts to exactly its
// position.
TEST_F(NodeTree, LayersPutTheirOriginAtTheirPositionWhateverTheAnchor) {
    auto* layer = engine::Layer::create();
    layer->setPosition(30, 40);
    scene->addChild(layer);
    expectNear(layer->convertToWorldSpace({0, 0}), {30, 40});
}

// The switch belongs to the child that takes on its parent's opacity, not to the parent. Once it
// is on, the child's full 255 is scaled by the parent's 128 and shows as 128.
TEST_F(NodeTree, DisplayedOpacityCascadesOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

// The two axes are independent: flipping x leaves y unflipped, and setting the y scale leaves x at
// 1.
TEST_F(NodeTree, AppearancePropertiesRoundTrip) {
    Node* node = Node::create();
    node->setVisible(false);
    node->setColor({10, 20, 30});
    node->setFlipX(true);
    node->setScaleY(0.5f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_TRUE(node->isFlipX());
    EXPECT_FALSE(node->isFlipY());
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getScaleY(), 0.5f);
}
