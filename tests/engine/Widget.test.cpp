/*
 * Checks widgets built in code or taken from the sample layout: finding a descendant by name, hit
 * testing, button pictures, bar fill, atlas label size, and how check boxes and sliders answer
 * touches. The state tests need no scene and ask the widget straight after setting it. The touch
 * tests load a group into the scene, send taps or drags through the host at world points that
 * pointIn works out from fractions of a widget, then read the widget and the recorded events.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"

using namespace engine::ui;
using engine::Rect;
using engine::Vec2;

namespace {

class UiWidget : public kpxtest::UiTest {
protected:
    template <class T>
    static T* named(const std::string& name) {
        T* widget = T::create();
        widget->setName(name);
        return widget;
    }
};

}  // namespace

// ---- the base widget ----

TEST_F(UiWidget, GetChildByNameFindsTheFirstMatchDepthFirstThroughAnyNode) {
    // The tree is root > branch > plain > deep, with later directly under root. A breadth-first
    // search would meet later first, so the expected result tells the two orders apart.
    Panel* root = named<Panel>("root");
    Panel* branch = named<Panel>("branch");
    engine::Node* plain = engine::Node::create();  // not a widget, searched through
    Button* deep = named<Button>("target");
    Button* later = named<Button>("target");
    root->addChild(branch);
    branch->addChild(plain);
    plain->addChild(deep);
    root->addChild(later);

    EXPECT_EQ(root->getChildByName("target"), deep);  // before the shallower one that comes later
    EXPECT_EQ(findWidgetByName(root, "target"), deep);
    // Captures from here on, so the count of 2 below belongs to the two failed look-ups.
    engine::LogCapture log;
    EXPECT_EQ(root->getChildByName("root"), nullptr);  // only what is below
    EXPECT_EQ(root->getChildByName(""), nullptr);      // unnamed widgets are never found
    EXPECT_EQ(log.count("UI: no widget named"), 2);
}

TEST_F(UiWidget, HitTestUsesTheContentRectangleInWorldSpaceAndTheVisibilityAbove) {
    Panel* holder = Panel::create();  // world origin (100, 100), everything inside doubled
    holder->setPosition(100, 100);
    holder->setScale(2);
    Button* button = Button::create();  // world rectangle (120, 120) to (220, 160)
    button->setAnchorPoint({0, 0});
    button->setPosition(10, 10);
    button->setContentSize({50, 20});
    holder->addChild(button);
    scene->addChild(holder);

    // Both corners of the rectangle count as hits; one unit outside on either axis is a miss.
    struct Case {
        Vec2 point;
        bool hits;
    } cases[] = {{{170, 140}, true}, {{120, 120}, true}, {{220, 160}, true}, {{119, 140}, false}, {{170, 161}, false}};
    for (const Case& c : cases) EXPECT_EQ(button->hitTest(c.point), c.hits) << c.point.x << "," << c.point.y;

    // Turned about (120, 120), the doubled width of 100 points down and the doubled height of 40
    // points right. The button now covers (120, 20) to (160, 120), which holds (140, 70) but no
    // longer (170, 140).
    button->setRotation(90);  // a quarter turn clockwise about its lower left corner
    EXPECT_FALSE(button->hitTest({170, 140}));
    EXPECT_TRUE(button->hitTest({140, 70}));

    // Back to the rectangle that held (170, 140), so the miss below can come from the hidden scene
    // alone, two levels above the button.
    button->setRotation(0);
    scene->setVisible(false);
    EXPECT_FALSE(button->hitTest({170, 140}));
}

// ---- widget kinds ----

TEST_F(UiWidget, AButtonShowsThePictureOfItsState) {
    Button* button = Button::create();
    button->loadTextures("normal.png", "pressed.png", "disabled.png");
    // Disabled and not bright both show the disabled picture, and both come before highlighted:
    // the last case is enabled and highlighted, yet not bright.
    struct Case {
        bool enabled, bright, highlighted;
        const char* texture;
    } cases[] = {
        {true, true, false, "normal.png"},    {true, true, true, "pressed.png"},
        {false, true, false, "disabled.png"}, {true, false, true, "disabled.png"},
    };
    for (const Case& c : cases) {
        button->setEnabled(c.enabled);
        button->setBright(c.bright);
        button->setHighlighted(c.highlighted);
        EXPECT_EQ(button->getCurrentTexture(), c.texture);
    }
    button->loadTextures("only.png");
    button->setHighlighted(true);
    EXPECT_EQ(button->getCurrentTexture(), "only.png");  // no pressed picture: the normal one
}

TEST_F(UiWidget, ALoadingBarFillsItsPercentFromItsStartingEnd) {
    LoadingBar* bar = LoadingBar::create();
    bar->setContentSize({200, 10});
    // 25 percent of 200 is 50 wide, and from the right it starts at 200 - 50 = 150. A percent of
    // 150 counts as 100, and -5 as 0, which leaves an empty rectangle at the right end.
    struct Case {
        LoadingBarDirection direction;
        int percent;
        Rect filled;
    } cases[] = {
        {LoadingBarDirection::LEFT, 25, {0, 0, 50, 10}},  {LoadingBarDirection::RIGHT, 25, {150, 0, 50, 10}},
        {LoadingBarDirection::LEFT, 150, {0, 0, 200, 10}}, {LoadingBarDirection::RIGHT, -5, {200, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        EXPECT_EQ(bar->getFilledRect(), c.filled) << c.percent;
    }
    // The bar keeps the limited value, not the -5 it was given last.
    EXPECT_EQ(bar->getPercent(), 0);
}

TEST_F(UiWidget, AnAtlasLabelIsAsWideAsItsGlyphs) {
    LabelAtlas* label = LabelAtlas::create();
    label->setProperty("0", "digits.png", 42, 60, '0');
    // Four glyphs of 42 make 168. An empty text has no width but keeps the glyph height.
    label->setText("1234");
    EXPECT_EQ(label->getContentSize(), engine::Size(168, 60));
    label->setText("");
    EXPECT_EQ(label->getContentSize(), engine::Size(0, 60));
}

TEST_F(UiWidget, ACheckBoxTapFlipsItsSelectionAndTellsItsListenerBeforeTheTouchEnds) {
    TouchGroup* group = loadGroup("ui/sample.json");
    auto* box = find<CheckBox>(group, "sample_sound");
    ASSERT_NE(box, nullptr);
    record(box);
    // Writes into the same list as record(), which makes the order of the two listeners' events
    // visible.
    box->addEventListener([this](CheckBox*, CheckBoxEventType type) {
        events.push_back(type == CheckBoxEventType::SELECTED ? "SELECTED" : "UNSELECTED");
    });

    host->tap(pointIn(box));
    EXPECT_TRUE(box->isSelected());
    host->tap(pointIn(box));
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"sample_sound:BEGAN", "SELECTED", "sample_sound:ENDED",
                                                "sample_sound:BEGAN", "UNSELECTED", "sample_sound:ENDED"}));

    events.clear();
    host->touchDown(pointIn(box));
    host->touchUp(pointIn(box, {3, 0.5f}));  // released beside it
    frames(1);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(events, (std::vector<std::string>{"sample_sound:BEGAN", "sample_sound:CANCELED"}));
}

TEST_F(UiWidget, DraggingASliderPutsItsPercentUnderTheFingerAndAListenerMaySnapIt) {
    TouchGroup* group = loadGroup("ui/sample.json");
    auto* slider = find<Slider>(group, "sample_music");
    ASSERT_NE(slider, nullptr);
    int changes = 0;
    slider->addEventListener([&](Slider* sender, SliderEventType) {
        ++changes;
        EXPECT_EQ(sender, slider);
    });

    // The sample starts at 92 percent, so the drag begins on the ball. Letting go at 0.4 of the
    // width gives 40.
    host->drag(pointIn(slider, {0.92f, 0.5f}), pointIn(slider, {0.4f, 0.5f}));
    EXPECT_EQ(slider->getPercent(), 40);
    EXPECT_GT(changes, 0);

    host->drag(pointIn(slider, {0.4f, 0.5f}), pointIn(slider, {1.5f, 0.5f}));  // past the end
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(slider->getBallPosition(), Vec2(400, 20));

    // The pause screen's switch: snap to 10 or 92 from inside the listener.
    slider->addEventListener([&](Slider* sender, SliderEventType) {
        // Calls setPercent from within the slider's own change event, so the value set here must
        // win over the one from the finger.
        sender->setPercent(sender->getPercent() <= 50 ? 10 : 92);
    });
    host->drag(pointIn(slider, {0.92f, 0.5f}), pointIn(slider, {0.4f, 0.5f}));
    EXPECT_EQ(slider->getPercent(), 10);
    // 60 percent under the finger is above 50, so it snaps to 92.
    host->drag(pointIn(slider, {0.1f, 0.5f}), pointIn(slider, {0.6f, 0.5f}));
    EXPECT_EQ(slider->getPercent(), 92);
}
