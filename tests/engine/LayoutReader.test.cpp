/*
 * Checks how a JSON layout becomes a tree of widgets. A load looks up a cached definition by file
 * name, reads and parses the file if there is none, and builds new widgets from the definition.
 * The tests follow that path from both ends: a sample file read in full, and a definition filled
 * in by hand and built without a file. Others show when the cache hides a change on disk and what
 * a purge brings back. The last one runs a table of bad inputs, pairing each result with its log
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "UiFixture.h"

using namespace engine::ui;
using engine::Vec2;

namespace {

class UiLayoutReader : public kpxtest::UiTest {
protected:
    // The reader is one shared instance, so a definition it has cached outlasts the widgets built
    // from it and stays until a purge.
    LayoutReader& reader() { return LayoutReader::instance(); }
};

}  // namespace

TEST_F(UiLayoutReader, TheSampleBuildsIntoWidgetsOfTheRightKindsWithTheirMembers) {
    Widget* root = reader().widgetFromFile("ui/sample.json");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Panel*>(root), nullptr);
    EXPECT_EQ(root->getName(), "sample_root");

    auto* ok = dynamic_cast<Button*>(root->getChildByName("sample_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 50013);
    // The tag is asked of the button's own parent, so this holds at whatever depth the button sits
    // in the tree.
    EXPECT_EQ(ok->getParent()->getChildByTag(50013), ok);  // the layout's tag is the node tag
    EXPECT_EQ(ok->getPosition(), Vec2(150, 100));
    EXPECT_EQ(ok->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(ok->getPressedTexture(), "UI/sample/ok_down.png");
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_TRUE(ok->isTouchEnabled());

    auto* panel = dynamic_cast<Panel*>(root->getChildByName("sample_panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->hasBackgroundColor());
    EXPECT_EQ(panel->getBackgroundOpacity(), 200);
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->getChildrenCount(), 7u);

    EXPECT_EQ(dynamic_cast<ImageView*>(root->getChildByName("sample_title"))->getTexture(), "UI/sample/title.png");
    auto* caption = dynamic_cast<Label*>(root->getChildByName("sample_caption"));
    EXPECT_EQ(caption->getText(), "Score");
    EXPECT_EQ(caption->getFontSize(), 30);
    EXPECT_EQ(caption->getColor(), (engine::Color3B{255, 220, 0}));
    auto* score = dynamic_cast<LabelAtlas*>(root->getChildByName("sample_score"));
    EXPECT_EQ(score->getContentSize(), engine::Size(42, 60));  // one glyph of "0"
    EXPECT_EQ(dynamic_cast<LoadingBar*>(root->getChildByName("sample_progress"))->getPercent(), 0);
    EXPECT_EQ(dynamic_cast<Slider*>(root->getChildByName("sample_music"))->getPercent(), 92);
    EXPECT_FALSE(dynamic_cast<CheckBox*>(root->getChildByName("sample_sound"))->isSelected());
}

TEST_F(UiLayoutReader, ATreeIsBuiltFromADefinitionWithoutAnyFile) {
    // The defaults for a widget type are the starting point, and the test then sets just the
    // members it wants to see arrive in the built widget.
    WidgetDef def = defaultWidgetDef(WidgetType::Panel);
    def.name = "holder";
    WidgetDef image = defaultWidgetDef(WidgetType::Image);
    image.name = "picture";
    image.scale = {2, 0.5f};
    image.rotation = 30;
    image.visible = false;
    image.opacity = 100;
    image.enabled = false;
    image.touchEnabled = true;
    // The child is copied into its parent here, so its members must be set before this line; a
    // later change to the local variable would not reach the tree.
    def.children.push_back(image);
    WidgetDef label = defaultWidgetDef(WidgetType::AtlasLabel);
    label.size = {999, 999};  // ignored: the text decides
    label.props = AtlasLabelProps{"digits.png", 10, 20, '0', "1234"};
    def.children.push_back(label);

    Widget* root = buildWidgetTree(def);
    ASSERT_EQ(root->getChildrenCount(), 2u);
    // Children are built in the order of the definition, so index 0 is the picture and index 1 the
    // label.
    auto* built = dynamic_cast<ImageView*>(root->getChildren()[0]);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getName(), "picture");
    EXPECT_EQ(built->getScaleX(), 2);
    EXPECT_EQ(built->getScaleY(), 0.5f);
    EXPECT_EQ(built->getRotation(), 30);
    EXPECT_FALSE(built->isVisible());
    EXPECT_EQ(built->getOpacity(), 100);
    // Enabled and touch enabled are separate switches: turning the first off leaves the second as
    // the definition set it.
    EXPECT_FALSE(built->isEnabled());
    EXPECT_TRUE(built->isTouchEnabled());
    // Four characters of 10 x 20 make 40 x 20; the 999 x 999 of the definition has no effect.
    EXPECT_EQ(root->getChildren()[1]->getContentSize(), engine::Size(40, 20));
}

TEST_F(UiLayoutReader, EveryLoadBuildsANewTreeFromOneCachedDefinition) {
    Widget* first = reader().widgetFromFile("ui/sample.json");
    engine::FileUtils::instance().setSearchPaths({});  // the file can no longer be found
    Widget* second = reader().widgetFromFile("ui/sample.json");
    ASSERT_NE(first, nullptr);
    // The search list is empty by now, so this load can only have come from the cached definition.
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(second->getChildByName("sample_ok"), nullptr);

    // Without its cached definition the reader has to go to the file again, and the empty search
    // list now makes the load fail.
    reader().purge();
    engine::LogCapture log;
    EXPECT_EQ(reader().widgetFromFile("ui/sample.json"), nullptr);
    EXPECT_TRUE(log.contains("UI layout \"ui/sample.json\": file not found"));
}

// After a purge every load reads its file again: a changed file builds what it now says, and a
// file's warnings are logged again even when its text is unchanged.
TEST_F(UiLayoutReader, APurgedLayoutIsReadAgainFromItsFile) {
    namespace fs = std::filesystem;
    // The process id in the directory name keeps test processes running at the same time from
    // overwriting each other's layout.
    const fs::path dir = fs::temp_directory_path() / ("kpx-layouts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::FileUtils::instance().setSearchPaths({dir.string()});
    // Opening the stream replaces the old contents, and the temporary stream closes at the end of
    // the statement, so the next load sees the whole text. The unsupported "scrollview" child
    // stands first to cause a warning on every parse.
    const auto write = [&](const char* child) {
        std::ofstream(dir / "edited.json") << R"({ "root": { "type": "panel", "children": [ { "type": "scrollview" },)"
                                           << R"( { "type": "button", "name": ")" << child << R"(" } ] } })";
    };
    // Gives "?" if the load fails or the root does not have exactly one child. A real name
    // therefore also shows that the unsupported child was left out of the tree.
    const auto childOfLoad = [&] {
        Widget* root = reader().widgetFromFile("edited.json");
        return root && root->getChildrenCount() == 1 ? root->getChildren()[0]->getName() : std::string("?");
    };
    // The index is the child's place in the file, so the skipped widget is reported as children[0]
    // although the button takes that place in the built tree.
    const char* const warning = "UI layout \"edited.json\": root.children[0]: unknown widget type \"scrollview\"";

    write("before");
    EXPECT_EQ(childOfLoad(), "before");
    reader().purge();
    {
        // The capture begins after the purge and covers this one load, so the warning it finds
        // cannot be left over from the first load.
        engine::LogCapture log;
        EXPECT_EQ(childOfLoad(), "before");
        EXPECT_TRUE(log.contains(warning));
    }
    write("after");
    EXPECT_EQ(childOfLoad(), "before");  // cached until the purge
    reader().purge();
    EXPECT_EQ(childOfLoad(), "after");
    fs::remove_all(dir);
}

// Every kind of bad input to the UI: one log line naming the problem, and the documented result.
TEST_F(UiLayoutReader, BadInputLogsALineAndGivesTheDocumentedResult) {
    // The sample has to be loaded before the table runs. The name and tag cases search its
    // widgets, and the "Spin" case needs a layout that is loaded but lacks that animation;
    // otherwise it would get the message of the case after it.
    TouchGroup* group = loadGroup("ui/sample.json");
    // Shared by the two animation cases. A callback run inside either call would set it and make
    // that case fail.
    bool doneCalled = false;
    struct Case {
        const char* what;
        // Runs the bad call and tells whether its result is right. The call is put off until the
        // loop invokes it, so that its log line falls inside that case's capture.
        std::function<bool()> givesDocumentedResult;
        // Part of the expected line is enough: the malformed JSON case, for one, stops before the
        // offset number.
        const char* logLine;
    } cases[] = {
        {"missing file", [&] { return reader().widgetFromFile("ui/missing.json") == nullptr; },
         "UI layout \"ui/missing.json\": file not found"},
        {"malformed JSON", [&] { return reader().widgetFromFile("ui/bad_malformed.json") == nullptr; },
         "UI layout \"ui/bad_malformed.json\": malformed JSON at offset"},
        {"wrong type", [&] { return reader().widgetFromFile("ui/bad_types.json") == nullptr; },
         "UI layout \"ui/bad_types.json\": root.children[0].position: expected an array of 2 numbers"},
        {"unknown root type", [&] { return reader().widgetFromFile("ui/bad_root_type.json") == nullptr; },
         "UI layout \"ui/bad_root_type.json\": root: unknown widget type \"scrollview\""},
        {"unknown child type",
         [&] {
             // An unknown type below the root costs just that child, and its sibling "kept" is
             // still built. The same mistake at the root, in the case above, makes the whole load
             // return null.
             Widget* root = reader().widgetFromFile("ui/unknown_child_type.json");
             return root && root->getChildrenCount() == 1 && root->getChildren()[0]->getName() == "kept";
         },
         "root.children[0]: unknown widget type \"scrollview\"; skipped with its children"},
        {"unknown widget name", [&] { return group->getWidgetByName("no_such_widget") == nullptr; },
         "UI: no widget named \"no_such_widget\""},
        {"unknown widget name below a widget",
         [&] { return group->getWidgetByName("sample_panel")->getChildByName("sample_root") == nullptr; },
         "UI: no widget named \"sample_root\" under \"sample_panel\""},
        {"unknown widget tag", [&] { return group->getWidgetByTag(424242) == nullptr; },
         "UI: no widget with tag 424242"},
        {"unknown animation name",
         [&] {
             // The layout is known and the animation is not. The case after this one names a
             // layout that was never loaded, which gives a different message.
             UIAnimationManager::instance().playAnimation("ui/sample.json", "Spin", [&] { doneCalled = true; });
             return !doneCalled;  // not inside the call; see the animation tests for when it comes
         },
         "UI animation \"Spin\": layout \"ui/sample.json\" has no animation of that name"},
        {"animation of a layout that is not loaded",
         [&] {
             UIAnimationManager::instance().playAnimation("ui/never_loaded.json", "Add", [&] { doneCalled = true; });
             return !doneCalled;
         },
         "UI animation \"Add\": no layout \"ui/never_loaded.json\" is loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the count of 1 from including lines logged by earlier
        // cases.
        engine::LogCapture log;
        EXPECT_TRUE(c.givesDocumentedResult());
        // On failure the last captured line is printed as a hint; the check for an empty list
        // comes first because back() needs at least one element.
        EXPECT_EQ(log.count(c.logLine), 1) << (log.lines().empty() ? "(no log line)" : log.lines().back());
    }
}
