#pragma once
// The draw list: what one frame shows, as plain commands for a backend to execute in order.
//
// Built by SceneVisitor from the running scene; consumed by a backend (the cairo renderer here, a
// GLES one on a device). No command points at a node: textures are retained handles, everything
// else is a value, so a backend never reaches back into the scene.
// Lifetime: a list is valid until the next frame's list is built into it (build() clears it first).
// The textures it names stay alive as long as the list holds them, even if the texture cache or
// the scene lets go of them meanwhile.
//
// Spaces and units: every drawing command carries a 2D affine transform from its own local box
// (origin at the box's lower left, x right, y up, design points) to its target: the frame (the
// visible rectangle, origin at its lower left, one pixel per point) or a canvas (origin at its
// lower left). Colours are 0..255; opacity is 0..1 and multiplies the colour's alpha.
//
// Order: commands draw in list order, later ones over earlier ones. Two bracketed forms:
//   CanvasBegin, drawing commands..., CanvasEnd
//       renders a canvas texture; every canvas block of a frame comes before any command of the
//       frame's own drawing, and a block comes after the blocks of the canvases it shows.
//   StencilBegin, stencil commands..., StencilEnd, content commands..., ClipEnd
//       draws the content only where the stencil counts (see StencilBegin); the stencil's commands
//       are never shown. Clips nest.

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextMetrics.h"
#include "engine/nodes/Texture2D.h"

namespace engine {

// A rectangle of a texture stretched over the local box (0, 0, size).
struct DrawQuad {
    // A picture or a canvas; null or missing (Texture2D::isMissing) draws the placeholder.
    RefPtr<Texture2D> texture;
    // In texture pixels, origin at the top left, y down (a canvas's rows are stored bottom first,
    // so its row 0 is the canvas's bottom edge).
    Rect source;
    Size size;
    AffineTransform transform;
    Color3B color = colors::white;  // multiplies the texture's colour
    float opacity = 1;
    BlendFunc blend = blend::normal;
    // Mirrors the texture inside the box.
    bool flipX = false;
    bool flipY = false;
};

// A flat colour over the local box (0, 0, size), drawn "over" what lies below.
struct DrawRect {
    Size size;
    AffineTransform transform;
    Color3B color = colors::white;
    float opacity = 1;
};

// Lines of text (split at '\n') laid out in the local box (0, 0, box) by the two alignments, one
// line every 1.25 x fontSize. `font` names the wanted face; a backend may stand another in.
struct DrawText {
    std::string text;  // UTF-8
    std::string font;
    float fontSize = 0;
    Size box;
    TextAlignment alignment = TextAlignment::Center;
    VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top;
    AffineTransform transform;
    Color3B color = colors::white;
    float opacity = 1;
};

// Opens a clip. A stencil pixel counts where the stencil's alpha is greater than alphaThreshold
// (0..1); at 1 every pixel the stencil's commands cover counts, whatever its alpha (their boxes
// are the mask). Inverted: the content shows where the stencil does not count.
struct StencilBegin {
    float alphaThreshold = 1;
    bool inverted = false;
};
// Ends the stencil's commands; the clipped content follows.
struct StencilEnd {};
// Ends the clipped content.
struct ClipEnd {};

// Opens the block that renders `canvas`: the target is cleared to `clearColor` (straight alpha),
// then the block's commands draw into it in canvas space.
struct CanvasBegin {
    RefPtr<Texture2D> canvas;
    Size size;
    Color4B clearColor{0, 0, 0, 0};
};
struct CanvasEnd {};

using DrawCommand = std::variant<DrawQuad, DrawRect, DrawText, StencilBegin, StencilEnd, ClipEnd, CanvasBegin, CanvasEnd>;

// Exact equality, textures by identity: backends compare blocks with last frame's to reuse work.
bool operator==(const DrawQuad& a, const DrawQuad& b);
bool operator==(const DrawRect& a, const DrawRect& b);
bool operator==(const DrawText& a, const DrawText& b);
bool operator==(const StencilBegin& a, const StencilBegin& b);
inline bool operator==(const StencilEnd&, const StencilEnd&) { return true; }
inline bool operator==(const ClipEnd&, const ClipEnd&) { return true; }
bool operator==(const CanvasBegin& a, const CanvasBegin& b);
inline bool operator==(const CanvasEnd&, const CanvasEnd&) { return true; }

class DrawList {
public:
    // Empties the list for a frame of `frameSize` points (the visible size).
    void reset(Size frameSize);
    void add(DrawCommand command) { m_commands.push_back(std::move(command)); }

    Size frameSize() const { return m_frameSize; }
    const std::vector<DrawCommand>& commands() const { return m_commands; }
    std::vector<DrawCommand>& commands() { return m_commands; }
    size_t size() const { return m_commands.size(); }
    bool empty() const { return m_commands.empty(); }

private:
    Size m_frameSize;
    std::vector<DrawCommand> m_commands;
};

// The partner of every opening command: a StencilBegin's StencilEnd, a StencilEnd's ClipEnd, a
// CanvasBegin's CanvasEnd (0 for every other command). False, with `partner` unspecified, when the
// brackets do not pair up (a clip left open, a canvas block inside a clip, an end without begin).
bool matchBrackets(const std::vector<DrawCommand>& commands, std::vector<size_t>& partner);

}  // namespace engine
