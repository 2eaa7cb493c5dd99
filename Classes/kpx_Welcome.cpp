/*
 * Builds the title screen and turns its touches into actions. scene() creates the layer, whose
 * init() loads the data tables before it builds the background and the widget layout. A touch goes
 * from mainBtCallback() through scaleAction() to normalCallback(), which picks the action by the
 * widget's tag. The flag actisRuning is set on release and cleared when the action runs, or a
 * little later for the check boxes; while it is set, touches start nothing.
 */
#include "kpx_Welcome.h"

#include <algorithm>


#include "OpJni.h"
#include "kpx_ActionData.h"
#include "kpx_GridData.h"
#include "kpx_LevelScene.h"
#include "kpx_MenuKit.h"
#include "kpx_ObjData.h"
#include "kpx_SoundController.h"
#include "kpx_SubjoinData.h"
#include "kpx_UINameUtil.h"
#include "kpx_UserData.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIAnimation.h"

using engine::ui::TouchEventType;
using engine::ui::Widget;

int kpx_Welcome::toLanch = 0;

namespace {

// Also the name under which InitBG() plays the layout's "on" animation, so both uses have to stay
// the same text.
const char* const kLayoutFile = "Main_UI.ExportJson";
const char* const kBackground = "kpx_LevelPhoto/bg_main.jpg";
const char* const kFruitRow = "kpx_LevelPhoto/main_fruits.png";
constexpr int kMenuMusic = 101;
constexpr float kCheckBoxBusySeconds = 0.2f;
constexpr float kRewardAwakenDelay = 0.5f;

struct Control {
    const char* name;
    int tag;
};
// Ties layout names to tags. InitBG() looks each widget up by name once; after that,
// normalCallback() and showSwitches() work with the tag alone.
const Control kControls[] = {
    {"btn_play", kpx_Welcome::kPlayTag},         {"btn_like", kpx_Welcome::kLikeTag},
    {"btn_share", kpx_Welcome::kShareTag},       {"CheckBox_sound", kpx_Welcome::kSoundTag},
    {"CheckBox_music", kpx_Welcome::kMusicTag},
};

void click() { kpx_SoundController::shareSoundController()->effectSound("btnClick"); }

}  // namespace

engine::Scene* kpx_Welcome::scene(int launch) {
    toLanch = launch;
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (kpx_Welcome* layer = create()) scene->addChild(layer, 0, kWelcomeTag);
    return scene;
}

kpx_Welcome* kpx_Welcome::create() {
    auto* layer = new kpx_Welcome();
    if (!layer->init()) {
        // Deleted directly because autorelease() has not been called yet; after that call the
        // layer would be released a second time.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kpx_Welcome::init() {
    if (!Layer::init()) return false;
    // Stays null until the layout has loaded, which is what showSwitches() checks for.
    uiLayer = nullptr;
    actisRuning = false;
    kpx_UINameUtil::sharedUINameUtil()->initData();
    InitData();
    InitBG();
    setKeypadEnabled(true);
    return true;
}

void kpx_Welcome::InitData() {
    kpx_GridData::SharedGridData()->initData();
    kpx_ObjData::SharedGameObjData()->initData();
    kpx_SubjoinData::SharedGameSubjoinData()->initData();
    kpx_ActionData::SharedActionData()->initData();
}

// The background stretches to the screen's shape; the fruits on its hills keep their own.
void kpx_Welcome::addFruitRow() {
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    const engine::Vec2 origin = engine::Director::instance().getVisibleOrigin();
    engine::Sprite* fruits = engine::Sprite::create(kFruitRow);
    fruits->setName(kFruitRow);
    fruits->setAnchorPoint({0.5f, 0});
    // The smaller ratio keeps the row inside both dimensions: at 1440 x 1920 the ratios are 2 and
    // 1.5, so it is drawn at 1.5 and sits 30 above the bottom edge.
    fruits->setScale(std::min(visible.width / 720, visible.height / 1280));
    fruits->setPosition(origin.x + visible.width / 2, origin.y + 20 * fruits->getScale());
    addChild(fruits);
}

void kpx_Welcome::InitBG() {
    kpx_MenuKit::addWindowBackground(this, kBackground);
    addFruitRow();
    engine::ui::TouchGroup* group = engine::ui::TouchGroup::create();
    Widget* tree = engine::ui::LayoutReader::instance().widgetFromFile(kLayoutFile);
    // Leaving here means no buttons, no animation and no reward-awakening call; background and
    // fruits are already in place.
    if (!group || !tree) return;
    // Drawn for 720 across: a wider screen shows it centred.
    const engine::Size visible = engine::Director::instance().getVisibleSize();
    // At 960 across the tree moves right by 120; at 720 or less the maximum yields 0 and it stays
    // put.
    tree->setPosition(tree->getPosition() + engine::Vec2(std::max(0.0f, (visible.width - 720) / 2), 0));
    group->addWidget(tree);
    addChild(group);
    // Has to be set before showSwitches(), which finds the check boxes through it.
    uiLayer = group;
    for (const Control& control : kControls) {
        Widget* widget = group->getWidgetByName(control.name);
        // A control absent from the layout is skipped and the others still work.
        if (!widget) continue;
        widget->setTag(control.tag);
        widget->addTouchEventListener([this](Widget* sender, TouchEventType type) { mainBtCallback(sender, type); });
    }
    showSwitches();
    engine::ui::UIAnimationManager::instance().playAnimation(kLayoutFile, "on");
    scheduleOnce("callStartRewardAwaken", [this](float dt) { callStartRewardAwaken(dt); }, kRewardAwakenDelay);
}

void kpx_Welcome::showSwitches() {
    if (!uiLayer) return;
    kpx_UserData* user = kpx_UserData::sharedUserData();
    // The stored value is inverted when applied: a switch that is on leaves its box unselected.
    const std::pair<int, bool> switches[] = {{kSoundTag, user->GetIsSoundOn()}, {kMusicTag, user->GetIsMusicOn()}};
    for (const auto& [tag, on] : switches)
        if (auto* box = dynamic_cast<engine::ui::CheckBox*>(uiLayer->getWidgetByTag(tag))) box->setSelected(!on);
}

void kpx_Welcome::onEnter() {
    Layer::onEnter();
    kpx_SoundController::shareSoundController()->backgroundSound(kMenuMusic, true);
    // Level 0 marks that no level is chosen while this screen is up.
    kpx_UserData::sharedUserData()->CurrentLevel = 0;
}

void kpx_Welcome::keyBackClicked() { OpJni::callOnBackPressed(); }

void kpx_Welcome::callStartRewardAwaken(float dt) {
    (void)dt;
    OpJni::callStartRewardAwaken();
}

// ---- press feedback ----

void kpx_Welcome::mainBtCallback(Widget* sender, TouchEventType type) {
    if (actisRuning) {
        // Only a release needs the boxes redrawn from the stored switches; the other events of a
        // dropped touch are ignored.
        if (type == TouchEventType::ENDED) showSwitches();
        return;
    }
    scaleAction(type, sender);
}

void kpx_Welcome::scaleAction(TouchEventType type, Widget* widget) {
    // Set at the release itself, before the scale animation has finished, so a second tap during
    // the animation cannot start another action.
    if (type == TouchEventType::ENDED) actisRuning = true;
    // The animation's callback can outlive the layer. The weak reference is tested first, and the
    // raw widget pointer is used only while the layer still exists.
    engine::WeakRef<kpx_Welcome> self(this);
    kpx_MenuKit::scaleOnPress(widget, type, [self, widget] {
        if (self) self->normalCallback(widget);
    });
}

void kpx_Welcome::normalCallback(Widget* widget) {
    // Play, like and share free the screen before they act. The check boxes keep it busy for
    // another 0.2 s, which spaces out quick repeated taps.
    switch (widget->getTag()) {
        case kPlayTag:
            actisRuning = false;
            onPlay(widget);
            break;
        case kLikeTag:
            actisRuning = false;
            onLike(widget);
            break;
        case kShareTag:
            actisRuning = false;
            onShare(widget);
            break;
        case kSoundTag:
        case kMusicTag:
            scheduleOnce("laterUpdateAct", [this](float dt) { laterUpdateAct(dt); }, kCheckBoxBusySeconds);
            if (widget->getTag() == kSoundTag) {
                onSound(widget);
            } else {
                onMusic(widget);
            }
            break;
        // Without this reset, a widget with an unlisted tag would leave the screen busy for good.
        default: actisRuning = false; break;
    }
}

void kpx_Welcome::laterUpdateAct(float dt) {
    (void)dt;
    actisRuning = false;
}

// ---- actions ----

void kpx_Welcome::onPlay(engine::Ref* sender) {
    (void)sender;
    OpJni::hiddenIcon();
    click();
    engine::Director::instance().replaceScene(kpx_LevelScene::scene());
}

void kpx_Welcome::onLike(engine::Ref* sender) {
    (void)sender;
    click();
    OpJni::callToMarket();
}

void kpx_Welcome::onShare(engine::Ref* sender) {
    (void)sender;
    click();
    OpJni::callShare();
}

void kpx_Welcome::onSound(engine::Ref* sender) {
    (void)sender;
    kpx_UserData* user = kpx_UserData::sharedUserData();
    // Flips the stored value and does not look at the box, so the store decides what the new state
    // is.
    user->SetIsSoundOn(!user->GetIsSoundOn());
    click();
}

void kpx_Welcome::onMusic(engine::Ref* sender) {
    (void)sender;
    kpx_UserData* user = kpx_UserData::sharedUserData();
    // Computed once, so that the store and the running music receive the same state.
    const bool on = !user->GetIsMusicOn();
    user->SetIsMusicOn(on);
    kpx_SoundController::shareSoundController()->setBackgroundSound(on);
    click();
}
