/*
 * Fills the screen between two scenes for a fixed number of timer ticks, then moves on to the game
 * or the level scene. init prepares the touch handling and a menu, onEnter builds the picture and
 * starts the timer, and callVideo counts the ticks, takes the layer down and replaces the scene.
 * The wait depends on the count alone, not on any loading work. Which scene follows is decided at
 * the end of the wait, from the current level and two configuration flags.
 */
#include "kpx_loadingLayer.h"

#include <algorithm>

#include <string>

#include "OpJni.h"
#include "kpx_ConfigData.h"
#include "kpx_LevelScene.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/MobClickCpp.h"

namespace {

const char* const kBackground = "kpx_LevelPhoto/bg_game.jpg";
const char* const kCaption = "UI/kpxother/kpx_loading.png";
const char* const kSpinner = "UI/kpxother/kpx_load_imge.png";
constexpr int kMenuMusic = 101;
constexpr int kLastLevelWithoutGift = 5;
constexpr float kQuarterTurnSeconds = 0.5f;

// Four steps of 0.5 s make a full turn in 2 s; the angles are absolute, so 360 ends where the next
// round's turn to 90 starts.
engine::Action* spinForever() {
    std::vector<engine::FiniteTimeAction*> quarters;
    for (float angle : {90.0f, 180.0f, 270.0f, 360.0f}) quarters.push_back(engine::RotateTo::create(kQuarterTurnSeconds, angle));
    return engine::RepeatForever::create(engine::Sequence::create(quarters));
}

}  // namespace

kpx_loadingLayer* kpx_loadingLayer::create() {
    auto* layer = new kpx_loadingLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kpx_loadingLayer::runInNewScene() {
    engine::Scene* scene = engine::Scene::create();
    if (kpx_loadingLayer* layer = create()) scene->addChild(layer);
    engine::Director::instance().replaceScene(scene);
}

// Level 5 with showGiftLayer set goes to the game; level 6 does so only when showGameOrLevel is
// set.
bool kpx_loadingLayer::goesToGame(int level, bool showGameOrLevel, bool showGiftLayer) {
    return showGameOrLevel || (level <= kLastLevelWithoutGift && showGiftLayer);
}

kpx_loadingLayer::~kpx_loadingLayer() { setMenuButton(nullptr); }

bool kpx_loadingLayer::init() {
    if (!Layer::init()) return false;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    setMenuButton(menu);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    const engine::Director& director = engine::Director::instance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();
    // The anchor must count for the position: the middle of the layer then lands on the middle of
    // the visible area, instead of its corner.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    return true;
}

// Retaining first keeps a menu alive when it is set again over itself; null just drops the
// reference held, as the destructor does.
void kpx_loadingLayer::setMenuButton(engine::Menu* menu) {
    if (menu) menu->retain();
    if (m_MenuButton) m_MenuButton->release();
    m_MenuButton = menu;
}

void kpx_loadingLayer::registerWithTouchDispatcher() {
    engine::Director::instance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

bool kpx_loadingLayer::ccTouchBegan(engine::Touch* touch) {
    (void)touch;
    return true;
}

void kpx_loadingLayer::onEnter() {
    Layer::onEnter();
    kpx_SoundController::shareSoundController()->backgroundSound(kMenuMusic, true);
    OpJni::showNativeAdByUp();

    const engine::Size win = engine::Director::instance().getWinSize();
    engine::Sprite* background = engine::Sprite::create(kBackground);
    background->setPosition(win.width / 2, win.height / 2);
    background->setScaleX(win.width / 720);
    background->setScaleY(win.height / 1280);
    addChild(background);
    const float centreX = background->getContentSize().width / 2;
    // The background stretches to the window's shape; what it holds keeps its own proportions
    // (turning, the spinner would shear under a stretch), through a holder that undoes it.
    const float keep = std::min(background->getScaleX(), background->getScaleY());
    auto unstretched = [&](engine::Node* node, float y) {
        engine::Node* holder = engine::Node::create();
        holder->setPosition(centreX, y);
        // On a 720 x 1600 window the background is scaled 1 by 1.25 and keep is 1, so the holder
        // gets 1 by 0.8 and its content shows at 1 by 1.
        holder->setScaleX(keep / background->getScaleX());
        holder->setScaleY(keep / background->getScaleY());
        holder->addChild(node);
        background->addChild(holder);
    };
    unstretched(engine::Sprite::create(kCaption), win.height * 0.25f + 50);
    if (m_MenuButton && !m_MenuButton->getParent()) background->addChild(m_MenuButton);
    engine::Sprite* spinner = engine::Sprite::create(kSpinner);
    unstretched(spinner, win.height * 0.25f + 120);
    spinner->runAction(spinForever());

    // Starting from zero gives a layer that enters again its full wait.
    setLoadNum(0);
    schedule("callVideo", [this](float dt) { callVideo(dt); }, kTickSeconds);
}

void kpx_loadingLayer::callVideo(float dt) {
    (void)dt;
    setLoadNum(getLoadNum() + 1);
    if (getLoadNum() < kTicks) return;
    // Removal from the parent can drop the last reference while this method still runs; the
    // pointer holds the layer until it returns.
    engine::RefPtr<kpx_loadingLayer> keepAlive(this);
    unscheduleAllSelectors();
    // Leaving the stage also ends the touch and key registrations.
    removeFromParentAndCleanup(true);
    OpJni::hiddenNativeAd();
    engine::Director::instance().replaceScene(destinationScene());
    if (kpx_UserData::sharedUserData()->CurrentLevel > kLastLevelWithoutGift) OpJni::hiddenNativeAd();
}

engine::Scene* kpx_loadingLayer::destinationScene() {
    const int level = kpx_UserData::sharedUserData()->CurrentLevel;
    if (!goesToGame(level, kpx_ConfigData::isShowGameOrLevel, kpx_ConfigData::isShowGiftLayer))
        return kpx_LevelScene::scene();
    // Reached only on the way to the game, so opening the level scene reports no started level
    // here.
    umeng::MobClickCpp::startLevel(std::to_string(level).c_str());
    engine::Scene* scene = engine::Scene::create();
    if (kpx_Scene* game = kpx_Scene::create()) scene->addChild(game, 0, kpx_Scene::kSceneTag);
    return scene;
}
