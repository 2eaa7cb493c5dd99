/*
 * Draws a list of commands into an image surface and carries state from frame to frame so that
 * repeated work is skipped. render() pairs the brackets into m_partner; drawFrame() runs the
 * leading canvas blocks, then the rest; run() walks an index range and runCommand() may jump over
 * a whole bracketed block. Clips and canvases call run() again with another range, target or mode.
 * Canvas blocks must run before whatever shows them, because they fill m_changedCanvases, which
 * the reuse checks read. m_nextStencil hands out the remembered masks in the order masked clips
 * are met.
 */
#include "engine/render/software/CairoRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/render/software/CairoDrawing.h"
#include "engine/render/software/FramePrefix.h"
#include "engine/render/software/PictureStore.h"
#include "engine/render/software/PngWriter.h"
#include "engine/render/software/StencilMask.h"

namespace engine {
namespace {

// Masked clips whose composited content is kept (each a frame-sized surface).
constexpr size_t kMaxClipLayers = 2;

// Rounds up and gives at least one pixel, so a zero size still yields a surface: 100.2 points
// become 101 pixels.
int pixelsFor(float points) { return std::max(1, static_cast<int>(std::ceil(points))); }

// SOURCE replaces what is there, alpha included, where OVER would let old pixels show through a
// translucent colour. OVER is put back for the drawing that follows.
void paintAll(cairo_t* cr, Color4B color) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void fillBox(const CairoTarget& target, const DrawCommand& command) {
    cairo_new_path(target.cr);
    addBoxToPath(target, command);
    cairo_set_source_rgba(target.cr, 1, 1, 1, 1);
    cairo_fill(target.cr);
}

// Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 = 128.
// Alpha 0 has no colour to recover and gives 0; the cap keeps a channel larger than its alpha from
// wrapping round in the cast.
uint8_t unpremultiplied(uint32_t channel, uint32_t alpha) {
    return alpha ? static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha)) : 0;
}

}  // namespace

// What is kept for one masked clip. The mask and box hold only for the commands and size stored
// beside them, and the layer only for that mask and the stored content.
struct CairoRenderer::StencilMemo {
    std::vector<DrawCommand> commands;  // StencilBegin to StencilEnd, as last drawn
    int width = 0, height = 0;
    SurfacePtr mask;  // A8, the target's size
    PixelBox box;
    // Set by stencilMask() and read by clipLayer() for the same clip: a new mask makes the layer
    // stale even when the content is unchanged.
    bool maskRedrawn = false;  // this frame
    // The clipped content as last drawn, and once it has been the same two frames running, the
    // content composited through the mask (ARGB, the target's size).
    std::vector<DrawCommand> content;
    SurfacePtr layer;
};

CairoRenderer::CairoRenderer()
    : m_pictures(std::make_unique<PictureStore>()),
      m_resampled(std::make_unique<ResampledPictures>()),
      m_prefix(std::make_unique<FramePrefix>()) {}

// Defaulted here because the header only declares the types its unique_ptr members hold, and
// deleting them needs their definitions.
CairoRenderer::~CairoRenderer() = default;

void CairoRenderer::render(const DrawList& list) {
    const int w = pixelsFor(list.frameSize().width), h = pixelsFor(list.frameSize().height);
    if (!m_frame || width() != w || height() != h) m_frame.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    ContextPtr cr(cairo_create(m_frame.get()));
    m_changedCanvases.clear();
    m_nextStencil = 0;
    if (matchBrackets(list.commands(), m_partner)) {
        m_commands = &list.commands();
        drawFrame(CairoTarget{cr.get(), targetBase(h), w, h});
        m_commands = nullptr;
    } else {
        paintAll(cr.get(), Color4B{0, 0, 0, 255});
        // The frame is now plain black, so nothing remembered about its leading commands may carry
        // over. m_nextStencil is still 0 here, so the resize below drops the masks too.
        m_prefix->clear();
        logOnce("CairoRenderer:brackets", "CairoRenderer: a draw list with unpaired clip or canvas brackets; not drawn");
    }
    cr.reset();
    cairo_surface_flush(m_frame.get());
    m_pictures->endFrame();
    m_resampled->endFrame();
    m_stencils.resize(std::min(m_stencils.size(), m_nextStencil));  // masks of clips the frame no longer has
}

// The canvas blocks run first, since repeated() needs the finished set of changed canvases. The
// rest falls into up to three stretches: restored from the snapshot, repeated but not in it, and
// new. With 10 commands repeated and 6 restored, commands 6 to 9 are drawn, a snapshot of 10 is
// taken, and drawing goes on from command 10.
void CairoRenderer::drawFrame(const CairoTarget& target) {
    const size_t size = m_commands->size();
    size_t start = 0;  // the frame's own drawing begins after the canvas blocks
    while (start < size && std::holds_alternative<CanvasBegin>((*m_commands)[start])) start = m_partner[start] + 1;
    run(target, 0, start, Mode::Draw);

    const DrawCommand* first = m_commands->data() + start;
    const DrawCommand* last = m_commands->data() + size;
    const size_t repeated = m_prefix->repeated(first, last, m_changedCanvases);
    const size_t restored = m_prefix->usable(repeated, target.width, target.height);
    if (restored) {
        m_prefix->restore(m_frame.get());
        // Restored commands never reach runCommand(), so the canvases they show have to be looked
        // up here to count as used this frame.
        showCanvases(start, start + restored);
    } else {
        paintAll(target.cr, Color4B{0, 0, 0, 255});
    }
    if (repeated > restored) {
        run(target, start + restored, start + repeated, Mode::Draw);
        // The snapshot has to be taken before the remaining commands draw over the repeated ones.
        m_prefix->take(m_frame.get(), repeated);
    }
    m_prefix->remember(first, last, repeated);
    run(target, start + repeated, size, Mode::Draw);
}

void CairoRenderer::showCanvases(size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
        const auto* quad = std::get_if<DrawQuad>(&(*m_commands)[k]);
        if (quad && quad->texture && quad->texture->isCanvas()) m_pictures->find(quad->texture.get(), colors::white);
    }
}

void CairoRenderer::run(const CairoTarget& target, size_t begin, size_t end, Mode mode) {
    for (size_t i = begin; i < end; ++i) runCommand(target, i, mode);
}

// Takes the index by reference: for a bracketed block it is left on the closing bracket, and the
// loop in run() then steps past it.
void CairoRenderer::runCommand(const CairoTarget& target, size_t& i, Mode mode) {
    const DrawCommand& command = (*m_commands)[i];
    if (mode == Mode::Boxes) {
        if (std::holds_alternative<StencilBegin>(command)) {
            // A nested clip's stencil never shows; its content counts by its boxes.
            const size_t stencilEnd = m_partner[i];
            run(target, stencilEnd + 1, m_partner[stencilEnd], mode);
            i = m_partner[stencilEnd];
        } else {
            // Neither opacity nor blend is looked at in this mode; a command counts by its box
            // alone.
            fillBox(target, command);
        }
        return;
    }
    if (const auto* quad = std::get_if<DrawQuad>(&command)) {
        if (quad->opacity <= 0) return;
        // A mask gathers alpha only, so the quad's own blend, which might erase or multiply, is
        // replaced by OVER and its tint by white.
        const cairo_operator_t op = mode == Mode::Coverage ? CAIRO_OPERATOR_OVER : operatorFor(quad->blend);
        if (op == CAIRO_OPERATOR_DEST) return;
        const Color3B tint = mode == Mode::Coverage ? colors::white : quad->color;
        drawQuad(target, *quad, m_pictures->find(quad->texture.get(), tint), op,
                 mode == Mode::Draw ? m_resampled.get() : nullptr);
    } else if (const auto* rect = std::get_if<DrawRect>(&command)) {
        if (rect->opacity > 0) drawRect(target, *rect);
    } else if (const auto* text = std::get_if<DrawText>(&command)) {
        if (text->opacity > 0) drawText(target, *text);
    } else if (std::holds_alternative<StencilBegin>(command)) {
        runClip(target, i, mode);
        // The first hop leads from the stencil's start to its end, the second from there to the
        // end of the clip.
        i = m_partner[m_partner[i]];
    } else if (std::holds_alternative<CanvasBegin>(command)) {
        runCanvas(i);
        i = m_partner[i];
    }
}

// Takes one of two ways. A threshold-1 stencil that is not inverted becomes a cairo clip path and
// needs no surface; any other goes through a mask. The save and restore around both keep the clip
// from reaching later commands.
void CairoRenderer::runClip(const CairoTarget& target, size_t i, Mode mode) {
    const auto& clip = std::get<StencilBegin>((*m_commands)[i]);
    const size_t stencilEnd = m_partner[i], clipEnd = m_partner[stencilEnd];
    cairo_t* cr = target.cr;
    cairo_save(cr);
    if (clip.alphaThreshold >= 1 && !clip.inverted) {
        cairo_new_path(cr);
        for (size_t k = i + 1; k < stencilEnd; ++k) {
            if (std::holds_alternative<StencilBegin>((*m_commands)[k])) {
                k = m_partner[k];  // the nested clip's stencil; its content adds its boxes
                continue;
            }
            addBoxToPath(target, (*m_commands)[k]);
        }
        cairo_identity_matrix(cr);
        // The boxes all turn the same way, so with the winding rule overlaps stay filled; even-odd
        // would cut a hole where two boxes overlap.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_clip(cr);
        run(target, stencilEnd + 1, clipEnd, mode);
        cairo_restore(cr);
        return;
    }
    StencilMemo& memo = stencilMask(target, i);
    cairo_identity_matrix(cr);
    if (!clip.inverted) {
        // Nothing outside the mask's box can show: the group need not be larger.
        cairo_rectangle(cr, memo.box.x0, memo.box.y0, memo.box.x1 - memo.box.x0, memo.box.y1 - memo.box.y0);
        cairo_clip(cr);
    }
    // stencilMask() has already counted this clip, so the first two see 1 and 2 here. The content
    // has not run yet, so clips nested in it are not counted.
    const bool mayKeepLayer = mode == Mode::Draw && m_nextStencil <= kMaxClipLayers;  // the frame's first masked clips
    cairo_surface_t* layer = mayKeepLayer ? clipLayer(target, memo, stencilEnd + 1, clipEnd) : nullptr;
    if (layer) {
        cairo_set_source_surface(cr, layer, 0, 0);
        cairo_paint(cr);
    } else {
        drawThroughMask(target, memo, stencilEnd + 1, clipEnd, mode);
    }
    cairo_restore(cr);
}

void CairoRenderer::drawThroughMask(const CairoTarget& target, const StencilMemo& memo, size_t begin, size_t end,
                                    Mode mode) {
    cairo_t* cr = target.cr;
    cairo_push_group(cr);
    run(target, begin, end, mode);
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, memo.mask.get(), 0, 0);
}

// A layer is made only when content repeats. On the first frame the content is stored and null
// returned, on the second the layer is built, and from the third it is handed back as it is.
// Content that changes every frame thus never pays for a layer.
cairo_surface_t* CairoRenderer::clipLayer(const CairoTarget& target, StencilMemo& memo, size_t begin, size_t end) {
    const DrawCommand* first = m_commands->data() + begin;
    const DrawCommand* last = m_commands->data() + end;
    const bool same = !memo.maskRedrawn && std::equal(first, last, memo.content.begin(), memo.content.end()) &&
                      !showsChangedCanvas(begin, end);
    if (!same) {
        memo.content.assign(first, last);
        memo.layer.reset();
        return nullptr;
    }
    if (memo.layer) return memo.layer.get();
    memo.layer.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.width, target.height));
    {
        ContextPtr cr(cairo_create(memo.layer.get()));
        drawThroughMask(CairoTarget{cr.get(), target.base, target.width, target.height}, memo, begin, end, Mode::Draw);
    }
    cairo_surface_flush(memo.layer.get());
    return memo.layer.get();
}

CairoRenderer::StencilMemo& CairoRenderer::stencilMask(const CairoTarget& target, size_t i) {
    const auto& clip = std::get<StencilBegin>((*m_commands)[i]);
    const size_t stencilEnd = m_partner[i];
    // Memos are held by pointer because a nested clip can grow this vector while an outer clip
    // still uses its reference.
    if (m_nextStencil == m_stencils.size()) m_stencils.push_back(std::make_unique<StencilMemo>());
    StencilMemo& memo = *m_stencils[m_nextStencil++];
    const DrawCommand* first = &(*m_commands)[i];
    // One past the closing bracket, so both brackets are compared; a changed threshold or
    // inversion in the opening one also forces a redraw.
    const DrawCommand* last = &(*m_commands)[stencilEnd] + 1;
    memo.maskRedrawn = false;
    if (memo.mask && memo.width == target.width && memo.height == target.height &&
        std::equal(first, last, memo.commands.begin(), memo.commands.end()) && !showsChangedCanvas(i, stencilEnd))
        return memo;
    memo.maskRedrawn = true;

    // Only an inverted stencil gets here with threshold 1; runClip() handles the other kind with a
    // path.
    const bool boxes = clip.alphaThreshold >= 1;
    memo.mask.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, target.width, target.height));
    {
        ContextPtr cr(cairo_create(memo.mask.get()));
        run(CairoTarget{cr.get(), target.base, target.width, target.height}, i + 1, stencilEnd,
            boxes ? Mode::Boxes : Mode::Coverage);
    }
    // The bytes are edited directly below, so cairo must finish its drawing first and be told of
    // the change afterwards.
    cairo_surface_flush(memo.mask.get());
    // A threshold of 0.5 becomes 127, the floor of 127.5.
    const int threshold = boxes ? kKeepCoverage : static_cast<int>(std::floor(clip.alphaThreshold * 255));
    memo.box = finishStencilMask(cairo_image_surface_get_data(memo.mask.get()), target.width, target.height,
                                 cairo_image_surface_get_stride(memo.mask.get()), threshold, clip.inverted);
    cairo_surface_mark_dirty(memo.mask.get());
    memo.commands.assign(first, last);
    memo.width = target.width;
    memo.height = target.height;
    return memo;
}

// Draws the block into the canvas's own surface unless it can be reused. A null canvas skips the
// whole block, since the caller jumps to its end either way.
void CairoRenderer::runCanvas(size_t i) {
    const auto& begin = std::get<CanvasBegin>((*m_commands)[i]);
    Texture2D* canvas = begin.canvas.get();
    if (!canvas) return;
    const size_t end = m_partner[i];
    const DrawCommand* first = &(*m_commands)[i];
    const DrawCommand* last = &(*m_commands)[end] + 1;
    if (m_pictures->reuseCanvas(canvas, first, last, m_changedCanvases)) return;
    const int w = pixelsFor(begin.size.width), h = pixelsFor(begin.size.height);
    cairo_surface_t* surface = m_pictures->canvasTarget(canvas, w, h);
    {
        ContextPtr cr(cairo_create(surface));
        paintAll(cr.get(), begin.clearColor);
        run(CairoTarget{cr.get(), targetBase(h), w, h}, i + 1, end, Mode::Draw);
    }
    cairo_surface_flush(surface);
    m_pictures->canvasRendered(canvas, first, last);
    // Later blocks, masks, layers and the frame's prefix that show this canvas must now be
    // redrawn.
    m_changedCanvases.insert(canvas);
}

bool CairoRenderer::showsChangedCanvas(size_t begin, size_t end) const {
    if (m_changedCanvases.empty()) return false;
    for (size_t k = begin; k < end; ++k) {
        const auto* quad = std::get_if<DrawQuad>(&(*m_commands)[k]);
        if (quad && m_changedCanvases.count(quad->texture.get())) return true;
    }
    return false;
}

int CairoRenderer::width() const { return m_frame ? cairo_image_surface_get_width(m_frame.get()) : 0; }

int CairoRenderer::height() const { return m_frame ? cairo_image_surface_get_height(m_frame.get()) : 0; }

// A pixel is one 32-bit word with alpha in the top byte, then red, green and blue. 0x80400000
// reads as alpha 128 and red 64, which comes back as red 128. Before the first render the size is
// 0, so every position is outside.
Color4B CairoRenderer::pixel(int x, int row) const {
    if (x < 0 || row < 0 || x >= width() || row >= height()) return Color4B{0, 0, 0, 0};
    const unsigned char* data = cairo_image_surface_get_data(m_frame.get());
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + row * cairo_image_surface_get_stride(m_frame.get()) + x * 4);
    const uint32_t a = p >> 24;
    return Color4B{unpremultiplied(p >> 16 & 0xff, a), unpremultiplied(p >> 8 & 0xff, a), unpremultiplied(p & 0xff, a),
                   static_cast<uint8_t>(a)};
}

std::vector<unsigned char> CairoRenderer::rgba() const {
    std::vector<unsigned char> out;
    out.reserve(static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4);
    for (int row = 0; row < height(); ++row) {
        for (int x = 0; x < width(); ++x) {
            const Color4B c = pixel(x, row);
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return out;
}

bool CairoRenderer::writePng(const std::string& path) const {
    if (m_frame && writeFastPng(m_frame.get(), path)) return true;
    log("CairoRenderer: cannot write \"%s\"", path.c_str());
    return false;
}

CairoRenderer::Memories CairoRenderer::memories() const {
    Memories memories;
    memories.resampledCopies = m_resampled->size();
    memories.resampledBytes = m_resampled->bytes();
    memories.prefixCommands = m_prefix->snapshotLength();
    memories.snapshotBytes = m_prefix->snapshotBytes();
    for (const auto& memo : m_stencils) {
        if (!memo->layer) continue;
        ++memories.clipLayers;
        memories.clipLayerBytes += surfaceBytes(memo->layer.get());
    }
    return memories;
}

// Masks, layers and the snapshot hold pixels made from the pictures, so they go too; otherwise a
// repeated list would still show the old ones.
void CairoRenderer::forgetPictures() {
    m_pictures->clear();
    m_resampled->clear();
    m_prefix->clear();
    m_stencils.clear();
}

}  // namespace engine
