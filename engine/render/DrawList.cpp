/*
 * Compares draw commands by value and pairs up the brackets of a list. The equality operators are
 * free functions, so comparing two DrawCommand variants uses them once both hold the same type.
 * Pairing is a single pass with a stack of open brackets, and it changes nothing in the commands.
 */
#include "engine/render/DrawList.h"

namespace engine {
namespace {

bool sameTransform(const AffineTransform& a, const AffineTransform& b) {
    // There is no tolerance: the smallest movement makes two commands differ, so a reused result
    // is never slightly out of place.
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

bool operator==(const DrawQuad& a, const DrawQuad& b) {
    // Two textures of the same picture still differ here if they are separate objects. For a
    // canvas this compares the handle, not what was drawn into it.
    return a.texture.get() == b.texture.get() && a.source == b.source && a.size == b.size &&
           sameTransform(a.transform, b.transform) && a.color == b.color && a.opacity == b.opacity &&
           a.blend == b.blend && a.flipX == b.flipX && a.flipY == b.flipY;
}

bool operator==(const DrawRect& a, const DrawRect& b) {
    return a.size == b.size && sameTransform(a.transform, b.transform) && a.color == b.color && a.opacity == b.opacity;
}

bool operator==(const DrawText& a, const DrawText& b) {
    return a.text == b.text && a.font == b.font && a.fontSize == b.fontSize && a.box == b.box &&
           a.alignment == b.alignment && a.verticalAlignment == b.verticalAlignment &&
           sameTransform(a.transform, b.transform) && a.color == b.color && a.opacity == b.opacity;
}

bool operator==(const StencilBegin& a, const StencilBegin& b) {
    return a.alphaThreshold == b.alphaThreshold && a.inverted == b.inverted;
}

bool operator==(const CanvasBegin& a, const CanvasBegin& b) {
    return a.canvas.get() == b.canvas.get() && a.size == b.size && a.clearColor == b.clearColor;
}

void DrawList::reset(Size frameSize) {
    m_frameSize = frameSize;
    // Clearing also drops the texture references held by the previous frame's commands.
    m_commands.clear();
}

bool matchBrackets(const std::vector<DrawCommand>& commands, std::vector<size_t>& partner) {
    // 0 can stand for "no partner" because a closing command comes after its opening one and so
    // never has index 0.
    partner.assign(commands.size(), 0);
    std::vector<size_t> open;  // indices of the StencilBegin, StencilEnd or CanvasBegin waiting for a close
    auto closes = [&](size_t i, auto openingType) {
        // Only the innermost open bracket may be closed, and only by its own kind; this rejects
        // crossed blocks such as a CanvasEnd inside an open clip.
        if (open.empty() || !std::holds_alternative<decltype(openingType)>(commands[open.back()])) return false;
        partner[open.back()] = i;
        open.pop_back();
        return true;
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& command = commands[i];
        if (std::holds_alternative<StencilBegin>(command)) {
            open.push_back(i);
        } else if (std::holds_alternative<StencilEnd>(command)) {
            if (!closes(i, StencilBegin{})) return false;
            // A StencilEnd closes the stencil and opens the content, so it goes back on the stack.
            // StencilBegin, quad, StencilEnd, quad, ClipEnd gives partners 2, 0, 4, 0, 0.
            open.push_back(i);
        } else if (std::holds_alternative<ClipEnd>(command)) {
            if (!closes(i, StencilEnd{})) return false;
        } else if (std::holds_alternative<CanvasBegin>(command)) {
            if (!open.empty()) return false;  // canvases render on their own, never inside another block
            open.push_back(i);
        } else if (std::holds_alternative<CanvasEnd>(command)) {
            if (!closes(i, CanvasBegin{})) return false;
        }
    }
    // Anything left on the stack is a block that was never closed.
    return open.empty();
}

}  // namespace engine
