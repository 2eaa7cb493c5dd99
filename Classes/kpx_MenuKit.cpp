/*
 * Fits a background picture to the window and gives layout buttons their press animation, with the
 * release action chained behind the last scaling.
 */
#include "kpx_MenuKit.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.1f;
constexpr int kPressActionTag = 0x5ca1e;

}  // namespace

engine::Node* kpx_MenuKit::addWindowBackground(engine::Node* parent, const char* picture) {
    const engine::Size win = engine::Director::instance().getWinSize();
    engine::Sprite* background = engine::Sprite::create(picture);
    const engine::Size size = background->getContentSize();
    background->setPosition(win.width / 2, win.height / 2);
    if (size.width > 0 && size.height > 0) {
        // Multiplies the scale the sprite already has: a picture 640 wide on a window 720 wide is
        // widened 1.125 times.
        background->setScaleX(background->getScaleX() * win.width / size.width);
        background->setScaleY(background->getScaleY() * win.height / size.height);
    }
    parent->addChild(background);
    return background;
}

void kpx_MenuKit::scaleOnPress(engine::ui::Widget* widget, engine::ui::TouchEventType type,
                               std::function<void()> released, float restScale) {
    using engine::ui::TouchEventType;
    engine::Action* scaling = nullptr;
    switch (type) {
        case TouchEventType::BEGAN: scaling = engine::ScaleTo::create(kPressSeconds, restScale * kPressedScale); break;
        case TouchEventType::CANCELED: scaling = engine::ScaleTo::create(kPressSeconds, restScale); break;
        case TouchEventType::ENDED:
            scaling = engine::Sequence::create(
                {engine::ScaleTo::create(kPressSeconds, restScale), engine::CallFunc::create(std::move(released))});
            break;
        case TouchEventType::MOVED: return;
    }
    // A release sequence stopped here takes its pending `released` call with it. A caller that
    // must get the call has to ignore further events until it has run, as kpx_ModalLayer does with
    // its busy flag.
    widget->stopActionByTag(kPressActionTag);
    scaling->setTag(kPressActionTag);
    widget->runAction(scaling);
}
