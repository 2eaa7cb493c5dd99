#pragma once
// A clipping node: its children are drawn only where its stencil is drawn (or only where it is
// not, when inverted).
//
// The stencil is retained, not a child: it has no parent and sits in the clipping node's own
// space (as a child would). It is visited for its geometry only, never shown. It enters and leaves
// the stage with the clipping node, so its actions run while the clipping node runs.
// Alpha threshold (0..1, default 1): at 1 every pixel the stencil draws counts, whatever its alpha
// (the stencil's quads are the mask); below 1 a stencil pixel counts only where its alpha is
// greater than the threshold, so at 0 the stencil's opaque and translucent parts count and its
// fully transparent parts do not. Without a stencil, or with an invisible one, nothing of the
// content is drawn (all of it when inverted).

#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);

    Node* getStencil() const { return m_stencil.get(); }
    void setStencil(Node* stencil);
    // Clamped to [0, 1].
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1;
    bool m_inverted = false;
};

}  // namespace engine
