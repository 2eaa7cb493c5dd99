#pragma once
// Builds a frame's draw list by walking a scene in drawing order.
//
// Order: a visible node draws its children of negative z-order first, then its own picture, then
// its other children (children are kept sorted by z-order, then by insertion). An invisible node
// draws nothing, nor does anything below it. The displayed opacity is the node's own, times its
// parent's displayed opacity when the node cascades (Node::setCascadeOpacityEnabled).
// What each kind of node draws is decided here, from the node's state, not by the node: a small
// table maps node classes (and the game's classes derived from them) to a drawer and a clipping
// rule. Clipping nodes, clipping scroll views and clipping panels bracket their content with a
// stencil; a transition draws its outgoing and incoming scenes (whichever are visible) before its
// own children; a sprite of a render texture's canvas makes the canvas's drawings render first
// (once per frame, from the canvas's record: each root with the transform, colour and opacity it
// was drawn with, its subtree as it stands now).
// The visitor keeps per-class and per-picture lookups between frames; one visitor per host.
// Render thread only; the scene must not change during build().

#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/PictureLookup.h"

namespace engine {

struct NodeKind;

class SceneVisitor {
public:
    // Clears `list` and fills it with what `scene` shows in the Director's visible rectangle (a
    // null scene gives an empty list).
    void build(Node* scene, DrawList& list);
    // The same for any root, placed by `rootToFrame` (applied after the root's own transform) in a
    // frame of `frameSize` points.
    void build(Node* root, const AffineTransform& rootToFrame, Size frameSize, DrawList& list);

    // ---- for drawers (DrawContext) ----
    void emit(DrawCommand command) { m_out->push_back(std::move(command)); }
    // Makes sure the canvas's block is in this frame's list before anything that shows it.
    void requireCanvas(Texture2D* canvas);
    Texture2D* findPicture(const std::string& path) { return m_pictures.find(path); }

private:
    void visit(Node& node, const DrawState& parent);
    void visitWithState(Node& node, const DrawState& state);
    // Opens the node's clip if it has one; false when nothing of its content can show.
    bool openClip(Node& node, const NodeKind& kind, const DrawState& state, bool& opened);
    void emitRectStencil(Size size, const DrawState& state);
    void drawTransition(Node& node, const DrawState& state);
    const NodeKind& kindOf(const Node& node);

    std::vector<DrawCommand>* m_out = nullptr;
    std::vector<DrawCommand> m_canvasBlocks;  // every canvas block of the frame, in dependency order
    std::unordered_set<const Texture2D*> m_canvasesDone;
    std::unordered_set<const Texture2D*> m_canvasesInProgress;
    std::unordered_map<std::type_index, const NodeKind*> m_kinds;
    PictureLookup m_pictures;
};

}  // namespace engine
