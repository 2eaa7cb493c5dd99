#pragma once
// The level map: every level as a button in a vertically scrolling grid of three columns, level 1
// at the top, built from the stored progress each time the map is entered (open levels: up to
// one past the unlock level). The layout "Level_UI.ExportJson" adds the back button, the coin
// balance and the free-coins button (both open free coins) and the coin shop button ("btn_shop",
// tag kShopTag).
//
// Geometry (design points): rows kRowHeight apart from the bottom of the grid, a button centred
// kRowHeight / 2 into its row; the scroll view shows kViewHeight of it from y kViewBottom, and on
// a screen taller than the 720 x 1280 design also the extra height, up to the header. A grid
// whose level count is no multiple of three keeps whole rows, the last one partly filled, so the
// levels stay in reading order. The list opens near the level to play next (initialOffsetY),
// never beyond the scroll view's resting range.
// Ownership: the layer lives in the scene scene() builds, with tag kMapTag (other screens find it
// there to refresh the coin label); the scroll view, the grid node and the widget layer are
// children. Dialogs open on the running scene with their own tags; the back key closes the one
// on top (free coins, then coin shop, then gift box) or goes back to the welcome screen.
// Press feedback of the layout buttons: as on the welcome screen, busy from a release until
// kBusySeconds after the button's action.
// Render thread only.

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace engine {
class ScrollView;
namespace ui {
class LabelAtlas;
class TouchGroup;
}  // namespace ui
}  // namespace engine

class kpx_Menu;

class kpx_LevelScene : public engine::Layer {
public:
    static constexpr int kMapTag = 223344;
    static constexpr int kBackTag = 50006;
    static constexpr int kFreeCoinsTag = 50007;
    static constexpr int kShopTag = 50008;
    static constexpr int kShopTag2 = 50009;
    // Dialogs on the running scene: tags and z-orders.
    static constexpr int kFreeCoinsDialogTag = 898989;
    static constexpr int kFreeCoinsDialogZOrder = 1000;
    static constexpr int kShopDialogTag = 9561;
    static constexpr int kShopDialogZOrder = 300;
    static constexpr int kGiftTag = 5001;
    static constexpr int kGiftZOrder = 500;

    static constexpr int kDefaultMaxLevel = 99;
    static constexpr int kMostLevels = 9999;  // a map of more buttons is refused
    static constexpr float kRowHeight = 220;
    static constexpr float kViewHeight = 880;
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kViewBottom = 200;
    static constexpr int kScrollTouchPriority = -350;
    static constexpr int kLayoutTouchPriority = -1280;
    static constexpr float kBusySeconds = 0.5f;
    static constexpr float kGiftDelay = 0.2f;

    static engine::Scene* scene();
    static kpx_LevelScene* create();
    bool init() override;

    void initBg();
    void initMenu();
    // The coin label shows the stored "USER_GOLD".
    void refreshGoldLable();
    void keyBackClicked() override;

    // ---- actions (the sender may be null) ----
    void backToMainScene(engine::Ref* sender);
    void menuToVideo(engine::Ref* sender);
    void ToBuyGold(engine::Ref* sender);
    void showGift(float dt);
    // Opens the gift box over the running scene (tag kGiftTag, z-order kGiftZOrder); its play
    // goes on to the loading layer.
    static void openGiftBox();

    // ---- press feedback ----
    void mainBtCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    // Runs the released widget's action by its tag, then frees the screen kBusySeconds later.
    void normalCallback(engine::ui::Widget* widget);
    void wait_update_actisRuning(float dt);

    // ---- geometry ----
    // The level count from the config value "max_level": kDefaultMaxLevel when it is missing, and
    // (logged) when it is not a whole number from 1 to kMostLevels; a map without levels would
    // leave the player nowhere to go.
    static int levelCount();
    static int rowCount(int levels) { return (levels + 2) / 3; }
    // The grid row of `level`, counted from the bottom row 0.
    static int rowFromBottom(int levels, int level) { return (3 * rowCount(levels) - level) / 3; }
    // The content offset that opens the list for `levels` levels, the unlock level and the
    // current level (0: none): the row of the level after the focus level shows one, two or
    // three rows above the view's bottom; near the end of the list the list's bottom shows.
    static float initialOffsetY(int levels, int unlockLevel, int currentLevel);

    engine::ScrollView* getScrollView() const { return scrollView; }
    engine::Node* getLevelNode() const { return levelNode; }
    // The button of `level`, or null.
    kpx_Menu* getLevelButton(int level) const;
    engine::ui::TouchGroup* getUILayer() const { return uiLayer; }
    bool isBusy() const { return actisRuning; }

protected:
    kpx_LevelScene() = default;
    // The layout widget `name` with `tag` and this screen's press feedback; null when missing.
    engine::ui::Widget* listenTo(const char* name, int tag);
    void fitLayoutToScreen(engine::ui::Widget* tree);
    // How much taller than the design the screen is (0 when it is not).
    static float extraHeight();

    engine::ScrollView* scrollView = nullptr;      // child
    engine::Node* levelNode = nullptr;             // the scroll view's container
    engine::ui::LabelAtlas* goldLabel = nullptr;   // in uiLayer
    engine::ui::TouchGroup* uiLayer = nullptr;     // child
    engine::ui::Widget* coinsPlus = nullptr;       // in uiLayer
    bool actisRuning = false;
};
