/*
 * Checks a menu from the touch to the callback of its item. The fixture puts one item in a menu on
 * the scene, and the callback records who sent it and then runs an optional extra action. Tests
 * send touches through the host, run frames, and compare the item's selection, the menu's state
 * and the recorded senders. Probes with other priorities show who else received a touch. Later
 * tests remove the menu in the middle of a touch or from inside its own callback, where the order
 * of ownership matters.
 */
#include "engine/nodes/Menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NodesFixture.h"
#include "engine/nodes/Sprite.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::MenuItemImage;
using engine::MenuState;
using engine::Vec2;

// A menu at the window centre (360, 640) holding one 40 x 30 item at its origin: the item covers
// x 340..380, y 625..655 in the world.
class MenuTest : public kpxtest::NodesTest {
protected:
    void SetUp() override {
        NodesTest::SetUp();
        // The sender is recorded before the extra action runs, because that action may remove the
        // menu and free it together with the item.
        item = MenuItemImage::create("nodes/box_40x30.png", "nodes/box_40x30.png", [this](engine::Ref* sender) {
            senders.push_back(sender);
            if (onActivate) onActivate();
        });
        menu = Menu::create({item});
        scene->addChild(menu);
    }

    const Vec2 onItem{360, 640};
    const Vec2 offItem{100, 100};
    // Plain pointers that own nothing: the menu lives as long as something else holds it, so a
    // test that removes it must keep its own reference or stop using both pointers.
    MenuItemImage* item = nullptr;
    Menu* menu = nullptr;
    std::vector<engine::Ref*> senders;
    // Empty unless a test sets it, which is why the callback checks it before calling.
    std::function<void()> onActivate;
};

TEST_F(MenuTest, SitsAtTheWindowCentreAndTakesTouchesFirst) {
    EXPECT_EQ(menu->getPosition(), Vec2(360, 640));
    EXPECT_EQ(menu->getTouchPriority(), Menu::kDefaultTouchPriority);
    EXPECT_EQ(item->getContentSize(), engine::Size(40, 30));
}

TEST_F(MenuTest, AnItemReleasedUnderTheFingerIsActivatedOnce) {
    host->touchDown(onItem);
    frames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getState(), MenuState::TrackingTouch);
    EXPECT_EQ(menu->getSelectedItem(), item);
    EXPECT_TRUE(senders.empty());
    host->touchUp(onItem);
    frames(1);
    // Exactly one entry, and the sender is the item rather than the menu.
    EXPECT_EQ(senders, std::vector<engine::Ref*>{item});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), MenuState::Waiting);
}

TEST_F(MenuTest, OnlyAReleaseOverTheItemActivatesIt) {
    struct Case {
        std::string name;
        std::vector<Vec2> moves;
        Vec2 release;
        bool selectedBeforeRelease;
        size_t activations;
    };
    // Selection follows the moves, but activation also depends on where the finger lifts. In
    // "released elsewhere" no move is sent, so the item is still selected, yet the release at
    // (100, 100) does not activate it. In the last case (370, 630) is back inside x 340..380, y
    // 625..655.
    for (const Case& c : {Case{"moved off", {Vec2(360, 700)}, Vec2(360, 700), false, 0},
                          Case{"released elsewhere", {}, Vec2(100, 100), true, 0},
                          Case{"moved off and back", {Vec2(500, 640), Vec2(370, 630)}, Vec2(370, 630), true, 1}}) {
        senders.clear();
        host->touchDown(onItem);
        frames(1);
        for (Vec2 move : c.moves) {
            host->touchMove(move);
            frames(1);
        }
        EXPECT_EQ(item->isSelected(), c.selectedBeforeRelease) << c.name;
        host->touchUp(c.release);
        frames(1);
        EXPECT_EQ(senders.size(), c.activations) << c.name;
    }
}

TEST_F(MenuTest, AnUnreachableItemLeavesTheTouchToOthers) {
    struct Case {
        std::string name;
        std::function<void()> make;
        std::function<void()> undo;
    };
    engine::Node* holder = engine::Node::create();
    // Leaving the parent may drop the last reference, so the menu is retained until the holder has
    // taken it; the release after that balances the retain.
    menu->retain();
    menu->removeFromParent();
    holder->addChild(menu);
    menu->release();
    scene->addChild(holder);
    // Each case puts the menu into a state where the touch should pass it by, then undoes it so
    // that the next case starts from a working menu. The last case changes nothing and taps beside
    // the item instead.
    for (const Case& c : {Case{"disabled item", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }},
                          Case{"hidden item", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }},
                          Case{"disabled menu", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
                          Case{"hidden parent", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); }},
                          Case{"no item there", [] {}, [] {}}}) {
        // Made anew for each case, so its count of touches starts at zero.
        kpxtest::TouchProbe behind(0, true);
        c.make();
        host->tap(c.name == "no item there" ? offItem : onItem);
        EXPECT_EQ(behind.began, 1) << c.name;
        EXPECT_TRUE(senders.empty()) << c.name;
        c.undo();
    }
    // With all changes undone the same tap activates the item, which shows that the states above
    // caused the silence and not a broken setup.
    host->tap(onItem);
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, PriorityDecidesWhoGetsTheTouchAndTheMenuSwallowsIt) {
    // Lower numbers come first. The menu's default beats 0, so the probe behind it sees nothing.
    kpxtest::TouchProbe behind(0, true);
    host->tap(onItem);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(behind.began, 0);

    // At -200 the dialog is ahead of the menu and takes the tap, so the number of senders stays at
    // 1.
    kpxtest::TouchProbe dialog(-200, true);
    host->tap(onItem);
    EXPECT_EQ(dialog.began, 1);
    EXPECT_EQ(senders.size(), 1u);

    // Changing the priority of a menu already on the stage takes effect for the next tap: -300
    // puts it ahead of the dialog, whose count stays at 1.
    menu->setTouchPriority(-300);
    host->tap(onItem);
    EXPECT_EQ(dialog.began, 1);
    EXPECT_EQ(senders.size(), 2u);
}

TEST_F(MenuTest, TheHitTestFollowsTheItemsPlaceAndScaleInTheWorld) {
    item->setPosition(100, 0);  // world centre (460, 640)
    item->setScale(2);          // 80 x 60: x 420..500, y 610..670
    // The first point is 5 units inside the upper right corner. The second lies exactly on the
    // lower left corner, which counts as a hit.
    for (Vec2 p : {Vec2(495, 665), Vec2(420, 610)}) {
        senders.clear();
        host->tap(p);
        EXPECT_EQ(senders.size(), 1u) << p.x << "," << p.y;
    }
    // The item's old centre, a point 5 units past the right edge and one 5 units above the top.
    for (Vec2 p : {Vec2(360, 640), Vec2(505, 640), Vec2(460, 675)}) {
        senders.clear();
        host->tap(p);
        EXPECT_TRUE(senders.empty()) << p.x << "," << p.y;
    }
}

TEST_F(MenuTest, ACancelledTouchUnselectsWithoutActivating) {
    host->touchDown(onItem);
    frames(1);
    host->touchCancel(onItem);
    frames(1);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(senders.empty());
    // A fresh tap works again, so the cancelled touch has not left the menu waiting for its end.
    host->tap(onItem);
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, AMenuLeavingTheStageMidTouchLetsGoOfItsItem) {
    // Holds the menu, and through it the item, after the scene lets go; the checks below still
    // read both.
    engine::RefPtr<Menu> keep(menu);
    host->touchDown(onItem);
    frames(1);
    menu->removeFromParent();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), MenuState::Waiting);
    // The finger was down when the menu left, so its release still arrives and must not activate
    // the item.
    host->touchUp(onItem);
    frames(1);
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTest, AnItemsCallbackMayRemoveAndFreeItsOwnMenu) {
    // Watches the menu without owning it; a counted reference here would keep it alive and defeat
    // the test.
    engine::WeakRef<Menu> watched(menu);
    onActivate = [this] { menu->removeFromParent(); };
    frames(1);  // the pool lets go: the scene is the menu's only owner
    host->tap(onItem);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_TRUE(watched.expired());
    // Nothing is left to hit. A freed menu still registered for touches would be reached by this
    // tap.
    host->tap(onItem);
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, AMenuItemSpriteShowsTheImageOfItsState) {
    engine::Sprite* normal = engine::Sprite::create("nodes/box_40x30.png");
    engine::Sprite* pressed = engine::Sprite::create("nodes/box_40x30.png");
    engine::Sprite* disabled = engine::Sprite::create("nodes/box_40x30.png");
    auto* full = engine::MenuItemSprite::create(normal, pressed, disabled, {});
    auto* plain = engine::MenuItemSprite::create(engine::Sprite::create("nodes/panel_90x60.png"), nullptr, {});
    // The item takes its images as children and anchors them at their lower left corner, so they
    // fill its box.
    EXPECT_EQ(normal->getParent(), full);
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(plain->getContentSize(), engine::Size(90, 60));

    struct Case {
        bool enabled;
        bool selected;
        engine::Node* shown;
    };
    // Being disabled outranks being selected: with enabled false the disabled image shows for both
    // values of selected.
    for (const Case& c : {Case{true, false, normal}, Case{true, true, pressed}, Case{false, false, disabled},
                          Case{false, true, disabled}}) {
        full->setEnabled(c.enabled);
        c.selected ? full->selected() : full->unselected();
        for (engine::Node* image : {static_cast<engine::Node*>(normal), static_cast<engine::Node*>(pressed),
                                    static_cast<engine::Node*>(disabled)})
            EXPECT_EQ(image->isVisible(), image == c.shown) << c.enabled << c.selected;
        plain->setEnabled(c.enabled);
        c.selected ? plain->selected() : plain->unselected();
        // With no pressed or disabled image to switch to, the normal one stays visible in all four
        // states.
        EXPECT_TRUE(plain->getNormalImage()->isVisible());
    }
}

TEST_F(MenuTest, ADisabledItemIgnoresActivation) {
    item->setEnabled(false);
    // Called directly, without a touch, so the refusal has to come from the item itself and not
    // from the menu's search for an item under the finger.
    item->activate();
    EXPECT_TRUE(senders.empty());
    item->setEnabled(true);
    item->activate();
    EXPECT_EQ(senders.size(), 1u);
}

}  // namespace
