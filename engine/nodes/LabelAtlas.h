#pragma once
// A label drawn from a glyph strip: a picture of equal glyph boxes, the first showing
// `startChar`, the rest following in character order, left to right and then row after row.
//
// Geometry: anchor (0, 0), as atlas labels are usually placed by their corner; the content size is
// glyph width x number of characters (one byte is one character) by glyph height. A character
// before `startChar` or past the strip's last glyph still takes its box but shows nothing. A glyph
// size below 1 is a programming error: it is asserted and the label shows nothing.
// The picture is retained; a missing one is the TextureCache's placeholder. Colour and opacity
// come from Node.

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Texture2D.h"

namespace engine {

// The glyph box of character `c` in a strip of equal glyphs of `glyph` size starting at `first`,
// left to right, then row after row (picture pixels, top left origin); empty when the strip has
// no glyph for it. Shared by the atlas label node and the atlas label widget.
Rect atlasGlyphRect(Size strip, Size glyph, char first, char c);

class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              char startChar);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight, char startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    // The glyph box of `c` in the picture (pixels, origin top left, y down); empty when the strip
    // has no glyph for it.
    Rect glyphRect(char c) const;
    Texture2D* getTexture() const { return m_texture.get(); }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    char getStartChar() const { return m_startChar; }

private:
    RefPtr<Texture2D> m_texture;
    std::string m_text;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    char m_startChar = 0;
};

}  // namespace engine
