/*
 * Shows a dimmed layer with a dialog's name, logs the name in a process-wide list and turns a tap
 * into play(). The list fills at creation, whether or not the layer is ever added to a scene.
 */
#include "kpx_MenuStandIn.h"

#include "engine/core/Director.h"
#include "engine/nodes/LabelTTF.h"

namespace {

constexpr unsigned char kBackdropOpacity = 200;
constexpr int kTouchPriority = -1280;

std::vector<std::string>& openedScreens() {
    static std::vector<std::string> screens;
    return screens;
}

}  // namespace

kpx_MenuStandIn* kpx_MenuStandIn::create(const std::string& screen, Play play) {
    return engine::createAutoreleased<kpx_MenuStandIn>(screen, std::move(play));
}

bool kpx_MenuStandIn::init(const std::string& screen, Play play) {
    const engine::Size win = engine::Director::instance().getWinSize();
    LayerColor::init({0, 0, 0, kBackdropOpacity}, win.width, win.height);
    m_screen = screen;
    m_play = std::move(play);
    engine::LabelTTF* name = engine::LabelTTF::create(screen, "UI/cuheijian.ttf", 40);
    name->setPosition(win.width / 2, win.height / 2);
    addChild(name);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    openedScreens().push_back(screen);
    return true;
}

void kpx_MenuStandIn::close() { removeFromParentAndCleanup(true); }

void kpx_MenuStandIn::play() {
    // close() may drop the last reference to this layer, yet m_play is read and run after it.
    engine::RefPtr<kpx_MenuStandIn> keepAlive(this);
    close();
    if (m_play) m_play();
}

const std::vector<std::string>& kpx_MenuStandIn::opened() { return openedScreens(); }

void kpx_MenuStandIn::clearOpened() { openedScreens().clear(); }

// Claiming the touch is what brings its end to ccTouchEnded.
bool kpx_MenuStandIn::ccTouchBegan(engine::Touch* touch) {
    (void)touch;
    return true;
}

void kpx_MenuStandIn::ccTouchEnded(engine::Touch* touch) {
    (void)touch;
    play();
}
