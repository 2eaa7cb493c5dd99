#pragma once
// A render texture: a canvas that nodes are drawn into, and a sprite that shows it.
//
// Drawing: begin(), then visit(node) for each node to draw, then end(). A visited node is drawn
// with its own transform (position, anchor, scale, rotation; not its parents') straight into the
// canvas, whose point (0, 0) is its bottom left corner, one pixel per design point. The canvas
// records each drawing (see Texture2D: node retained, root transform, colour and opacity as they
// were at the visit) and the renderer draws the record; the nodes' subtrees are drawn as they
// stand then, so nodes drawn into a canvas should be left alone afterwards. An invisible node
// draws nothing. clear(r, g, b, a) (components 0..1) fills the canvas with one colour and drops
// the drawings before it; begin() keeps them. visit() outside begin/end, and drawing a tree that
// shows this canvas (it would own itself), are refused with an assertion.
// Geometry: content size width x height, anchor (0.5, 0.5); its sprite is its child, centred on
// it, flipped in y so that the canvas shows upright (Texture2D explains the orientation).
// Ownership: the render texture owns its canvas texture and its sprite; the canvas owns the
// drawn nodes until it is cleared.

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/Texture2D.h"

namespace engine {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return m_drawing; }
    void clear(float r, float g, float b, float a);
    void visit(Node* node);

    Sprite* getSprite() const { return m_sprite; }
    Texture2D* getTexture() const { return m_texture.get(); }
    const Canvas& getCanvas() const { return m_texture->getCanvas(); }

private:
    bool showsThisCanvas(const Node* node) const;

    RefPtr<Texture2D> m_texture;
    Sprite* m_sprite = nullptr;  // child
    bool m_drawing = false;
};

}  // namespace engine
