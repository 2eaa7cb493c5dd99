/*
 * Animates one band of a drawn path by sliding copies of a picture behind a stencil of the same
 * picture. initMasked lays the copies one width apart and starts the per-frame update, which finds
 * them again by tag.
 */
#include "kpx_Line.h"

#include "engine/nodes/Sprite.h"

namespace {

constexpr char kPicture[] = "UI/xian.png";

}  // namespace

kpx_Line* kpx_Line::createMaskedSprite() {
    auto* line = new kpx_Line();
    line->initMasked();
    line->autorelease();
    return line;
}

bool kpx_Line::initMasked() {
    engine::Sprite* stencil = engine::Sprite::create(kPicture);
    stencil->setAnchorPoint({0, 0.5f});
    if (!init(stencil)) return false;
    setAnchorPoint({0.5f, 0});
    setContentSize(stencil->getContentSize());
    setAlphaThreshold(0);
    setInverted(false);
    const float width = stencil->getContentSize().width;
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* copy = engine::Sprite::create(kPicture);
        copy->setPosition(width * static_cast<float>(i), 0);
        addChild(copy, 0, kFirstTag + i);
    }
    scheduleUpdate();
    return true;
}

// A copy that has run past two widths goes behind the copy that follows it round: 101 behind
// 102, 102 behind 100, 100 behind 101.
void kpx_Line::update(float dt) {
    (void)dt;
    engine::Node* copies[3];
    for (int i = 0; i < 3; ++i) {
        copies[i] = getChildByTag(kFirstTag + i);
        if (!copies[i]) return;
        // All copies move before any wraps, so the loop below compares positions of the same frame
        // and leaves no gap. With a width of 60, copy 102 goes from 120 to 122, passes 120 and
        // lands at 2 - 60 = -58.
        copies[i]->setPositionX(copies[i]->getPositionX() + kFlowStep);
    }
    const float width = getContentSize().width;
    for (int i : {1, 2, 0}) {
        engine::Node* copy = copies[i];
        if (copy->getPositionX() > 2 * width)
            copy->setPositionX(copies[(i + 1) % 3]->getPositionX() - width);
    }
}
