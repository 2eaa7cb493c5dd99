/*
 * Runs a dialog that sends the player to a reward video or an offer wall. Entering builds the
 * layout, wires the buttons and sets which of them take touches; presses then arrive in
 * normalCallback. Asking for coins stores the due mark before calling the Java side, while closing
 * goes through removecallBack to closeLayer.
 */
#include "kpx_FreeCoins.h"

#include "OpJni.h"
#include "engine/core/Director.h"
#include "engine/services/SettingsStore.h"
#include "kpx_SoundController.h"
#include "kpx_UserData.h"

using engine::ui::Widget;

namespace {

// A null button is skipped: both pointers stay null until onEnter has built the layout, and
// RefreshOffer is public.
void setTouchable(Widget* button, bool touchable) {
    if (button) button->setTouchEnabled(touchable);
}

// The Java side pays through the reward callback, which credits coins only while this is set.
void markCoinsDue() {
    engine::SettingsStore& store = engine::SettingsStore::instance();
    store.setBoolForKey(kpx_keys::VIDEO_GET_COINS, true);
    // Flushed here so the mark is written before the video or offer wall is requested.
    store.flush();
}

}  // namespace

kpx_FreeCoins* kpx_FreeCoins::create() {
    auto* layer = new kpx_FreeCoins();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kpx_FreeCoins* kpx_FreeCoins::show(int tag) {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    kpx_FreeCoins* dialog = running ? create() : nullptr;
    if (dialog) running->addChild(dialog, kZOrder, tag);
    return dialog;
}

void kpx_FreeCoins::onEnter() {
    kpx_ModalLayer::onEnter();
    if (!buildFrame(kLayoutFile)) return;
    wireButton("btn_close", kCloseTag);
    freeButton = wireButton("btn_free", kFreeTag);
    offerButton = wireButton("btn_offer", kOfferTag);
    RefreshOffer();
}

void kpx_FreeCoins::onEnterTransitionDidFinish() {
    kpx_ModalLayer::onEnterTransitionDidFinish();
    playLayout("Add");
}

void kpx_FreeCoins::RefreshOffer() {
    setTouchable(freeButton, OpJni::callIsVideoReady());
    setTouchable(offerButton, OpJni::hasOffer());
}

void kpx_FreeCoins::normalCallback(Widget* button) {
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    switch (button->getTag()) {
        case kFreeTag:
            markCoinsDue();
            OpJni::callVideoPlay();
            break;
        case kOfferTag:
            markCoinsDue();
            OpJni::callOfferWall();
            break;
        case kCloseTag: removecallBack(); break;
        default: break;
    }
    releaseBusyLater();
}

void kpx_FreeCoins::removecallBack() {
    // "Remove" takes time to play; a second press or back key meanwhile must not start it again.
    if (m_closing) return;
    m_closing = true;
    // Without a layout there is no animation whose end could call closeLayer, so it is called
    // directly.
    if (!getLayout()) {
        closeLayer();
        return;
    }
    playLayout("Remove", [this] { closeLayer(); });
}

void kpx_FreeCoins::closeLayer() {
    OpJni::hiddenIcon();
    dismiss();
}
