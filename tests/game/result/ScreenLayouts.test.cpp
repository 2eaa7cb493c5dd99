// What the modal screens need of their layout files and of each other: every widget they look
// up (with its kind and tag), every UI animation they play, pictures that exist, the back key
// left alone while any of them shows, and the native ad's place.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <variant>

#include "ScreenFixture.h"
#include "engine/ui/LayoutReader.h"
#include "kpx_Atlas.h"
#include "kpx_Faile.h"
#include "kpx_Item.h"
#include "kpx_Lull.h"
#include "kpx_RateLayer.h"
#include "kpx_Reborn.h"
#include "kpx_Win.h"
#include "support/ScreenShapes.h"

namespace {

using engine::ui::WidgetDef;
using engine::ui::WidgetType;

// A widget the screen looks up by name. It is compared with the first widget of that name found in
// a walk of the layout from its root.
struct Wanted {
    const char* name;
    WidgetType type;
    int tag;  // -1: any
};

// What one layout file must hold. An empty animation list just skips that part of the test, while
// the widgets and pictures are still checked.
struct LayoutCase {
    const char* file;
    std::vector<Wanted> widgets;
    std::vector<const char*> animations;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.file; }

constexpr WidgetType kButton = WidgetType::Button, kImage = WidgetType::Image, kPanel = WidgetType::Panel,
                     kSlider = WidgetType::Slider, kDigits = WidgetType::AtlasLabel;

// A new lookup or animation in a screen needs its entry here, since the test checks only what is
// listed. A tag is given where it must match exactly; the other widgets are matched by name and
// kind alone.
const std::vector<LayoutCase> kLayouts = {
    {"Win_UI.ExportJson",
     {{"win_panel", kPanel, -1}, {"Panel_btn_next", kPanel, -1}, {"btn_next", kButton, 50013},
      {"btn_menu", kButton, 50015}, {"score", kDigits, -1}, {"win_1star", kImage, -1}, {"win_2star", kImage, -1},
      {"win_3star", kImage, -1}, {"win_1star_2", kImage, -1}, {"win_2star_2", kImage, -1},
      {"win_3star_2", kImage, -1}},
     {"Add", "star", "on", "Remove"}},
    {"Lose_UI.ExportJson",
     {{"lose_panel", kPanel, -1}, {"Panel_btn_restart", kPanel, -1}, {"btn_restart", kButton, 50021},
      {"btn_menu", kButton, 50022}, {"score", kDigits, -1}},
     {"Add", "Remove"}},
    {"Reborn_UI.ExportJson",
     {{"reborn_panel", kPanel, -1}, {"btn_close", kButton, 50023}, {"btn_free", kButton, 50024},
      {"btn_offer", kButton, 50025}, {"reborn_btn_buy", kButton, 50026}, {"btn_coins", kButton, 50027},
      {"btn_add", kImage, -1}, {"AtlasLabel_coins", kDigits, -1}, {"AtlasLabel_321", kDigits, -1},
      {"reborn_moves", kImage, -1}, {"reborn_time", kImage, -1}},
     {"Add", "Remove"}},
    {"FreeCoins_UI.ExportJson",
     {{"btn_close", kButton, 50010}, {"btn_free", kButton, 50011}, {"btn_offer", kButton, 50012}},
     {"Add", "Remove"}},
    {"Buy_UI.ExportJson",
     {{"btn_buy_0.99", kButton, 101}, {"btn_buy_4.99", kButton, 102}, {"btn_buy_9.99", kButton, 103},
      {"btn_buy_19.99", kButton, 104}, {"btn_buy_49.99", kButton, 105}, {"buy_btn_close", kButton, 50033}},
     {"Add", "on", "Remove"}},
    {"Play_UI.ExportJson",
     {{"play_panel", kPanel, -1}, {"btn_ADplay", kButton, 100}, {"btn_close", kButton, -1},
      {"AtlasLabel_23", kDigits, -1}},
     {"Add", "Remove"}},
    {"Paused_UI.ExportJson",
     {{"paused_panel", kPanel, -1}, {"Panel_btn_menu", kPanel, -1}, {"btn_menu", kButton, 50018},
      {"btn_restart", kButton, 50020}, {"btn_resume", kButton, 50019}, {"music_slider", kSlider, 50017},
      {"voice_slider", kSlider, 50016}},
     {"Add", "Remove"}},
    {"Rate_UI.ExportJson",
     {{"btn_rate", kButton, 55}, {"btn_close", kButton, 56}, {"Image_fuhuo", kImage, -1}, {"Image_rate", kImage, -1}},
     {}},
    {"Item_UI.ExportJson",
     {{"item_btn_close", kButton, 50034}, {"reborn_btn_buy", kButton, 50035}, {"btn_coins", kButton, 50037},
      {"btn_add", kImage, -1}, {"item_a", kImage, -1}, {"item_text", WidgetType::Text, -1},
      {"AtlasLabel_321", kDigits, -1}, {"AtlasLabel_coins", kDigits, -1}},
     {}},
};

// Walks depth first, a parent before its children. emplace keeps the first entry of a repeated
// name, so later widgets of that name are ignored. Unnamed widgets are left out but their children
// are still visited. The map points into the tree of `def`, which has to outlive it.
void indexWidgets(const WidgetDef& def, std::map<std::string, const WidgetDef*>& byName) {
    if (!def.name.empty()) byName.emplace(def.name, &def);
    for (const WidgetDef& child : def.children) indexWidgets(child, byName);
}

// Gathers the picture names of a widget and everything below it. The visitor is instantiated for
// each kind of properties the variant can hold, and kinds without a branch here, such as text, add
// nothing. A new kind of widget with pictures needs its own branch, or its files go unchecked.
void collectPictures(const WidgetDef& def, std::set<std::string>& out) {
    std::visit(
        [&out](const auto& props) {
            using P = std::decay_t<decltype(props)>;
            // These must be `if constexpr`: the branch that does not apply is dropped at compile
            // time, whereas a plain `if` would need every properties type to have a
            // backgroundImage.
            if constexpr (std::is_same_v<P, engine::ui::PanelProps>) out.insert(props.backgroundImage);
            if constexpr (std::is_same_v<P, engine::ui::ButtonProps>)
                out.insert({props.normal, props.pressed, props.disabled});
            if constexpr (std::is_same_v<P, engine::ui::ImageProps>) out.insert(props.texture);
            if constexpr (std::is_same_v<P, engine::ui::SliderProps>)
                out.insert({props.bar, props.ball, props.progress});
            if constexpr (std::is_same_v<P, engine::ui::AtlasLabelProps>) out.insert(props.glyphImage);
        },
        def.props);
    for (const WidgetDef& child : def.children) collectPictures(child, out);
}

class ScreenLayouts : public ::testing::TestWithParam<LayoutCase> {
protected:
    // The search paths are replaced, not extended, so a layout of the same name in another
    // directory cannot satisfy the test. FileUtils is shared by the whole test program, hence the
    // old paths are kept and put back in TearDown.
    void SetUp() override {
        m_paths = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({kpxtest::shippedResources()});
    }
    void TearDown() override { engine::FileUtils::instance().setSearchPaths(m_paths); }

private:
    std::vector<std::string> m_paths;
};

TEST_P(ScreenLayouts, HoldWhatTheScreenLooksUpAndPlays) {
    const LayoutCase& c = GetParam();
    // Held to the end of the test, because the map below stores pointers into this layout.
    std::shared_ptr<const engine::ui::LayoutDef> layout = engine::ui::LayoutReader::instance().layoutFromFile(c.file);
    ASSERT_NE(layout, nullptr) << c.file;

    std::map<std::string, const WidgetDef*> byName;
    indexWidgets(layout->root, byName);
    for (const Wanted& wanted : c.widgets) {
        const auto found = byName.find(wanted.name);
        // Has to be an ASSERT: the next lines dereference the iterator, which is not possible at
        // the end of the map.
        ASSERT_NE(found, byName.end()) << c.file << ": " << wanted.name;
        EXPECT_EQ(found->second->type(), wanted.type) << wanted.name;
        if (wanted.tag != -1) {
            EXPECT_EQ(found->second->tag, wanted.tag) << wanted.name;
        }
    }
    for (const char* name : c.animations) {
        const engine::ui::AnimationDef* animation = layout->findAnimation(name);
        ASSERT_NE(animation, nullptr) << c.file << ": " << name;
        // A track names the widget it moves. A name that is not in the layout would leave that
        // part of the animation without a target.
        for (const auto& track : animation->tracks) EXPECT_TRUE(byName.count(track.widget)) << track.widget;
    }

    std::set<std::string> pictures;
    collectPictures(layout->root, pictures);
    pictures.erase("");
    // Being a set, it checks a picture used by several widgets only once.
    for (const std::string& picture : pictures)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(KPX_PICTURES_DIR) / picture)) << picture;
}

// The test is named by the part of the file name before the first underscore, "Win" for
// "Win_UI.ExportJson", as gtest allows no dot in a name. Two files with the same prefix would
// clash.
INSTANTIATE_TEST_SUITE_P(Files, ScreenLayouts, ::testing::ValuesIn(kLayouts), [](const auto& param) {
    std::string name = param.param.file;
    return name.substr(0, name.find('_'));
});

// ---- the screens on a game scene ----------------------------------------------------------

using kpxtest::ScreenTest;

// How to build one screen, and the tag and z-order it is added with. `make` is a function and not
// a finished screen, because a screen can only be made once the test has its game scene.
struct ScreenCase {
    const char* name;
    std::function<kpx_ModalLayer*(kpx_Scene*)> make;
    int tag, zOrder;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// Returns a factory and creates nothing yet: the table of cases is built before any test has set
// up the engine. The screen gets its scene before the caller adds it as a child.
template <class Screen>
std::function<kpx_ModalLayer*(kpx_Scene*)> maker() {
    return [](kpx_Scene* game) {
        Screen* screen = Screen::create();
        screen->setkpx_Scene(game);
        return screen;
    };
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one of the fixture.
class ModalScreens : public ScreenTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ModalScreens, TheBackKeyDoesNothingWhileTheScreenShows) {
    // Started to the end of the goal panel, so the scene is already registered for keys and a back
    // key that got through would have something to act on.
    startGame(MOVES, true);
    game->PauseGame();
    kpx_ModalLayer* screen = GetParam().make(game);
    game->addChild(screen, GetParam().zOrder, GetParam().tag);
    frames(30);
    // Counted after the opening frames, so that only the back key can account for a change. The
    // count also catches another dialog opened under a different tag.
    const unsigned children = game->getChildrenCount();

    host->pressBack();
    frames(30);
    EXPECT_EQ(game->getChildByTag(GetParam().tag), screen);
    EXPECT_EQ(game->getChildrenCount(), children);
    EXPECT_FALSE(leftForLoadingLayer());
}

// The game is not paused here, unlike in the back key test, so a tap that passed through the
// screen would find a running HUD.
TEST_P(ModalScreens, TouchesOutsideTheButtonsReachNothingBelow) {
    startGame(MOVES, true);
    kpx_ModalLayer* screen = GetParam().make(game);
    game->addChild(screen, GetParam().zOrder, GetParam().tag);
    frames(30);
    engine::ui::Widget* pause = engine::ui::findWidgetByName(hud(), "btn_paused");
    ASSERT_NE(pause, nullptr);
    host->tap(pause->getWorldPosition());
    frames(30);
    // The pause screen has this tag itself, so in its case the same object must still be there. In
    // the other cases a child with this tag would mean the tap reached the HUD's button.
    EXPECT_EQ(game->getChildByTag(kpx_Scene::kPauseTag), GetParam().tag == kpx_Scene::kPauseTag ? screen : nullptr);
    EXPECT_FALSE(screen->isBusy());
}

const ScreenCase kModalScreens[] = {
    {"win", maker<kpx_Win>(), kpx_Scene::kWinTag, kpx_Scene::kResultZOrder},
    {"lose", maker<kpx_Faile>(), kpx_Scene::kLoseTag, kpx_Scene::kResultZOrder},
    {"reborn", maker<kpx_Reborn>(), kpx_Scene::kRebornTag, kpx_Scene::kRebornZOrder},
    {"pause", maker<kpx_Lull>(), kpx_Scene::kPauseTag, kpx_Scene::kPauseZOrder},
    {"rate", maker<kpx_RateLayer>(), kpx_Scene::kRateTag, kpx_Scene::kResultZOrder},
    {"booster",
     [](kpx_Scene* game) {
         // The booster dialog is made for a given booster button and takes its scene through
         // another setter, so maker() does not fit it. The first button of the bar stands for all
         // of them.
         kpx_Item* item = kpx_Item::scene(game->getBoard()->getSkills()[0]);
         item->setGameScene(game);
         return item;
     },
     kpx_Scene::kItemDialogTag, kpx_Scene::kItemDialogZOrder}};

INSTANTIATE_TEST_SUITE_P(All, ModalScreens, ::testing::ValuesIn(kModalScreens),
                         [](const auto& param) { return std::string(param.param.name); });

// Each case is a pair of screen and shape, so every dialog is laid out on every screen shape.
class ModalScreensOnShapes : public ScreenTest,
                             public ::testing::WithParamInterface<std::tuple<ScreenCase, kpxtest::ScreenShape>> {};

// The lowest point of what the dialog shows, on the screen.
float lowestShown(const engine::Node* node) {
    // Starts at the largest float, which is also the result when nothing is shown. Only
    // descendants count, not `node` itself, whose own box is what the caller compares with. A
    // hidden child is skipped with its whole subtree, while a child without size is still searched
    // for visible ones.
    float lowest = std::numeric_limits<float>::max();
    for (const engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        const engine::Size size = child->getContentSize();
        if (size.width > 0 && size.height > 0) {
            const engine::Vec2 a = child->convertToWorldSpace({0, 0});
            const engine::Vec2 b = child->convertToWorldSpace({size.width, size.height});
            // Takes the lower of two opposite corners, as a negative scale would put the top one
            // below.
            lowest = std::min({lowest, a.y, b.y});
        }
        lowest = std::min(lowest, lowestShown(child));
    }
    return lowest;
}

// Whatever the screen's shape, a dialog keeps the proportions of its art (a coin stays round,
// text keeps its shape), shows whole, and ends where its content does (no empty band at its foot).
TEST_P(ModalScreensOnShapes, TheDialogIsUndistortedAndWholeOnTheScreen) {
    const auto& [screenCase, shape] = GetParam();
    // Has to come before startGame, so that the scene and the dialog are laid out for this shape.
    shape.use();
    startGame(MOVES, true);
    game->PauseGame();
    kpx_ModalLayer* screen = screenCase.make(game);
    game->addChild(screen, screenCase.zOrder, screenCase.tag);
    frames(60);
    ASSERT_NE(screen->getLayout(), nullptr);
    ASSERT_FALSE(screen->getLayout()->getChildren().empty());
    const engine::Node* dialog = screen->getLayout()->getChildren().front();
    const engine::Vec2 origin = dialog->convertToWorldSpace({0, 0});
    // Measures how long 100 units of the dialog are on the screen along each axis. With a uniform
    // scale of 0.8 both give 80; stretched to 0.9 across, they give 90 and 80, and the message
    // reports 1.125.
    const float across = dialog->convertToWorldSpace({100, 0}).distance(origin);
    const float up = dialog->convertToWorldSpace({0, 100}).distance(origin);
    EXPECT_NEAR(across, up, 0.01) << "drawn " << across / up << " times wider than it is";
    const engine::Size size = dialog->getContentSize();
    const engine::Vec2 far = dialog->convertToWorldSpace({size.width, size.height});
    const engine::Size visible = director().getVisibleSize();
    EXPECT_GE(std::min(origin.x, far.x), 0);
    EXPECT_LE(std::max(origin.x, far.x), visible.width);
    EXPECT_GE(std::min(origin.y, far.y), 0);
    EXPECT_LE(std::max(origin.y, far.y), visible.height);
    // The limit of 80 is in the dialog's own units and is scaled like the dialog: at half size
    // `up` is 50 and the gap may be 40. If nothing were shown, the huge value from lowestShown
    // would fail here too.
    EXPECT_LE(lowestShown(dialog) - std::min(origin.y, far.y), 80 * up / 100);  // less than a button
}

INSTANTIATE_TEST_SUITE_P(
    All, ModalScreensOnShapes,
    ::testing::Combine(::testing::ValuesIn(kModalScreens), ::testing::ValuesIn(kpxtest::kScreenShapes)),
    [](const auto& param) {
        return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
    });

struct AdCase {
    float panelY, buttonPanelY, panelScale, buttonPanelScale, buttonHeight, visibleHeight;
    float expected;
};

// The first case gives 640 + 60 - 45 = 655 of 1280, where 45 is half the button's height. On 1440
// the panel counts 80 higher, half of the extra 160. In the third the panel's scale halves the
// offset to 30, while the half button grows with the button panel's scale alone, 45 * 2 = 90.
TEST(NativeAdPlace, IsTheFractionOfTheVisibleHeightUnderTheButtonPanel) {
    const AdCase cases[] = {
        {640, 60, 1, 1, 90, 1280, (640 + 60 - 45) / 1280.f},
        {640, 60, 1, 1, 90, 1440, (640 + 80 + 60 - 45) / 1440.f},
        {640, 60, 0.5f, 2, 90, 1280, (640 + 30 - 90) / 1280.f},
    };
    for (const AdCase& c : cases) {
        // The nodes are not attached to each other, so only their own positions, scales and sizes
        // enter the result.
        engine::Node* panel = engine::Node::create();
        engine::Node* buttonPanel = engine::Node::create();
        engine::Node* button = engine::Node::create();
        panel->setPositionY(c.panelY);
        panel->setScale(c.panelScale);
        buttonPanel->setPositionY(c.buttonPanelY);
        buttonPanel->setScale(c.buttonPanelScale);
        button->setContentSize({260, c.buttonHeight});
        EXPECT_FLOAT_EQ(nativeAdFraction(panel, buttonPanel, button, c.visibleHeight), c.expected);
    }
    // No frame runs in this test, so the pool that holds the created nodes is emptied by hand.
    engine::AutoreleasePool::instance().drain();
}

}  // namespace
