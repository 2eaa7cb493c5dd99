#pragma once
// A label drawn with a bitmap font (a BMFont descriptor and its page picture).
//
// Geometry: anchor (0.5, 0.5). The content size is measured from the font: each line is as wide as
// the sum of its glyphs' advances (a character the font lacks takes no room and shows nothing),
// and the block is lineHeight x number of lines high; lines break at '\n' only. A width above 0
// fixes the content width (lines are aligned inside it, not wrapped). A missing or unreadable
// descriptor is logged once and every character then takes kFallbackGlyph.
// Colour and opacity come from Node. The font is shared and lives for the process.

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/BMFont.h"
#include "engine/nodes/TextMetrics.h"

namespace engine {

class LabelBMFont : public Node {
public:
    static constexpr Size kFallbackGlyph{24, 32};

    static LabelBMFont* create(const std::string& text, const std::string& fntFile);
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width,
                               TextAlignment alignment = TextAlignment::Left);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& text, const std::string& fntFile, float width, TextAlignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getFntFile() const { return m_fntFile; }
    float getWidth() const { return m_width; }
    TextAlignment getAlignment() const { return m_alignment; }
    // Null when the fallback glyph box is in use.
    const BMFont* getFont() const { return m_font.get(); }

private:
    void updateContentSize();

    std::string m_text;
    std::string m_fntFile;
    float m_width = 0;
    TextAlignment m_alignment = TextAlignment::Left;
    std::shared_ptr<const BMFont> m_font;
};

}  // namespace engine
