/*
 * Runs a result screen from the table of fixed parts in m_def, while the derived screen supplies
 * addCallBack and playOn. A press does not act at once: normalCallback stores it in m_choice, and
 * removecallBack2 reads it back when "Remove" ends.
 */
#include "kpx_ResultLayer.h"

#include <string>

#include "kpx_SoundController.h"
#include "kpx_UserData.h"

bool kpx_ResultLayer::init() {
    if (!kpx_ModalLayer::init()) return false;
    kpx_SoundController* sound = kpx_SoundController::shareSoundController();
    // Remembered for onExit, so that music is resumed only when this screen was the one to pause
    // it.
    m_musicWasOn = kpx_UserData::sharedUserData()->GetIsMusicOn();
    if (m_musicWasOn) sound->setBackgroundSound(false);
    sound->effectSound(m_def.sound);
    return true;
}

void kpx_ResultLayer::onEnter() {
    const int level = kpx_UserData::sharedUserData()->CurrentLevel;
    // The level text lives only until this call returns, so a report function must copy what it
    // wants to keep.
    m_def.report(std::to_string(level).c_str());
    kpx_ModalLayer::onEnter();
    if (!buildFrame(m_def.layoutFile)) return;
    wireButton(m_def.playOnButton, m_def.playOnTag);
    wireButton(m_def.menuButton, m_def.menuTag);
    showStoredScore(level);
    showNativeAdUnder(m_def.panel, m_def.buttonPanel, m_def.playOnButton);
}

void kpx_ResultLayer::onEnterTransitionDidFinish() {
    kpx_ModalLayer::onEnterTransitionDidFinish();
    playLayout("Add", [this] { addCallBack(); });
}

void kpx_ResultLayer::normalCallback(engine::ui::Widget* button) {
    const int tag = button->getTag();
    // A tag matching neither button gives NONE: "Remove" still plays, but removecallBack2 then
    // does nothing.
    m_choice = tag == m_def.playOnTag ? PLAY_ON : tag == m_def.menuTag ? MENU : NONE;
    playLayout("Remove", [this] { removecallBack2(); });
    releaseBusyLater();
}

void kpx_ResultLayer::removecallBack2() {
    switch (m_choice) {
        case PLAY_ON: playOn(); break;
        case MENU: onMenu(); break;
        case NONE: break;
    }
}

void kpx_ResultLayer::leave(bool newAttempt) {
    kpx_SoundController::shareSoundController()->effectSound("btnClick");
    leaveGameScene(getkpx_Scene(), newAttempt);
}

void kpx_ResultLayer::onExit() {
    kpx_ModalLayer::onExit();
    if (m_musicWasOn) kpx_SoundController::shareSoundController()->setBackgroundSound(true);
}
