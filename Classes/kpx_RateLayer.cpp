/*
 * Asks for a rating between the end of a level and its result, then passes control on. onEnter
 * wires the two buttons and picks the picture; normalCallback raises the stored level and starts
 * one of two closing paths, at once for the close button or by timer after rating. Both paths read
 * the stored face again when they run, and it decides between the win screen and the continued or
 * lost level.
 */
#include "kpx_RateLayer.h"

#include <limits>

#include "OpJni.h"
#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"
#include "kpx_GameLayer.h"
#include "kpx_Scene.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"
#include "kpx_Win.h"

using engine::ui::Widget;

namespace {

constexpr char kCloseTimer[] = "rate.close";

engine::SettingsStore& store() { return engine::SettingsStore::instance(); }

void doubleRateLevel() {
    // Each answer doubles the stored level: 6 becomes 12, then 24.
    const int level = store().getIntegerForKey(kpx_keys::HAVE_RATE_LEVEL, kpx_RateLayer::kDefaultRateLevel);
    // Held at the largest int: doubled past it, a negative level would show the prompt on every win.
    const int largest = std::numeric_limits<int>::max();
    store().setIntegerForKey(kpx_keys::HAVE_RATE_LEVEL, level > largest / 2 ? largest : 2 * level);
    store().flush();
}

}  // namespace

kpx_RateLayer* kpx_RateLayer::create() {
    auto* layer = new kpx_RateLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kpx_RateLayer::continueFace() { return store().getBoolForKey(kpx_keys::IS_FUHUO, false); }

void kpx_RateLayer::onEnter() {
    kpx_ModalLayer::onEnter();
    // Without its layout the prompt has no buttons to wire, so setup stops here.
    if (!buildFrame(kLayoutFile)) return;
    wireButton("btn_rate", kRateTag);
    wireButton("btn_close", kCloseTag);
    const bool fuhuoFace = continueFace();
    if (Widget* picture = widget("Image_fuhuo")) picture->setVisible(fuhuoFace);
    if (Widget* picture = widget("Image_rate")) picture->setVisible(!fuhuoFace);
}

void kpx_RateLayer::normalCallback(Widget* button) {
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    releaseBusyLater();
    switch (button->getTag()) {
        case kRateTag:
            doubleRateLevel();
            toRateNoGold();
            break;
        case kCloseTag:
            doubleRateLevel();
            CloseRateB();
            break;
        default:
            break;
    }
}

void kpx_RateLayer::toRateNoGold() {
    // The answer is stored and flushed before the store page opens, so it is already saved if the
    // player does not come back to the game.
    store().setBoolForKey(kpx_keys::HAVE_RATE, true);
    store().flush();
    OpJni::callToMarket();
    scheduleOnce(kCloseTimer, [this](float dt) { CloseRate(dt); }, kCloseAfterRating);
}

void kpx_RateLayer::CloseRate(float) {
    if (continueFace()) {
        fuhuo();
    } else {
        toWinScreen();
    }
}

void kpx_RateLayer::CloseRateB() {
    if (!continueFace()) {
        toWinScreen();
        return;
    }
    dismiss();
    openLoseScreen();
}

// Counts the continue in the stored total before the level resumes; without a running HUD the
// prompt just closes.
void kpx_RateLayer::fuhuo() {
    store().setIntegerForKey(kpx_keys::GAME_RESURRECTION, store().getIntegerForKey(kpx_keys::GAME_RESURRECTION, 0) + 1);
    store().flush();
    dismiss();
    if (kpx_GameLayer* hud = runningHUD()) hud->GameResurrection();
}

// With a HUD the win goes through it. Otherwise the event is reported and the screen added here,
// handing over the game scene. With no running scene either, only the dismissal remains.
void kpx_RateLayer::toWinScreen() {
    if (kpx_GameLayer* hud = runningHUD()) {
        hud->toWinlayer();
    } else if (engine::Scene* running = engine::Director::instance().getRunningScene()) {
        OpJni::onEvent(OpJniEvent::WIN_LEVEL, OpJniEvent::LEVEL_ID, kpx_UserData::sharedUserData()->CurrentLevel);
        kpx_Win* win = kpx_Win::create();
        win->setkpx_Scene(getkpx_Scene());
        win->setTag(kpx_Scene::kWinTag);
        running->addChild(win, kpx_Scene::kResultZOrder);
    }
    dismiss();
}
