/*
 * Turns a drawer's calls in node space into commands for the visitor, adding the node's transform
 * and opacity. Boxes become a size plus a transform whose origin is the box's lower left corner.
 */
#include "engine/render/DrawContext.h"

#include "engine/render/SceneVisitor.h"

namespace engine {

AffineTransform DrawContext::placed(Rect box) const {
    AffineTransform t = m_state.transform;
    // The offset goes through the linear part, so it turns and scales with the node: at scale 2
    // and translation (10, 5), a box at (3, 4) lands at (16, 13).
    t.tx += t.a * box.origin.x + t.c * box.origin.y;
    t.ty += t.b * box.origin.x + t.d * box.origin.y;
    return t;
}

void DrawContext::quad(Texture2D* texture, Rect source, Rect box, BlendFunc blend, bool flipX, bool flipY) {
    // The canvas is announced before the quad that shows it, as its block has to precede that use.
    if (texture && texture->isCanvas()) m_visitor.requireCanvas(texture);
    DrawQuad quad;
    quad.texture = texture;
    quad.source = source;
    quad.size = box.size;
    quad.transform = placed(box);
    quad.color = m_state.color;
    quad.opacity = m_state.opacity;
    quad.blend = blend;
    quad.flipX = flipX;
    quad.flipY = flipY;
    m_visitor.emit(std::move(quad));
}

void DrawContext::picture(Texture2D* texture, Rect box) {
    if (texture) quad(texture, Rect(Vec2(), texture->getContentSize()), box);
}

void DrawContext::rect(Rect box, Color3B color, float opacity) {
    if (box.size.width <= 0 || box.size.height <= 0) return;
    // The caller's colour replaces the node's tint, while the opacities multiply.
    m_visitor.emit(DrawRect{box.size, placed(box), color, m_state.opacity * opacity});
}

void DrawContext::text(const std::string& text, const std::string& font, float fontSize, Rect box,
                       TextAlignment alignment, VerticalTextAlignment verticalAlignment, Color3B color) {
    if (text.empty() || fontSize <= 0) return;
    m_visitor.emit(
        DrawText{text, font, fontSize, box.size, alignment, verticalAlignment, placed(box), color, m_state.opacity});
}

Texture2D* DrawContext::findPicture(const std::string& path) { return m_visitor.findPicture(path); }

}  // namespace engine
