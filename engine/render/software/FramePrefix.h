#pragma once
// The cairo renderer's memory of how a frame began: the frame as drawn by its first commands,
// kept while the next frames begin with the same commands, so that a board's background and
// cells, unchanged for seconds while pieces fall over them, are drawn once. Internal to the renderer.
//
// The prefix is counted from the frame's first drawing command (after its canvas blocks) and
// stops at the first clip. The snapshot is the frame (black, then the prefix) at the frame's
// size; it stands for the prefix only while a frame repeats it exactly and shows no canvas that
// changed this frame. It holds the last frame's drawing commands (retaining their textures) and
// one frame-sized surface. Render thread only.

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/nodes/Texture2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/software/CairoHandles.h"

namespace engine {

class FramePrefix {
public:
    // How many of the commands first..last (a frame's drawing, from its start) repeat last frame's,
    // up to its first clip.
    size_t repeated(const DrawCommand* first, const DrawCommand* last,
                    const std::unordered_set<const Texture2D*>& changedCanvases) const;
    // The number of commands the snapshot stands for, when `repeated` of them repeat and the frame
    // is `width` x `height`; 0 when there is no snapshot to start from.
    size_t usable(size_t repeated, int width, int height) const;

    // Copies the snapshot into `frame`.
    void restore(cairo_surface_t* frame) const;
    // Keeps `frame` as drawn by the first `length` commands.
    void take(cairo_surface_t* frame, size_t length);
    // Remembers this frame's drawing (first..last), of which the first `repeated` are already known.
    void remember(const DrawCommand* first, const DrawCommand* last, size_t repeated);

    void clear();
    size_t snapshotLength() const { return m_snapshot ? m_length : 0; }
    size_t snapshotBytes() const;

private:
    std::vector<DrawCommand> m_last;  // last frame's drawing, up to its first clip
    SurfacePtr m_snapshot;
    size_t m_length = 0;
};

}  // namespace engine
