/*
 * Gives modal screens their frame, press handling and ways out. A screen calls buildFrame first,
 * since widget, wireButton and playLayout do nothing useful without a layout; wired buttons then
 * report to mainBtCallback, which passes through scaleAction to the screen's normalCallback unless
 * the busy flag is set. Leaving goes through dismiss, after which the layer may no longer exist.
 * The lookups find the game scene as a tagged child of the running scene.
 */
#include "kpx_ModalLayer.h"

#include "OpJni.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIAnimation.h"
#include "kpx_Atlas.h"
#include "kpx_ConfigData.h"
#include "kpx_Faile.h"
#include "kpx_GameLayer.h"
#include "kpx_MenuKit.h"
#include "kpx_MyArmaturePool.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"
#include "kpx_loadingLayer.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {
constexpr int kMenuMusic = 101;
constexpr char kBusyTimer[] = "modal.busy";
}  // namespace

// ---- set-up --------------------------------------------------------------------------------

bool kpx_ModalLayer::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kLayoutPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool kpx_ModalLayer::ccTouchBegan(engine::Touch*) { return true; }

bool kpx_ModalLayer::buildFrame(const char* file) {
    addChild(engine::LayerColor::create({0, 0, 0, kBackdropOpacity}));
    Widget* layout = engine::ui::LayoutReader::instance().widgetFromFile(file);
    // m_layout stays null here, so later widget lookups give null and no button gets wired.
    if (!layout) return false;

    engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    // The layout is designed at 720 by 1280. In a visible area 1136 high with origin 0 its y is
    // -72, so it overhangs equally at top and bottom.
    layout->setPosition(origin.x + (visible.width - 720) / 2, origin.y + (visible.height - 1280) / 2);

    m_touchGroup = engine::ui::TouchGroup::create();
    m_touchGroup->setTouchPriority(kLayoutPriority);
    m_touchGroup->addWidget(layout);
    addChild(m_touchGroup);
    m_layout = layout;
    m_layoutFile = file;
    return true;
}

Widget* kpx_ModalLayer::widget(const char* name) const {
    if (!m_layout) return nullptr;
    return m_layout->getChildByName(name);
}

Widget* kpx_ModalLayer::wireButton(const char* name, int tag) {
    Widget* button = widget(name);
    if (!button) return nullptr;
    button->setTag(tag);
    // Taken at wiring, before any press, so a button caught in the middle of its scaling is not
    // mistaken for one at rest.
    m_restScales[tag] = button->getScale();
    button->addTouchEventListener([this](Widget* sender, TouchEventType type) { mainBtCallback(sender, type); });
    return button;
}

void kpx_ModalLayer::showStoredScore(int level) const {
    auto* score = dynamic_cast<engine::ui::LabelAtlas*>(widget("score"));
    if (score) score->setText(std::to_string(kpx_UserData::sharedUserData()->GetLevelScore(level)));
}

void kpx_ModalLayer::playLayout(const char* animation, std::function<void()> done) {
    // Without a layout `done` is dropped too, not run at once.
    if (!m_layout) return;
    engine::WeakRef<kpx_ModalLayer> self(this);
    engine::ui::UIAnimationManager::instance().playAnimation(m_layoutFile, animation, [self, done] {
        // The weak handle is tested first because `done` may hold a plain pointer to the layer, as
        // the pause screen's does.
        if (self && done) done();
    });
}

// ---- press feedback ------------------------------------------------------------------------

void kpx_ModalLayer::mainBtCallback(Widget* sender, TouchEventType type) {
    if (m_busy) return;
    scaleAction(sender, type);
}

void kpx_ModalLayer::scaleAction(Widget* button, TouchEventType type) {
    Widget* look = pressLook(button);
    const auto rest = m_restScales.find(button->getTag());
    // A button wired at scale 1.2 shrinks to 0.96 and returns to 1.2; a separate look widget rests
    // at 1, whatever the button's own scale.
    const float scale = look != button || rest == m_restScales.end() ? 1.0f : rest->second;
    // Set as the finger lifts, not when the scaling ends: a new press in that 0.1 s would
    // otherwise replace the sequence and lose its normalCallback.
    if (type == TouchEventType::ENDED) m_busy = true;
    engine::WeakRef<kpx_ModalLayer> self(this);
    kpx_MenuKit::scaleOnPress(
        look, type,
        [self, button] {
            if (self) self->normalCallback(button);
        },
        scale);
}

void kpx_ModalLayer::releaseBusyLater() {
    scheduleOnce(kBusyTimer, [this](float) { m_busy = false; }, kBusySeconds);
}

// ---- leaving -------------------------------------------------------------------------------

void kpx_ModalLayer::dismiss() {
    // Children go first, because the next call may destroy this layer.
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

void kpx_ModalLayer::leaveGameScene(kpx_Scene* scene, bool showGiftLayer) {
    // A null scene or board only skips the hiding; the rest of the exit still runs.
    kpx_Atlas* board = scene ? scene->getBoard() : nullptr;
    if (board && board->getBgClip()) board->getBgClip()->setVisible(false);
    kpx_MyArmaturePool::SharedArmaturePool()->deleteArmature();
    // From here on only the parameters and shared objects are used, no member, since the layer may
    // be gone.
    dismiss();
    OpJni::hiddenNativeAd();
    // Both flags must be set before the loading layer runs, which chooses its destination by them.
    kpx_ConfigData::isShowGiftLayer = showGiftLayer;
    kpx_ConfigData::isShowGameOrLevel = false;
    kpx_loadingLayer::runInNewScene();
    kpx_SoundController::shareSoundController()->backgroundSound(kMenuMusic, true);
}

void kpx_ModalLayer::showNativeAdUnder(const char* panel, const char* buttonPanel, const char* button) const {
    if (!OpJni::isNativeAdsAvailable()) return;
    const Widget* panelWidget = widget(panel);
    const Widget* buttonPanelWidget = widget(buttonPanel);
    const Widget* buttonWidget = widget(button);
    if (!panelWidget || !buttonPanelWidget || !buttonWidget) return;
    const float visibleHeight = engine::Director::instance().getVisibleSize().height;
    OpJni::showNativeAdByPosin(nativeAdFraction(panelWidget, buttonPanelWidget, buttonWidget, visibleHeight));
}

float nativeAdFraction(const engine::Node* panel, const engine::Node* buttonPanel, const engine::Node* button,
                       float visibleHeight) {
    // Undoes the vertical centring of buildFrame. For a visible height of 1080, a panel at 640
    // moves to 540; with both scales 1, a button panel at 40 and a button 80 high, the result is
    // (540 + 40 - 40) / 1080 = 0.5.
    const float panelY = panel->getPositionY() - (1280 - visibleHeight) / 2;
    const float buttonPanelY = buttonPanel->getPositionY() * panel->getScaleY();
    const float halfButton = button->getContentSize().height * buttonPanel->getScaleY() / 2;
    return (panelY + buttonPanelY - halfButton) / visibleHeight;
}

// ---- lookups in the running scene ----------------------------------------------------------

kpx_Scene* kpx_ModalLayer::runningGameScene() {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    // Null when no scene runs or the running one has no game scene under that tag, so callers must
    // check.
    return running ? dynamic_cast<kpx_Scene*>(running->getChildByTag(kpx_Scene::kSceneTag)) : nullptr;
}

void kpx_ModalLayer::openLoseScreen() {
    kpx_Scene* scene = runningGameScene();
    if (!scene) return;
    kpx_Faile* lose = kpx_Faile::create();
    // Set before addChild, so the lose screen already knows its scene when it enters the stage.
    lose->setkpx_Scene(scene);
    scene->addChild(lose, kpx_Scene::kResultZOrder, kpx_Scene::kLoseTag);
}

kpx_GameLayer* kpx_ModalLayer::runningHUD() {
    kpx_Scene* scene = runningGameScene();
    return scene ? dynamic_cast<kpx_GameLayer*>(scene->getChildByTag(kpx_Scene::kHudTag)) : nullptr;
}
