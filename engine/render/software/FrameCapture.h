#pragma once
// Pictures of the running game: installs the Director's draw hook, which builds each frame's draw
// list from the running scene; the list is rendered (with the cairo renderer) only when a picture
// is asked for, so a run that takes a few screenshots pays for a few renders.
//
// Lifetime: the hook refers to this object; the destructor removes it (so does Director::reset).
// One capture per Director at a time. The picture is of the last frame that ran its draw phase
// (or of drawNow()); the list it is made from holds no node, so it stays valid while the scene
// changes. Render thread only.

#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/SceneVisitor.h"
#include "engine/render/software/CairoRenderer.h"

namespace engine {

class Scene;

class FrameCapture {
public:
    FrameCapture();
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Builds the list from the running scene now, outside the frame loop.
    void drawNow();
    // The last frame, rendered. Before any frame: a black frame of the visible size.
    const CairoRenderer& frame();
    // Writes frame() as PNG; false (logged) when the file cannot be written.
    bool capture(const std::string& path);

    const DrawList& drawList() const { return m_list; }
    unsigned framesBuilt() const { return m_framesBuilt; }

private:
    void build(Scene* scene);

    SceneVisitor m_visitor;
    DrawList m_list;
    CairoRenderer m_renderer;
    unsigned m_framesBuilt = 0;
    bool m_rendered = false;
};

}  // namespace engine
