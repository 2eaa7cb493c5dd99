#pragma once
// The booster purchase dialog: a modal layer over the paused game scene (tag 5566, z-order
// 10000), opened by the board when the player taps a booster button with none left. It shows
// the booster's picture, its description (the config table's text of the booster's key), its
// price (kpx_ConfigData::gold) and the coin balance, and sells one booster for coins.
//
// Buttons: buy (50035) spends the price (a price of 0 is charged as 10), adds one booster to the
// stored count through the button, resumes the game and closes; with too few coins it opens the
// free-coins dialog instead, when a reward video or an offer wall is there to earn coins (and does
// nothing otherwise). The coins button (50037) opens the free-coins dialog on the same condition;
// its plus badge shows the press. Close (50034) resumes the game and closes. The buy button takes
// touches only while the coins cover the price or coins can be earned.
// Lifecycle: scene(button) then setGameScene; init() builds it (null when the layout cannot be
// loaded, so the board leaves the game running). Presses are ignored for 0.5 s after one.
// Ownership: the game scene is not owned; the button is held weakly (class-wide, for the next
// dialog built); widget pointers belong to the layout tree.

#include "engine/core/Ref.h"
#include "kpx_ModalLayer.h"
#include "kpx_Skill.h"

class kpx_Item : public kpx_ModalLayer {
public:
    static constexpr int kCloseTag = 50034;
    static constexpr int kBuyTag = 50035;
    static constexpr int kCoinsTag = 50037;
    static constexpr int kGoldDialogTag = 9561;
    static constexpr int kFreePrice = 10;  // charged when the table gives a booster no price
    static constexpr char kLayoutFile[] = "Item_UI.ExportJson";

    // The dialog for `skill` (null when it cannot be built).
    static kpx_Item* scene(kpx_Skill* skill);
    static kpx_Item* create();
    bool init() override;
    ~kpx_Item() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    bool initBg(kpx_Skill* skill);
    // The balance label shows "USER_GOLD" (the coin shop calls it when it closes over a game).
    void refreshGold();
    void butTools(engine::ui::Widget* sender);
    void toGoldLayer();
    void colseLayer(engine::ui::Widget* sender);
    void setGameScene(kpx_Scene* scene) { gameScene = scene; }

    int getPropType() const { return propType; }
    // The coins a booster of this dialog's kind costs.
    int price() const;
    // Coins can be earned now: a reward video or an offer wall is there.
    static bool canEarnCoins();

protected:
    kpx_Item() = default;
    void normalCallback(engine::ui::Widget* button) override;
    engine::ui::Widget* pressLook(engine::ui::Widget* button) override;
    // The way to earn coins: the free-coins dialog over the running scene.
    static void openFreeCoins();
    void leave();

    static engine::WeakRef<kpx_Skill> m_propSprite;
    int propType = PROP_CHUIZI;
    engine::ui::Widget* uiLayer = nullptr;    // the layout's tree
    engine::ui::Widget* goldLabel = nullptr;  // "AtlasLabel_coins"
    engine::ui::Widget* coinsPlus = nullptr;  // "btn_add"
    engine::ui::Widget* buyButton = nullptr;  // "reborn_btn_buy"
    kpx_Scene* gameScene = nullptr;
};
