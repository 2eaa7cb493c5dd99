#pragma once
// A sprite: a node that shows a rectangle of a texture.
//
// Ownership: the sprite retains its texture. Pictures come from the TextureCache; a missing
// picture gives a sprite of the placeholder's size (logged once by the cache), never null.
// Geometry: anchor (0.5, 0.5); the content size is the texture rectangle's size. Texture
// rectangles are in picture pixels with the origin at the picture's top left, y down (the order
// in which pictures are stored); the default is the whole texture. An empty sprite (create()) has
// no texture, draws nothing and takes whatever content size it is given.
// Drawing: colour, opacity and flip come from Node; the blend function says how the renderer
// combines the sprite with what lies below (colours are premultiplied by alpha).

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"

namespace engine {

enum class BlendFactor {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

// result = source x src + destination x dst
struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(BlendFunc o) const { return !(*this == o); }
};

namespace blend {
// Premultiplied "over": the default of every sprite.
constexpr BlendFunc normal{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
// Erases what lies below where the sprite is opaque (cut-outs in a render texture).
constexpr BlendFunc cutOut{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
}  // namespace blend

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& picturePath);
    static Sprite* create(const std::string& picturePath, Rect textureRect);
    // Shows a texture (a render texture's canvas, say) as it is; see Texture2D on orientation.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, Rect textureRect);

    bool init() override;
    bool initWithFile(const std::string& picturePath);
    bool initWithFile(const std::string& picturePath, Rect textureRect);
    // A null texture gives an empty sprite.
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, Rect textureRect);

    Texture2D* getTexture() const { return m_texture.get(); }
    // The picture's path; empty for a canvas or an empty sprite.
    const std::string& getPicturePath() const;
    // Sets the rectangle shown; the content size follows it.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return m_textureRect; }
    void setBlendFunc(BlendFunc blendFunc) { m_blendFunc = blendFunc; }
    BlendFunc getBlendFunc() const { return m_blendFunc; }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;
    BlendFunc m_blendFunc = blend::normal;
};

}  // namespace engine
