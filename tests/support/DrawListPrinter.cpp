/*
 * Turns draw commands into text that can be compared and read in a failed test. describe opens the
 * variant with std::visit, and the Describer overload for the kind it holds writes one line into a
 * string stream; the list version joins these lines, each with a line break after it. kinds does
 * not visit at all but looks a name up by the variant's index. A new kind of command therefore
 * needs an overload in Describer and a name in kinds.
 */
#include "support/DrawListPrinter.h"

#include <sstream>

namespace kpxtest {
namespace {

using namespace engine;

std::ostream& operator<<(std::ostream& out, const AffineTransform& t) {
    return out << "[" << t.a << " " << t.b << " " << t.c << " " << t.d << " | " << t.tx << " " << t.ty << "]";
}

std::ostream& operator<<(std::ostream& out, Color3B c) {
    // The casts print numbers; a channel of a character type would come out as a character.
    return out << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// A missing texture keeps its path in the text, so a failure shows which file was not found.
std::string textureName(const Texture2D* texture) {
    if (!texture) return "(placeholder)";
    if (texture->isCanvas()) return "(canvas)";
    return texture->getPath() + (texture->isMissing() ? " (missing)" : "");
}

struct Describer {
    std::ostringstream& out;
    void operator()(const DrawQuad& q) const {
        out << "quad " << textureName(q.texture.get()) << " src(" << q.source.origin.x << "," << q.source.origin.y << " "
            << q.source.size.width << "x" << q.source.size.height << ") " << q.size.width << "x" << q.size.height
            << " " << q.transform << " " << q.color << " opacity " << q.opacity;
        // Blend mode and flips appear only when they differ from the plain case, which keeps
        // ordinary quads short.
        if (q.blend != blend::normal) out << " blend(" << int(q.blend.src) << "," << int(q.blend.dst) << ")";
        if (q.flipX) out << " flipX";
        if (q.flipY) out << " flipY";
    }
    void operator()(const DrawRect& r) const {
        out << "rect " << r.size.width << "x" << r.size.height << " " << r.transform << " " << r.color << " opacity "
            << r.opacity;
    }
    void operator()(const DrawText& t) const {
        out << "text \"" << t.text << "\" " << t.font << " " << t.fontSize << " box " << t.box.width << "x"
            << t.box.height << " " << t.transform << " " << t.color << " opacity " << t.opacity;
    }
    void operator()(const StencilBegin& s) const {
        out << "stencil " << s.alphaThreshold << (s.inverted ? " inverted" : "");
    }
    void operator()(const StencilEnd&) const { out << "stencil end"; }
    void operator()(const ClipEnd&) const { out << "clip end"; }
    void operator()(const CanvasBegin& c) const {
        out << "canvas " << c.size.width << "x" << c.size.height << " clear(" << int(c.clearColor.r) << ","
            << int(c.clearColor.g) << "," << int(c.clearColor.b) << "," << int(c.clearColor.a) << ")";
    }
    void operator()(const CanvasEnd&) const { out << "canvas end"; }
};

}  // namespace

std::string describe(const engine::DrawCommand& command) {
    std::ostringstream out;
    std::visit(Describer{out}, command);
    return out.str();
}

std::string describe(const std::vector<engine::DrawCommand>& commands) {
    std::string text;
    for (const auto& command : commands) text += describe(command) + "\n";
    return text;
}

std::vector<std::string> kinds(const std::vector<engine::DrawCommand>& commands) {
    // Must follow the order and number of DrawCommand's alternatives, which the compiler does not
    // check: index 3 has to be StencilBegin for "stencil" to be right.
    static const char* const names[] = {"quad", "rect", "text", "stencil", "stencil end", "clip end", "canvas",
                                        "canvas end"};
    std::vector<std::string> out;
    for (const auto& command : commands) out.push_back(names[command.index()]);
    return out;
}

}  // namespace kpxtest
