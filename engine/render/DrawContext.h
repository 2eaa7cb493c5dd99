#pragma once
// What a node kind's drawer sees while the SceneVisitor stands on a node: the node's transform to
// the target, its displayed colour and opacity, and calls that append commands for it.
//
// Rectangles given to the calls are in the node's own space (origin at its lower left, y up).
// Valid only during the drawer call it is passed to. Internal to the render module.

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

namespace engine {

class SceneVisitor;

struct DrawState {
    AffineTransform transform;       // node space to target space
    Color3B color = colors::white;   // the node's tint
    float opacity = 1;               // displayed: the node's own, times its parents' where it cascades
};

class DrawContext {
public:
    DrawContext(SceneVisitor& visitor, const DrawState& state) : m_visitor(visitor), m_state(state) {}

    const DrawState& state() const { return m_state; }

    // `source` in texture pixels (top left origin); a null texture draws the placeholder.
    void quad(Texture2D* texture, Rect source, Rect box, BlendFunc blend = blend::normal, bool flipX = false,
              bool flipY = false);
    // The whole texture over `box` (nothing for a null texture).
    void picture(Texture2D* texture, Rect box);
    void rect(Rect box, Color3B color, float opacity);
    void text(const std::string& text, const std::string& font, float fontSize, Rect box, TextAlignment alignment,
              VerticalTextAlignment verticalAlignment, Color3B color);

    // The picture texture of a path (null for an empty path).
    Texture2D* findPicture(const std::string& path);

private:
    AffineTransform placed(Rect box) const;

    SceneVisitor& m_visitor;
    const DrawState& m_state;
};

}  // namespace engine
