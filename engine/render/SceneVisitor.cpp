/*
 * Walks a node tree depth first and appends draw commands to whichever vector m_out points at.
 * build() resets the per-frame state and starts at the root, visit() derives a node's transform,
 * colour and opacity from its parent's, and visitWithState() emits the clip, the children and the
 * picture. requireCanvas() redirects m_out to a separate block while it records a canvas, and
 * build() finally puts those blocks ahead of the frame's own commands. Because m_out is null
 * outside build(), emit() may only be called while a build is running.
 */
#include "engine/render/SceneVisitor.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Transition.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/ScrollView.h"
#include "engine/render/NodeKinds.h"
#include "engine/ui/Panel.h"

namespace engine {

void SceneVisitor::build(Node* scene, DrawList& list) {
    const Director& director = Director::instance();
    const Vec2 origin = director.getVisibleOrigin();
    // The shift puts the visible rectangle's corner at the frame's zero: with an origin of (0,
    // 40), a point at y = 100 lands at y = 60.
    build(scene, AffineTransform{1, 0, 0, 1, -origin.x, -origin.y}, director.getVisibleSize(), list);
}

void SceneVisitor::build(Node* root, const AffineTransform& rootToFrame, Size frameSize, DrawList& list) {
    list.reset(frameSize);
    m_pictures.beginFrame();
    m_canvasBlocks.clear();
    m_canvasesDone.clear();
    m_canvasesInProgress.clear();
    m_out = &list.commands();
    if (root) visit(*root, DrawState{rootToFrame, colors::white, 1});
    m_out = nullptr;
    auto& commands = list.commands();
    // Canvas blocks go to the front as a group, so a canvas is complete before any frame command
    // shows it.
    commands.insert(commands.begin(), std::make_move_iterator(m_canvasBlocks.begin()),
                    std::make_move_iterator(m_canvasBlocks.end()));
    m_canvasBlocks.clear();
}

void SceneVisitor::visit(Node& node, const DrawState& parent) {
    if (!node.isVisible()) return;
    const float own = static_cast<float>(node.getOpacity()) / 255.0f;
    DrawState state;
    state.transform = parent.transform.after(node.nodeToParentTransform());
    state.color = node.getColor();
    // For example, own opacity 128 under a parent at 0.5 gives 0.502 * 0.5, about 0.25, with
    // cascading on and 0.502 with it off.
    state.opacity = node.isCascadeOpacityEnabled() ? own * parent.opacity : own;
    visitWithState(node, state);
}

void SceneVisitor::visitWithState(Node& node, const DrawState& state) {
    // Runs before the clip, children and picture are read, so what the node updates here shows in
    // this frame; its transform, colour and opacity are already fixed in `state`.
    node.willBeDrawn();
    const NodeKind& kind = kindOf(node);
    bool opened = false;
    if (!openClip(node, kind, state, opened)) return;
    if (kind.transition) drawTransition(node, state);
    const std::vector<Node*>& children = node.getChildren();
    // Relies on the children being sorted by z-order: with orders -1, 0, 2 the split falls after
    // the first child.
    const auto firstInFront =
        std::find_if(children.begin(), children.end(), [](const Node* child) { return child->getZOrder() >= 0; });
    for (auto it = children.begin(); it != firstInFront; ++it) visit(**it, state);
    if (kind.draw) {
        DrawContext context(*this, state);
        kind.draw(node, context);
    }
    for (auto it = firstInFront; it != children.end(); ++it) visit(**it, state);
    // Closes only a clip that openClip really began, which keeps StencilBegin and ClipEnd paired.
    if (opened) emit(ClipEnd{});
}

// A true result with `opened` false means the content is drawn unclipped and needs no ClipEnd.
bool SceneVisitor::openClip(Node& node, const NodeKind& kind, const DrawState& state, bool& opened) {
    opened = false;
    switch (kind.clip) {
        case ClipRule::None:
            return true;
        case ClipRule::Stencil: {
            const auto& clipping = static_cast<const ClippingNode&>(node);
            Node* stencil = clipping.getStencil();
            // Without a stencil to show, nothing of the content counts as inside.
            if (!stencil || !stencil->isVisible()) return clipping.isInverted();
            emit(StencilBegin{clipping.getAlphaThreshold(), clipping.isInverted()});
            // The stencil gets the clipping node's state as its parent, so it is placed like one
            // of the node's children.
            visit(*stencil, state);
            emit(StencilEnd{});
            break;
        }
        case ClipRule::ViewRect: {
            const auto& view = static_cast<const ScrollView&>(node);
            if (!view.isClippingToBounds()) return true;
            emitRectStencil(view.getViewSize(), state);
            break;
        }
        case ClipRule::PanelRect: {
            const auto& panel = static_cast<const ui::Panel&>(node);
            if (!panel.isClippingEnabled()) return true;
            emitRectStencil(panel.getContentSize(), state);
            break;
        }
    }
    opened = true;
    return true;
}

void SceneVisitor::emitRectStencil(Size size, const DrawState& state) {
    emit(StencilBegin{1, false});
    // An empty size still leaves a stencil with nothing in it, so the content is clipped away
    // rather than shown unclipped.
    if (size.width > 0 && size.height > 0) emit(DrawRect{size, state.transform, colors::white, 1});
    emit(StencilEnd{});
}

void SceneVisitor::drawTransition(Node& node, const DrawState& state) {
    // The two scenes are not the transition's children, but sit in its space as if they were.
    const auto& transition = static_cast<const TransitionScene&>(node);
    for (Scene* scene : {transition.getOutScene(), transition.getInScene()})
        if (scene) visit(*scene, state);
}

// May be entered again from within itself when a canvas shows another one, which is why the output
// pointer is saved on the stack and restored afterwards.
void SceneVisitor::requireCanvas(Texture2D* canvas) {
    if (m_canvasesDone.count(canvas)) return;
    if (m_canvasesInProgress.count(canvas)) {
        logOnce("SceneVisitor:canvas-cycle", "SceneVisitor: a canvas shows itself through another canvas; not drawn");
        return;
    }
    m_canvasesInProgress.insert(canvas);
    std::vector<DrawCommand> block;
    std::vector<DrawCommand>* shown = m_out;
    m_out = &block;
    const Canvas& record = canvas->getCanvas();
    emit(CanvasBegin{canvas, canvas->getContentSize(), record.clearColor});
    for (const CanvasDrawing& drawing : record.drawings) {
        // The root as it was drawn (its visibility was checked then); its subtree as it is now.
        const DrawState state{drawing.transform, drawing.color, static_cast<float>(drawing.opacity) / 255.0f};
        // Skips visit(), which would apply the root's current transform and visibility in place of
        // the recorded ones.
        visitWithState(*drawing.node, state);
    }
    emit(CanvasEnd{});
    m_out = shown;
    // Blocks of canvases this one shows were appended while visiting it, so they come first.
    m_canvasBlocks.insert(m_canvasBlocks.end(), std::make_move_iterator(block.begin()),
                          std::make_move_iterator(block.end()));
    m_canvasesInProgress.erase(canvas);
    m_canvasesDone.insert(canvas);
}

// Keyed by the exact runtime class, so a subclass gets its own entry even when it shares a kind
// with its base.
const NodeKind& SceneVisitor::kindOf(const Node& node) {
    const std::type_index type(typeid(node));
    auto found = m_kinds.find(type);
    if (found != m_kinds.end()) return *found->second;
    const NodeKind& kind = classifyNode(node);
    m_kinds.emplace(type, &kind);
    return kind;
}

}  // namespace engine
