/*
 * Estimates a text label's content size from its font size and characters alone, without opening a
 * font. init stores the settings and ends in setString; that and the other setters which affect
 * the size go through updateContentSize, so the content size follows each change at once.
 */
#include "engine/nodes/LabelTTF.h"

#include <cmath>

namespace engine {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextAlignment::Center, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                           TextAlignment alignment, VerticalTextAlignment verticalAlignment) {
    return createAutoreleased<LabelTTF>(text, fontName, fontSize, dimensions, alignment, verticalAlignment);
}

bool LabelTTF::init(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                    TextAlignment alignment, VerticalTextAlignment verticalAlignment) {
    setAnchorPoint({0.5f, 0.5f});
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_alignment = alignment;
    m_verticalAlignment = verticalAlignment;
    setString(text);
    return true;
}

void LabelTTF::setString(const std::string& text) {
    m_text = text;
    updateContentSize();
}

void LabelTTF::setFontSize(float fontSize) {
    m_fontSize = fontSize;
    updateContentSize();
}

void LabelTTF::setDimensions(Size dimensions) {
    m_dimensions = dimensions;
    updateContentSize();
}

void LabelTTF::updateContentSize() {
    const float em = m_fontSize;
    Size text = measureLines(m_text, kLineHeight * em,
                             [em](char32_t c) { return (c < 0x1100 ? kNarrowAdvance : kWideAdvance) * em; });
    // Each axis is decided by itself: dimensions (200, 0) with one line at font size 25 give a
    // width of 200 and a height of 31.25 rounded up to 32.
    setContentSize(Size(m_dimensions.width > 0 ? m_dimensions.width : std::ceil(text.width),
                        m_dimensions.height > 0 ? m_dimensions.height : std::ceil(text.height)));
}

}  // namespace engine
