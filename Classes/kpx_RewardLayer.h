#pragma once
// The coin reward notice: opened by the bridge when a reward video or the offer wall paid coins
// (added to the running scene at z-order 10000). One second after it entered the stage it credits
// the coins, rains coins, shows the banner and refreshes the coin displays (and the free-coins
// dialog's buttons); four seconds after entering it removes itself.
//
// Each notice credits the amount the bridge had received when the notice was created
// (OpJni::_coinsReward then), so two rewards within a second each pay their own amount.
// A notice that leaves the stage before its second is up credits its coins then, silently, so
// a scene change never loses a reward.
// It claims every touch (priority kTouchPriority) and ignores the back and menu keys.
// Ownership: the parent owns it; the dim layer, the coin rain and the banner are children.

#include "engine/core/Scene.h"

class kpx_RewardLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -128;
    static constexpr float kCreditDelay = 1.0f;
    static constexpr float kRemoveDelay = 4.0f;

    static kpx_RewardLayer* create();
    bool init() override;
    void onEnter() override;
    // A notice taken off the stage before it credited (a scene change in its first second)
    // still credits its coins, without the show.
    void onExit() override;

    bool ccTouchBegan(engine::Touch* touch) override;
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    // Credits and shows the reward.
    void load(float dt);
    void removeThis(float dt);

    int getCoins() const { return m_coins; }
    // The empty menu the notice holds for buttons it may show.
    engine::Node* getMenuButton() const { return m_menuButton; }
    void setMenuButton(engine::Node* menu) { m_menuButton = menu; }

protected:
    kpx_RewardLayer() = default;

    int m_coins = 0;
    bool m_credited = false;
    engine::Node* m_menuButton = nullptr;  // child
};
