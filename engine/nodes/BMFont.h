#pragma once
// Bitmap-font descriptors: the glyph metrics that bitmap-font labels are measured and drawn with.
//
// Format (a text descriptor, one record per line, key=value fields, strings in double quotes;
// unknown records and fields are ignored):
//   common lineHeight=60
//   page id=0 file="digits.png"                   (picture beside the descriptor)
//   char id=48 x=0 y=0 width=42 height=60 xoffset=0 yoffset=0 xadvance=42
// `id` is the Unicode code point; x, y, width, height locate the glyph in the picture (origin top
// left, y down); the offsets place it relative to the pen (y down from the line's top); xadvance
// moves the pen. A descriptor without a positive lineHeight is not a font.
// Loaded fonts are kept for the process (BMFont::load); render thread only.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

struct BMFontGlyph {
    Rect rect;
    Vec2 offset;
    float advance = 0;
};

struct BMFont {
    float lineHeight = 0;
    std::string picturePath;  // relative to the search paths, like the descriptor
    std::map<char32_t, BMFontGlyph> glyphs;

    // Fills `font` from descriptor text; false when the text is not a font. `descriptorPath` only
    // places the page picture beside the descriptor.
    static bool parse(const std::string& text, const std::string& descriptorPath, BMFont& font);
    // The font of a descriptor file, read through FileUtils once per path; null (logged once per
    // path) when the file is missing or not a font.
    static std::shared_ptr<const BMFont> load(const std::string& descriptorPath);
};

}  // namespace engine
