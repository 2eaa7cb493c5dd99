#pragma once
// The win screen: the result screen of a won level (tag 4001, z-order 500 on the game scene),
// with the stored score and stars of that level, "next" (tag 50013: the next level, or the same
// one again when it is the last) and "menu" (tag 50015).
//
// After "Add" the stars earned light up one after the other (a star effect over each star
// widget, 0.5 s apart; the stars not earned are hidden), then "star" and "on" play and an
// interstitial ad is asked for. Leaving the stage also starts the menu music.
// Ownership: the star widgets belong to the layout tree; each star effect is a child that removes
// itself when its movement completes.

#include "kpx_ResultLayer.h"

class kpx_Win : public kpx_ResultLayer {
public:
    static constexpr int kNextTag = 50013;
    static constexpr int kMenuTag = 50015;
    static constexpr int kStarEffectZOrder = 500;
    static constexpr char kStarArmatureFile[] = "kpx_effect/kpx_win_star/kpx_win_star.ExportJson";

    static kpx_Win* create();
    void onEnter() override;
    void onExit() override;
    void onNext();
    // A star is still to come or its light still plays: the screen has not settled yet.
    bool isShowingStars() const;

protected:
    kpx_Win();
    void addCallBack() override;
    void playOn() override { onNext(); }
    // Star effect n (1 to 3) over star widget n.
    void callchaping(int star);

    engine::ui::Widget* m_stars[3] = {nullptr, nullptr, nullptr};        // "win_%dstar"
    engine::ui::Widget* m_starAnchors[3] = {nullptr, nullptr, nullptr};  // "win_%dstar_2"
    bool m_starsDealt = false;  // the opening has come to the stars
    int m_starLights = 0;       // star effects playing
};
