#pragma once
// A nine-slice sprite: a picture cut into a 3 x 3 grid whose corners keep their size while the
// edges and the centre stretch to fill the content size.
//
// Cap insets name the picture's centre part, in picture pixels (origin top left, y down); an empty
// rectangle (the default) means the middle third on each axis. The preferred size is the content
// size; it starts as the picture's size. Anchor (0.5, 0.5). Ownership and missing pictures as for
// Sprite: the texture is retained, a missing picture gives the placeholder.

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& picturePath);
    static Scale9Sprite* create(const std::string& picturePath, Rect capInsets);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& picturePath, Rect capInsets);

    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    void setCapInsets(Rect capInsets) { m_capInsets = capInsets; }
    // As given: empty for the default.
    Rect getCapInsets() const { return m_capInsets; }
    // The centre part actually used: the insets, or the middle third when they are empty.
    Rect getCenterRect() const;

    Texture2D* getTexture() const { return m_texture.get(); }
    Size getOriginalSize() const { return m_texture->getContentSize(); }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_capInsets;
};

}  // namespace engine
