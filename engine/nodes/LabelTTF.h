#pragma once
// A label drawn with a TrueType font.
//
// Geometry: anchor (0.5, 0.5). The content size does not depend on the font file, so layouts are
// the same on every machine: a dimension above 0 is used as it is; an axis given as 0 follows the
// text, estimated from the font size: a code point below U+1100 (Latin, Greek, Cyrillic, digits)
// advances 0.5 x fontSize, any other (CJK, full width) 1.0 x fontSize; a line is 1.25 x fontSize
// high; lines break at '\n' only; both sides round up to whole points. The renderer lays the text
// out inside the content size by the two alignments.
// Colour and opacity come from Node.

#include <string>

#include "engine/core/Node.h"
#include "engine/nodes/TextMetrics.h"

namespace engine {

class LabelTTF : public Node {
public:
    static constexpr float kNarrowAdvance = 0.5f;
    static constexpr float kWideAdvance = 1.0f;
    static constexpr float kLineHeight = 1.25f;

    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                            TextAlignment alignment, VerticalTextAlignment verticalAlignment = VerticalTextAlignment::Top);
    using Node::init;  // the plain init() stays callable beside this one
    bool init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
              TextAlignment alignment, VerticalTextAlignment verticalAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return m_dimensions; }
    TextAlignment getHorizontalAlignment() const { return m_alignment; }
    VerticalTextAlignment getVerticalAlignment() const { return m_verticalAlignment; }

private:
    void updateContentSize();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 0;
    Size m_dimensions;
    TextAlignment m_alignment = TextAlignment::Center;
    VerticalTextAlignment m_verticalAlignment = VerticalTextAlignment::Top;
};

}  // namespace engine
