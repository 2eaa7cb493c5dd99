#pragma once
// One step of a drawn path: a short band of the picture "UI/xian.png" that seems to flow from
// the piece it starts at towards the next one. Built only by createMaskedSprite(); the line
// mode places it at the midpoint of the two pieces and turns it along the step.
//
// Geometry: anchor (0.5, 0), content size of the picture; the stencil, a sprite of the picture
// with anchor (0, 0.5), clips three copies of the picture (tags 100, 101, 102) that move right
// by kFlowStep points every frame and wrap round behind each other.
// Ownership: the board owns the segment (its child); the three copies and the stencil are the
// segment's own.

#include "engine/nodes/ClippingNode.h"

class kpx_Line : public engine::ClippingNode {
public:
    static constexpr int kFirstTag = 100;  // the copies are kFirstTag, + 1, + 2, left to right
    static constexpr float kFlowStep = 2;  // points per frame

    static kpx_Line* createMaskedSprite();
    void update(float dt) override;

private:
    kpx_Line() = default;
    bool initMasked();
};
