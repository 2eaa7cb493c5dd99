/*
 * Builds the level map and turns taps and the back key into dialogs or a return to the welcome
 * screen. init calls initBg, which loads the layout, wires its buttons through listenTo and then
 * has initMenu build the level grid. A touch runs from mainBtCallback through scaleAction to
 * normalCallback, which picks the action by the widget's tag. actisRuning is set on release and
 * blocks further touches until a timer clears it. Dialogs hang on the running scene, where the
 * back key finds them by tag.
 */
#include "kpx_LevelScene.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "OpJni.h"
#include "kpx_BuyGold.h"
#include "kpx_ConfigData.h"
#include "kpx_FreeCoins.h"
#include "kpx_Gift.h"
#include "kpx_Menu.h"
#include "kpx_MenuKit.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"
#include "kpx_Welcome.h"
#include "kpx_loadingLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/nodes/ScrollView.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TouchGroup.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

const char* const kLayoutFile = "Level_UI.ExportJson";
const char* const kBackground = "kpx_LevelPhoto/bg_game.jpg";
constexpr float kFadeSeconds = 0.1f;

void click() { kpx_SoundController::shareSoundController()->effectSound("btnClick"); }

engine::Scene* runningScene() { return engine::Director::instance().getRunningScene(); }

// Null when no scene is running. The callers' dynamic_cast also passes over a node of another
// class that carries the same tag.
engine::Node* dialogOnTop(int tag) {
    engine::Scene* running = runningScene();
    return running ? running->getChildByTag(tag) : nullptr;
}

// The back key closes the dialog on top, as its own close button does; false when none is open.
bool closeDialogOnTop() {
    if (auto* freeCoins = dynamic_cast<kpx_FreeCoins*>(dialogOnTop(kpx_LevelScene::kFreeCoinsDialogTag))) {
        freeCoins->removecallBack();
        return true;
    }
    if (auto* shop = dynamic_cast<kpx_BuyGold*>(dialogOnTop(kpx_LevelScene::kShopDialogTag))) {
        shop->removeCallBack();
        return true;
    }
    if (auto* gift = dynamic_cast<kpx_Gift*>(dialogOnTop(kpx_LevelScene::kGiftTag))) {
        gift->closegiftbox();
        return true;
    }
    return false;
}

void addDialog(engine::Node* dialog, int zOrder, int tag) {
    if (engine::Scene* running = runningScene(); running && dialog) running->addChild(dialog, zOrder, tag);
}

}  // namespace

engine::Scene* kpx_LevelScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (kpx_LevelScene* layer = create()) scene->addChild(layer, 0, kMapTag);
    return scene;
}

kpx_LevelScene* kpx_LevelScene::create() {
    auto* layer = new kpx_LevelScene();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kpx_LevelScene::init() {
    if (!Layer::init()) return false;
    actisRuning = false;
    initBg();
    setKeypadEnabled(true);
    setTouchEnabled(true);
    return true;
}

void kpx_LevelScene::initBg() {
    kpx_MenuKit::addWindowBackground(this, kBackground);
    engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
    Widget* tree = engine::ui::LayoutReader::instance().widgetFromFile(kLayoutFile);
    // Without the layout there is no level grid either, since initMenu comes last here. init still
    // succeeds, so goldLabel, levelNode and scrollView can be null later.
    if (!group || !tree) return;
    group->addWidget(tree);
    addChild(group);
    group->setTouchPriority(kLayoutTouchPriority);
    // Must be set before the calls below: fitLayoutToScreen and listenTo look their widgets up
    // through uiLayer.
    uiLayer = group;
    fitLayoutToScreen(tree);

    listenTo("btn_back", kBackTag);
    listenTo("btn_shop", kShopTag);
    // Asked once, while the map is built; an offer that turns up later does not change these
    // buttons. Without one the coin button stays visible but disabled.
    const bool rewardsOffered = OpJni::callIsVideoReady() || OpJni::hasOffer();
    if (Widget* freeCoins = listenTo("btn_FreeCoins", kFreeCoinsTag); freeCoins && !rewardsOffered) {
        freeCoins->setVisible(false);
        freeCoins->setEnabled(false);
    }
    Widget* coins = listenTo("btn_coins", kFreeCoinsTag);
    coinsPlus = group->getWidgetByName("btn_add");
    if (!rewardsOffered) {
        if (coins) coins->setEnabled(false);
        if (coinsPlus) coinsPlus->setVisible(false);
    }
    goldLabel = dynamic_cast<engine::ui::LabelAtlas*>(group->getWidgetByName("AtlasLabel_coins"));
    refreshGoldLable();
    initMenu();
}

// The layout is drawn for 720 x 1280: on a wider screen it is centred across, and on a taller
// one its header is held at the top (the scroll view takes the height in between).
void kpx_LevelScene::fitLayoutToScreen(Widget* tree) {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    tree->setPosition(tree->getPosition() + engine::Vec2(std::max(0.0f, (visible.width - kDesignWidth) / 2), 0));
    if (Widget* header = uiLayer->getWidgetByName("level_top"))
        header->setPosition(header->getPosition() + engine::Vec2(0, extraHeight()));
}

// Both the header's shift and the scroll view's added height use this value, so they stay matched.
// A screen 1400 high gives 120.
float kpx_LevelScene::extraHeight() {
    return std::max(0.0f, engine::Director::instance().getVisibleSize().height - kDesignHeight);
}

Widget* kpx_LevelScene::listenTo(const char* name, int tag) {
    Widget* widget = uiLayer->getWidgetByName(name);
    if (!widget) return nullptr;
    widget->setTag(tag);
    widget->addTouchEventListener([this](Widget* sender, TouchEventType type) { mainBtCallback(sender, type); });
    return widget;
}

int kpx_LevelScene::levelCount() {
    return kpx_ConfigData::SharedConfigData()->getIntByKey("max_level", 1, kMostLevels, kDefaultMaxLevel);
}

// A negative offset lowers the grid so that higher rows show. With 99 levels, unlock level 10 and
// no current level, rowsBelow is 1 and level 11 lies in row (99 - 11) / 3 = 29; the offset is 220
// * (1 - 29) = -6160, which puts row 28 at the view's bottom edge.
float kpx_LevelScene::initialOffsetY(int levels, int unlockLevel, int currentLevel) {
    int focus = unlockLevel;
    // A current level more than two behind the unlock level moves the focus back to it: unlock
    // level 20 and current level 5 give focus 7.
    if (currentLevel != 0 && focus - currentLevel > 2) focus = currentLevel + 2;
    // The first levels have few rows above them, so more rows go below: three up to focus 2, two
    // for focus 3 to 5, one from 6 on.
    int rowsBelow = 3;
    if (focus >= 6 && unlockLevel >= 6) {
        rowsBelow = 1;
    } else if (focus >= 3 && unlockLevel >= 3) {
        rowsBelow = 2;
    }
    // The level before the focus is then in the three lowest rows, which show at offset 0. With 99
    // levels this begins at focus 92: (99 - 91) / 3 = 2.
    if (rowFromBottom(levels, focus - 1) <= 2) return 0;
    return kRowHeight * static_cast<float>(rowsBelow - rowFromBottom(levels, focus + 1));
}

void kpx_LevelScene::initMenu() {
    const int levels = levelCount();
    kpx_UserData* user = kpx_UserData::sharedUserData();
    user->setMaxLevel(levels);
    const engine::Size visible = engine::Director::instance().getVisibleSize();

    levelNode = engine::Node::create();
    levelNode->setContentSize({visible.width, kRowHeight * static_cast<float>(rowCount(levels))});
    const int unlock = user->GetUnlockLevel();
    for (int level = 1; level <= levels; ++level) {
        kpx_Menu* button = kpx_Menu::create(level, level <= unlock + 1);
        const float w = button->getContentSize().width;
        // Three buttons leave four equal gaps: on a width of 720, buttons 180 wide give a gap of
        // 45 and centres at 135, 360 and 585.
        const float gap = (visible.width - 3 * w) / 4;
        const int column = (level - 1) % 3;
        const float x = gap + w / 2 + static_cast<float>(column) * (gap + w);
        // y grows upwards, so level 1 gets the highest row: with 99 levels that is row 32, at y =
        // 220 * 32 + 110 = 7150 in a grid 7260 high.
        const float y = kRowHeight * static_cast<float>(rowFromBottom(levels, level)) + kRowHeight / 2;
        button->setPosition(x, y);
        levelNode->addChild(button, 0, level);
    }

    scrollView = engine::ScrollView::create({visible.width, kViewHeight + extraHeight()}, levelNode);
    scrollView->setContentSize(levelNode->getContentSize());
    scrollView->setTouchPriority(kScrollTouchPriority);
    scrollView->setBounceable(true);
    scrollView->setPosition(0, kViewBottom);
    scrollView->setContentOffset({0, 0}, false);
    scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    addChild(scrollView);

    // A list shorter than the view rests at the view's top rather than bouncing there later.
    const float offset = initialOffsetY(levels, unlock, user->CurrentLevel);
    const float restingOffset = std::clamp(offset, scrollView->minContainerOffset().y, scrollView->maxContainerOffset().y);
    scrollView->setContentOffsetInDuration({0, restingOffset}, 0);

    // The gift box goes on the running scene, which cannot be this map's own while scene() is
    // still building it, so opening has to wait.
    if (kpx_ConfigData::isShowGiftLayer) scheduleOnce("showGift", [this](float dt) { showGift(dt); }, kGiftDelay);
}

kpx_Menu* kpx_LevelScene::getLevelButton(int level) const {
    return levelNode ? dynamic_cast<kpx_Menu*>(levelNode->getChildByTag(level)) : nullptr;
}

void kpx_LevelScene::refreshGoldLable() {
    if (!goldLabel) return;
    goldLabel->setText(std::to_string(engine::SettingsStore::instance().getIntegerForKey("USER_GOLD", 0)));
}

void kpx_LevelScene::keyBackClicked() {
    if (closeDialogOnTop()) {
        // The label does not follow the stored gold by itself, and a dialog may have changed it.
        refreshGoldLable();
        return;
    }
    backToMainScene(nullptr);
}

// ---- actions ----

void kpx_LevelScene::backToMainScene(engine::Ref* sender) {
    (void)sender;
    click();
    engine::RefPtr<kpx_LevelScene> keepAlive(this);
    removeFromParentAndCleanup(true);
    engine::Director::instance().replaceScene(engine::TransitionFade::create(kFadeSeconds, kpx_Welcome::scene(0)));
}

void kpx_LevelScene::menuToVideo(engine::Ref* sender) {
    (void)sender;
    click();
    kpx_FreeCoins::show(kFreeCoinsDialogTag);
}

void kpx_LevelScene::ToBuyGold(engine::Ref* sender) {
    (void)sender;
    click();
    addDialog(kpx_BuyGold::create(), kShopDialogZOrder, kShopDialogTag);
}

void kpx_LevelScene::showGift(float dt) {
    (void)dt;
    openGiftBox();
}

void kpx_LevelScene::openGiftBox() { addDialog(kpx_Gift::create(), kGiftZOrder, kGiftTag); }

// ---- press feedback ----

void kpx_LevelScene::mainBtCallback(Widget* sender, TouchEventType type) {
    if (actisRuning) return;
    scaleAction(type, sender);
}

void kpx_LevelScene::scaleAction(TouchEventType type, Widget* widget) {
    // Set at the release, before the action runs, so that no second button can start while this
    // one's feedback plays.
    if (type == TouchEventType::ENDED) actisRuning = true;
    // The callback can come after the map is gone; the weak reference then makes it do nothing.
    engine::WeakRef<kpx_LevelScene> self(this);
    kpx_MenuKit::scaleOnPress(widget, type, [self, widget] {
        if (self) self->normalCallback(widget);
    });
}

void kpx_LevelScene::normalCallback(Widget* widget) {
    engine::RefPtr<kpx_LevelScene> keepAlive(this);  // going back removes the map
    switch (widget->getTag()) {
        case kBackTag: backToMainScene(widget); break;
        case kFreeCoinsTag: menuToVideo(widget); break;
        case kShopTag:
        case kShopTag2: ToBuyGold(widget); break;
        default: break;
    }
    // Scheduled for a tag without an action too; otherwise actisRuning would stay set and the
    // buttons would ignore every later touch. After going back, keepAlive is what keeps this call
    // valid.
    scheduleOnce("wait_update_actisRuning", [this](float dt) { wait_update_actisRuning(dt); }, kBusySeconds);
}

void kpx_LevelScene::wait_update_actisRuning(float dt) {
    (void)dt;
    actisRuning = false;
}
