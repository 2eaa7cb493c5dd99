#pragma once
// A stand-in for a dialog the menus open before that dialog exists (coin shop, free coins, gift
// box): a dim modal layer that shows the dialog's class name and remembers that it was opened.
//
// A tap on it runs its play action when it has one (the gift box's play), otherwise it closes.
// Whoever opens it adds it with the real dialog's tag and z-order, so lookups by tag find it.
// Ownership: the parent owns it; the play action is owned by the stand-in and runs after it has
// left its parent (the action may replace the running scene).
// opened() lists the names of every stand-in created in this process, oldest first; tests read it
// and clearOpened() empties it. Render thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

class kpx_MenuStandIn : public engine::LayerColor {
public:
    using Play = std::function<void()>;

    static kpx_MenuStandIn* create(const std::string& screen, Play play = {});
    bool init(const std::string& screen, Play play);

    const std::string& getScreen() const { return m_screen; }
    // Takes it off the screen with clean-up.
    void close();
    // Closes, then runs the play action (closing only, without one).
    void play();

    static const std::vector<std::string>& opened();
    static void clearOpened();

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

private:
    std::string m_screen;
    Play m_play;
};
