#pragma once
// The rating prompt: a modal layer over the game scene (tag 123456, z-order 500) put in front of
// the result of a level. Its face follows the stored "IS_FUHUO": the win face (false) leads on to
// the win screen, the continue face (true) offers a free continue of the lost level for rating.
// Rating opens the store page, marks "HAVE_RATE" and closes the prompt 1.0 s later; either answer
// doubles "HAVE_RATE_LEVEL" (default 6), the level from which a win brings the prompt again.
// When it closes, play goes on to what would have come without it: the win screen, the continue
// or the lose screen.
//
// Lifecycle: entering the stage builds the prompt (no UI animation plays); a press acts at once.
// Ownership: the game scene is not owned (set by the level end before the layer is added).

#include "kpx_ModalLayer.h"
#include "kpx_Property.h"

class kpx_RateLayer : public kpx_ModalLayer {
public:
    static constexpr int kRateTag = 55;
    static constexpr int kCloseTag = 56;
    static constexpr int kDefaultRateLevel = 6;
    static constexpr float kCloseAfterRating = 1.0f;
    static constexpr char kLayoutFile[] = "Rate_UI.ExportJson";

    static kpx_RateLayer* create();
    void onEnter() override;

    // The rate button: store page, "HAVE_RATE", and the close 1.0 s later.
    void toRateNoGold();
    // The close after rating: the free continue on the continue face, else the win screen.
    void CloseRate(float dt);
    // The close without rating: the lose screen on the continue face, else the win screen.
    void CloseRateB();
    // The free continue.
    void fuhuo();

protected:
    kpx_RateLayer() = default;
    void normalCallback(engine::ui::Widget* button) override;
    static bool continueFace();
    // The win event and the win screen (through the HUD when there is one); dismisses the prompt.
    void toWinScreen();

    KPX_PROPERTY(kpx_Scene*, kpx_Scene)
};
