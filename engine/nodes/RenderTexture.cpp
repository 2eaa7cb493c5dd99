/*
 * Collects node drawings in a canvas texture and shows that texture through a flipped child
 * sprite. Between begin() and end() a flag lets visit() append to the canvas's list; clear() acts
 * on the canvas at once and does not look at the flag. Before a node is recorded, its tree is
 * searched for this canvas, because the record keeps the node alive.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nodes/ClippingNode.h"

namespace engine {
namespace {

// Clamping comes first so the result fits a byte. Rounding takes 0.5 to 127.5 and then 128, where
// a plain cast would give 127.
uint8_t toByte(float component) { return static_cast<uint8_t>(std::lround(std::clamp(component, 0.0f, 1.0f) * 255)); }

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) { return createAutoreleased<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
    KPX_ASSERT(width > 0 && height > 0, "a render texture needs a positive size");
    // Negative input is raised to 0 in case execution continues past the assertion.
    Size size(static_cast<float>(std::max(width, 0)), static_cast<float>(std::max(height, 0)));
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    m_texture = Texture2D::createCanvas(size);
    m_sprite = Sprite::createWithTexture(m_texture.get());
    m_sprite->setFlipY(true);
    // The sprite's anchor is its middle, so half the size makes it cover the content rectangle:
    // 200 x 100 puts it at (100, 50).
    m_sprite->setPosition(size.width / 2, size.height / 2);
    addChild(m_sprite);
    return true;
}

void RenderTexture::begin() {
    KPX_ASSERT(!m_drawing, "RenderTexture::begin while already drawing");
    m_drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    KPX_ASSERT(m_drawing, "RenderTexture::end without begin");
    m_drawing = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    Canvas& canvas = m_texture->canvas();
    canvas.clearColor = Color4B{toByte(r), toByte(g), toByte(b), toByte(a)};
    canvas.drawings.clear();
}

void RenderTexture::visit(Node* node) {
    KPX_ASSERT(m_drawing, "RenderTexture::visit outside begin/end");
    // The flag is tested again so that nothing is recorded if the assertion lets execution
    // continue.
    if (!m_drawing || !node || !node->isVisible()) return;
    const bool wouldOwnItself = showsThisCanvas(node);
    KPX_ASSERT(!wouldOwnItself, "a render texture cannot draw its own canvas");
    if (wouldOwnItself) return;
    m_texture->canvas().drawings.push_back({node, node->nodeToParentTransform(), node->getColor(), node->getOpacity()});
}

// Searches the whole subtree, so an ancestor of this render texture is refused as well as the
// texture itself. Recording such a tree would close a loop of references, canvas to node to sprite
// to texture, and none of them would be freed. A clipping node's stencil is checked separately
// from its children.
bool RenderTexture::showsThisCanvas(const Node* node) const {
    if (node == this) return true;
    if (auto* sprite = dynamic_cast<const Sprite*>(node); sprite && sprite->getTexture() == m_texture.get()) return true;
    if (auto* clipping = dynamic_cast<const ClippingNode*>(node); clipping && clipping->getStencil() &&
                                                                    showsThisCanvas(clipping->getStencil()))
        return true;
    return std::any_of(node->getChildren().begin(), node->getChildren().end(),
                       [this](const Node* child) { return showsThisCanvas(child); });
}

}  // namespace engine
