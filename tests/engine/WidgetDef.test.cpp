/*
 * Feeds JSON text to parseLayout and checks the definitions it fills in, without building a
 * widget. Usable input gives a LayoutDef with a tree of widget definitions and a list of
 * animations; an unknown child type adds a warning and loading goes on. Unusable input makes the
 * call return false and leaves a message that starts with the path of the bad member. The sample
 * comes from the test resources, the other layouts are written in place.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/ui/WidgetDef.h"

using namespace engine::ui;
using engine::Vec2;

namespace {

// A file that cannot be opened also ends up as an empty string. Both cases show as a failed parse
// in the test that calls this, not as a crash here.
std::string readSample() {
    const char* resources = std::getenv("KPX_TEST_RESOURCES");
    if (!resources) return "";  // CTest sets it; without it the parse fails and says so
    std::ifstream in(std::string(resources) + "/ui/sample.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Looks depth first, a definition before its children, and returns null when nothing matches. The
// result points into def, so the layout must stay alive and unchanged while it is used.
const WidgetDef* findDef(const WidgetDef& def, const std::string& name) {
    if (def.name == name) return &def;
    for (const WidgetDef& child : def.children)
        if (const WidgetDef* found = findDef(child, name)) return found;
    return nullptr;
}

}  // namespace

TEST(UiWidgetDef, TheSampleLayoutParsesIntoItsTreeAndAnimations) {
    LayoutDef layout;
    ParseIssues issues;
    // Fatal on failure, since everything below reads the parsed layout.
    ASSERT_TRUE(parseLayout(readSample(), layout, issues)) << issues.error;
    EXPECT_TRUE(issues.warnings.empty());
    EXPECT_EQ(layout.designSize, engine::Size(720, 1280));

    const WidgetDef* panel = findDef(layout.root, "sample_panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->type(), WidgetType::Panel);
    EXPECT_EQ(panel->position, Vec2(360, 640));
    EXPECT_EQ(panel->anchor, Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->children.size(), 7u);
    // std::get throws when the variant holds another type, so reading the members also proves that
    // the right kind of properties was stored.
    auto& background = std::get<PanelProps>(panel->props);
    EXPECT_EQ(background.backgroundColor, (engine::Color3B{40, 40, 80}));
    EXPECT_EQ(background.backgroundOpacity, 200);

    const WidgetDef* ok = findDef(layout.root, "sample_ok");  // two levels further down
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->tag, 50013);
    auto& button = std::get<ButtonProps>(ok->props);
    EXPECT_EQ(button.pressed, "UI/sample/ok_down.png");
    EXPECT_EQ(button.titleText, "OK");
    EXPECT_EQ(std::get<SliderProps>(findDef(layout.root, "sample_music")->props).percent, 92);
    auto& score = std::get<AtlasLabelProps>(findDef(layout.root, "sample_score")->props);
    EXPECT_EQ(score.glyphWidth, 42);
    EXPECT_EQ(score.firstChar, '0');

    ASSERT_EQ(layout.animations.size(), 2u);
    const AnimationDef* add = layout.findAnimation("Add");
    ASSERT_NE(add, nullptr);
    // The last key frame is 30 and the rate 60: 30 / 60 = 0.5 seconds.
    EXPECT_FLOAT_EQ(add->durationSeconds(), 0.5f);
    const KeyFrameDef& start = add->tracks[0].frames[0];
    EXPECT_EQ(start.scale, Vec2(0.5f, 0.5f));  // one number scales both axes
    EXPECT_EQ(start.opacity, 0);
    // The key frame gives no rotation, and that stays distinct from a given 0, such as the opacity
    // above.
    EXPECT_FALSE(start.rotation.has_value());
    const AnimationDef* remove = layout.findAnimation("Remove");
    EXPECT_EQ(remove->frameRate, 60);
    // An array sets the axes apart, x to 1.2 and y to 0.8, unlike the single number in "Add".
    EXPECT_EQ(remove->tracks[1].frames[1].scale, Vec2(1.2f, 0.8f));
    EXPECT_EQ(layout.findAnimation("Missing"), nullptr);
}

TEST(UiWidgetDef, OmittedMembersTakeTheDefaultsOfTheirType) {
    // Two defaults depend on the type: a panel is anchored at its lower left corner and the others
    // at their centre, and touch is on for button, checkbox and slider. The values checked against
    // constants in the loop are common to the eight types.
    struct Case {
        const char* type;
        Vec2 anchor;
        bool touchEnabled;
    } cases[] = {
        {"panel", {0, 0}, false},        {"button", {0.5f, 0.5f}, true},      {"image", {0.5f, 0.5f}, false},
        {"checkbox", {0.5f, 0.5f}, true}, {"slider", {0.5f, 0.5f}, true},      {"progressbar", {0.5f, 0.5f}, false},
        {"atlaslabel", {0.5f, 0.5f}, false}, {"text", {0.5f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LayoutDef layout;
        ParseIssues issues;
        // The two raw strings close around the type name, giving for example {"root": {"type":
        // "panel"}}.
        ASSERT_TRUE(parseLayout(std::string(R"({"root": {"type": ")") + c.type + R"("}})", layout, issues))
            << issues.error;
        const WidgetDef& def = layout.root;
        // Turns the parsed type back into its name, so parsing and naming must agree. The text is
        // compared, not the pointers.
        EXPECT_STREQ(widgetTypeName(def.type()), c.type);
        EXPECT_EQ(def.anchor, c.anchor);
        EXPECT_EQ(def.touchEnabled, c.touchEnabled);
        EXPECT_EQ(def.tag, -1);
        EXPECT_EQ(def.scale, Vec2(1, 1));
        EXPECT_TRUE(def.visible && def.enabled);
        EXPECT_EQ(def.opacity, 255);
    }
    // A progress bar has defaults of its own beyond the common ones: full, and filling from the
    // left. The design size has a default too, as the text gives none.
    LayoutDef bar;
    ParseIssues issues;
    ASSERT_TRUE(parseLayout(R"({"root": {"type": "progressbar"}})", bar, issues));
    EXPECT_EQ(std::get<ProgressBarProps>(bar.root.props).percent, 100);
    EXPECT_EQ(std::get<ProgressBarProps>(bar.root.props).direction, engine::ui::LoadingBarDirection::LEFT);
    EXPECT_EQ(bar.designSize, engine::Size(720, 1280));
}

TEST(UiWidgetDef, KeyFramesAreOrderedByFrameWhateverTheirOrderInTheFile) {
    LayoutDef layout;
    ParseIssues issues;
    // The file order is 20, 0, 10. The frame at 10 sets no value at all and is still accepted.
    ASSERT_TRUE(parseLayout(R"({"root": {"type": "panel"}, "animations": [{"name": "a", "frameRate": 30, "tracks": [
        {"widget": "w", "frames": [{"frame": 20, "opacity": 0}, {"frame": 0, "opacity": 255}, {"frame": 10}]}]}]})",
                            layout, issues))
        << issues.error;
    const auto& frames = layout.animations[0].tracks[0].frames;
    EXPECT_EQ(frames[0].frame, 0);
    EXPECT_EQ(frames[1].frame, 10);
    EXPECT_EQ(frames[2].frame, 20);
    // The length comes from the highest frame, 20 at 30 a second. Taking the last one in the file
    // would give 10 / 30.
    EXPECT_FLOAT_EQ(layout.animations[0].durationSeconds(), 20.0f / 30);
}

TEST(UiWidgetDef, AChildOfAnUnknownTypeIsSkippedWithAWarningAndTheRestLoads) {
    LayoutDef layout;
    ParseIssues issues;
    ASSERT_TRUE(parseLayout(R"({"root": {"type": "panel", "children": [
        {"type": "scrollview", "children": [{"type": "button", "name": "inside"}]},
        {"type": "button", "name": "kept"}]}})",
                            layout, issues));
    // The unknown widget goes together with what it holds: the button "inside" is not moved up to
    // the root, or there would be two children.
    ASSERT_EQ(layout.root.children.size(), 1u);
    EXPECT_EQ(layout.root.children[0].name, "kept");
    ASSERT_EQ(issues.warnings.size(), 1u);
    // The index is the place in the file. In the result, children[0] is already the button that
    // was kept.
    EXPECT_NE(issues.warnings[0].find("root.children[0]: unknown widget type \"scrollview\""), std::string::npos);
}

TEST(UiWidgetDef, AnUnusableFileFailsWithAnErrorSayingWhere) {
    // The same unknown type that is a warning for a child is an error for the root, as no tree
    // would be left. 1e39 is a valid JSON number and fits a double, but lies beyond the largest
    // float, about 3.4e38.
    struct Case {
        std::string json;
        const char* error;  // the start of the expected message
    } cases[] = {
        {R"({"root": {"type": "panel"})", "malformed JSON at offset"},
        {"", "malformed JSON at offset 0"},
        {"[]", "expected an object at the top level"},
        {"{}", "root: missing"},
        {R"({"root": {"name": "x"}})", "root.type: missing"},
        {R"({"root": {"type": "scrollview"}})", "root: unknown widget type \"scrollview\""},
        {R"({"root": {"type": 3}})", "root.type: expected a string"},
        {R"({"root": {"type": "panel", "position": [1]}})", "root.position: expected an array of 2 numbers"},
        {R"({"root": {"type": "panel", "tag": "7"}})", "root.tag: expected an integer"},
        {R"({"root": {"type": "panel", "opacity": 300}})", "root.opacity: expected an integer from 0 to 255"},
        {R"({"root": {"type": "panel", "color": [1, 2]}})", "root.color: expected an array of 3 integers"},
        {R"({"root": {"type": "panel", "size": [1e39, 1]}})", "root.size: number out of range"},
        {R"({"root": {"type": "panel", "children": {}}})", "root.children: expected an array of widgets"},
        {R"({"root": {"type": "panel", "children": [{"type": "button", "visible": 1}]}})",
         "root.children[0].visible: expected true or false"},
        {R"({"root": {"type": "panel", "children": [7]}})", "root.children[0]: expected a widget object"},
        {R"({"root": {"type": "progressbar", "direction": "up"}})", "root.direction: expected \"left\" or \"right\""},
        {R"({"root": {"type": "slider", "percent": 101}})", "root.percent: expected an integer from 0 to 100"},
        {R"({"root": {"type": "atlaslabel", "firstChar": "01"}})", "root.firstChar: expected a string of one character"},
        {R"({"root": {"type": "panel"}, "animations": {}})", "animations: expected an array of animations"},
        {R"({"root": {"type": "panel"}, "animations": [{"tracks": []}]})", "animations[0].name: missing"},
        {R"({"root": {"type": "panel"}, "animations": [{"name": "a", "frameRate": 0}]})",
         "animations[0].frameRate: expected a number above 0"},
        {R"({"root": {"type": "panel"}, "animations": [{"name": "a", "tracks": [{"frames": []}]}]})",
         "animations[0].tracks[0].widget: missing"},
        {R"({"root": {"type": "panel"}, "animations": [{"name": "a", "tracks": [{"widget": "w", "frames": [{"frame": -1}]}]}]})",
         "animations[0].tracks[0].frames[0].frame: expected a number from 0 up"},
        {R"({"root": {"type": "panel"}, "animations": [{"name": "a", "tracks": [{"widget": "w", "frames": [{"frame": 1, "scale": "big"}]}]}]})",
         "animations[0].tracks[0].frames[0].scale: expected a number or an array of 2 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Fresh for each case, so a message from the case before cannot satisfy this one.
        LayoutDef layout;
        ParseIssues issues;
        EXPECT_FALSE(parseLayout(c.json, layout, issues));
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(issues.error.rfind(c.error, 0), 0u) << issues.error;
    }
}

TEST(UiWidgetDef, TreesNestedBeyondTheLimitAreRefusedWithoutExhaustingTheStack) {
    // The brackets are balanced, so the text is well-formed JSON and the depth is the one thing
    // wrong with it. 10000 levels are far more than the 64 allowed, so the parser has to stop on
    // its way down.
    std::string json = R"({"root": )";
    for (int i = 0; i < 10000; ++i) json += R"({"type": "panel", "children": [)";
    for (int i = 0; i < 10000; ++i) json += "]}";
    json += "}";
    LayoutDef layout;
    ParseIssues issues;
    EXPECT_FALSE(parseLayout(json, layout, issues));
    // Prints 200 characters at most, in case the message carries a very long path.
    EXPECT_NE(issues.error.find("nested deeper than 64"), std::string::npos) << issues.error.substr(0, 200);
}
