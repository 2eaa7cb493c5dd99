#pragma once
// The gift box before a level from 6 on, over the level map (tag 5001, z-order 500 on the running
// scene): a closed box to tap, which opens and rolls a gift of special pieces for the coming
// level (shown large, with the count); a tap on the gift's band re-rolls it (no sooner than
// kRerollDelay after the last roll); the play button goes on to the level, the close button back
// to the map. The rolled gift is left in kpx_ConfigData's gift fields, where the board finds it.
//
// Roll: a colour index drawn uniformly among 0 to 5 until the level's spawn weights have that
// piece key ("A" to "F"; a level with none gets no gift), then R uniform in 0 to 98 picks kind
// and count by giftFor. Every roll asks the Java side for its gift advertisement first.
// Creating it sets isShowGiftLayer false and isShowGameOrLevel true, so the map opens no second
// box and the next loading layer goes to the game.
// Ownership: the running scene owns it; the box, the gift and their animations are children.

#include "kpx_ModalLayer.h"

class kpx_Obj;

class kpx_Gift : public kpx_ModalLayer {
public:
    static constexpr int kPlayTag = 100;
    static constexpr int kCloseTag = 101;
    static constexpr int kGiftTag = 888;
    static constexpr int kRolls = 99;
    static constexpr float kRerollDelay = 0.5f;
    static constexpr char kLayoutFile[] = "Play_UI.ExportJson";

    struct Gift {
        int kind = 0;   // GameGiftSkillType: 1 row blast, 2 column blast, 3 diagonal blast, 4 colour clearer
        int count = 0;  // GameGiftCount
    };
    // The gift of roll `roll` (0 to 98).
    static Gift giftFor(int roll);

    // A re-roll is allowed (set kRerollDelay after each roll).
    static bool Can_click_refresh;

    static kpx_Gift* create();
    void onEnter() override;
    bool ccTouchBegan(engine::Touch* touch) override;

    // Opens the box: the play button shows, the opening plays, a gift is rolled.
    void palyGiftAnimation();
    // Rolls and shows a gift; nothing when the level has no piece of the six colours.
    void CreateGift();
    // Re-rolls, when allowed.
    void refreshBtn();
    void doplaygame();
    void closegiftbox();

    engine::Node* getGiftBox() const { return giftBox; }
    kpx_Obj* getShownGift() const;
    float getGiftY() const { return giftY; }

protected:
    kpx_Gift();
    void normalCallback(engine::ui::Widget* button) override;
    void addClosedBox();
    void showGift(int colour, const Gift& gift);

    engine::Node* giftBox = nullptr;  // child, null once opened
    float giftY = 0;
    engine::ui::Widget* playButton = nullptr;  // "btn_ADplay"
    bool m_closed = false;
};
