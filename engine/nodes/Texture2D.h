#pragma once
// A texture: what a sprite shows. Either a picture file or the canvas of a render texture.
//
// Picture textures come from the TextureCache (one per resolved path). Their size is the picture's
// pixel size read from its header; a missing or unreadable picture is a placeholder texture of
// TextureCache::kPlaceholderSize flagged missing, which the renderer draws as a visible
// placeholder. Canvas textures belong to a RenderTexture and hold the record of what was drawn
// into them (a Canvas).
// Ownership: reference counted. The cache keeps its pictures, a render texture keeps its canvas,
// and every sprite retains the texture it shows, so a sprite made from a canvas keeps the drawing
// after the render texture is gone. A canvas retains the nodes drawn into it until it is cleared.
// Units: design points, one texture pixel per point.
// Canvas orientation: drawing puts (0, 0) at the bottom left of the canvas, but a canvas is stored
// bottom row first, as render targets are; a sprite that shows a canvas plainly shows it upside
// down. RenderTexture::getSprite() is flipped in y to show it upright; a sprite made with
// Sprite::createWithTexture must be turned by its owner (flip y, or rotate 180 and flip x).

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

namespace engine {

// One node drawn into a canvas: the node (its subtree is drawn as it stands when the renderer
// runs), and the root's transform into canvas space, colour and opacity at the moment it was drawn.
struct CanvasDrawing {
    RefPtr<Node> node;
    AffineTransform transform;
    Color3B color;
    unsigned char opacity = 255;
};

// Clear colour first, then the drawings in the order they were made.
struct Canvas {
    Color4B clearColor{0, 0, 0, 0};
    std::vector<CanvasDrawing> drawings;
};

class Texture2D : public Ref {
public:
    // Autoreleased.
    static Texture2D* createPicture(const std::string& path, Size size, bool missing);
    static Texture2D* createCanvas(Size size);

    bool isCanvas() const { return m_isCanvas; }
    // The picture's path as given to the cache; empty for a canvas.
    const std::string& getPath() const { return m_path; }
    Size getContentSize() const { return m_size; }
    bool isMissing() const { return m_missing; }

    const Canvas& getCanvas() const { return m_canvas; }
    // For the render texture that owns this canvas.
    Canvas& canvas() { return m_canvas; }

private:
    Texture2D() = default;

    std::string m_path;
    Size m_size;
    bool m_missing = false;
    bool m_isCanvas = false;
    Canvas m_canvas;
};

}  // namespace engine
