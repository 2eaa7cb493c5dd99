#pragma once
// The software backend: executes a draw list into an RGBA frame with cairo.
//
// Frame: the list's frame size in pixels (one per design point, rounded up), cleared to opaque
// black, then every command in order. It stays as drawn until the next render(); pixel(),
// rgba() and writePng() read it. Pixel rows count from the top (row 0 is the top of the picture).
// Textures: pictures are decoded on first use and kept (PictureStore); canvas blocks render into
// surfaces of their own first. Work that a frame repeats exactly is reused: a canvas block, a
// clip's stencil, or a masked clip's content, equal to last frame's (and showing no canvas that
// changed) is not drawn again; nor are the frame's leading commands while they repeat last frame's
// (FramePrefix). A scaled or turned quad drawn the same way again is blitted from a resampled copy,
// within an eighth of a pixel of its exact place (ResampledPictures); a quad whose pixels map one to
// one onto the picture's is copied. Memory: the copies (at most 24 MB), one frame-sized snapshot
// and a frame-sized layer for each of the frame's first two masked clips whose content repeats.
// Clips: a stencil at threshold 1 that is not inverted clips to the union of its commands' boxes;
// any other stencil is drawn to an 8-bit mask (its commands' alpha; at threshold 1 their boxes),
// thresholded, inverted if asked, and the content is composited through it. A clip inside a
// threshold-1 stencil counts as its content's boxes only.
// Blending: premultiplied alpha; blend functions map to the nearest cairo operator: normal is
// OVER, the cut-out (zero, one minus source alpha) is DEST_OUT, additive is ADD, multiplying and
// screening pairs are MULTIPLY and SCREEN; any other pair is logged once and drawn as normal.
// Tints multiply the picture's colours.
// A list whose brackets do not pair up is refused (logged once): the frame is left black.
// Ownership: the renderer owns its frame and decoded surfaces. It retains no texture except those
// named by the blocks and the leading commands it remembers (until a frame no longer has them).
// Render thread only.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/software/CairoHandles.h"

namespace engine {

class FramePrefix;
class PictureStore;
class ResampledPictures;
struct CairoTarget;

class CairoRenderer {
public:
    CairoRenderer();
    ~CairoRenderer();
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    void render(const DrawList& list);

    int width() const;
    int height() const;
    // Straight (not premultiplied) colour of one pixel; transparent black outside the frame.
    Color4B pixel(int x, int row) const;
    // The whole frame: width x height x 4 bytes, R G B A, top row first, straight alpha.
    std::vector<unsigned char> rgba() const;
    // False (logged) when the file cannot be written.
    bool writePng(const std::string& path) const;
    // The frame as a cairo surface (ARGB32), for a host that shows it; null before the first render.
    cairo_surface_t* frameSurface() const { return m_frame.get(); }

    // Drops every decoded picture and remembered canvas or mask (pictures are read again).
    void forgetPictures();

    // What the renderer keeps between frames to redraw faster (decoded pictures not counted).
    struct Memories {
        size_t resampledCopies = 0;
        size_t resampledBytes = 0;
        size_t prefixCommands = 0;  // the leading commands the snapshot stands for (0: none)
        size_t snapshotBytes = 0;
        size_t clipLayers = 0;
        size_t clipLayerBytes = 0;
        size_t bytes() const { return resampledBytes + snapshotBytes + clipLayerBytes; }
    };
    Memories memories() const;

private:
    enum class Mode {
        Draw,      // as the commands say
        Coverage,  // alpha only, every command drawn "over": a stencil's mask
        Boxes,     // each command's box, opaque: a threshold-1 stencil
    };
    struct StencilMemo;

    // The list's canvas blocks, then the frame: from the remembered prefix where it repeats.
    void drawFrame(const CairoTarget& target);
    // Counts the canvases that the commands show as shown this frame (without drawing them).
    void showCanvases(size_t begin, size_t end);
    void run(const CairoTarget& target, size_t begin, size_t end, Mode mode);
    void runCommand(const CairoTarget& target, size_t& i, Mode mode);
    void runClip(const CairoTarget& target, size_t i, Mode mode);
    void runCanvas(size_t i);
    // The mask of the stencil opened at `i`, drawn or remembered.
    StencilMemo& stencilMask(const CairoTarget& target, size_t i);
    // Draws the clipped content (commands begin to end) through the memo's mask.
    void drawThroughMask(const CairoTarget& target, const StencilMemo& memo, size_t begin, size_t end, Mode mode);
    // The memo's composited content when it can be reused (made now if need be); null when the
    // content is to be drawn.
    cairo_surface_t* clipLayer(const CairoTarget& target, StencilMemo& memo, size_t begin, size_t end);
    bool showsChangedCanvas(size_t begin, size_t end) const;

    SurfacePtr m_frame;
    std::unique_ptr<PictureStore> m_pictures;
    std::unique_ptr<ResampledPictures> m_resampled;
    std::unique_ptr<FramePrefix> m_prefix;
    std::vector<std::unique_ptr<StencilMemo>> m_stencils;  // by the order of the frame's masked clips
    size_t m_nextStencil = 0;
    // The list being rendered, and its brackets (valid during render()).
    const std::vector<DrawCommand>* m_commands = nullptr;
    std::vector<size_t> m_partner;
    std::unordered_set<const Texture2D*> m_changedCanvases;
};

}  // namespace engine
