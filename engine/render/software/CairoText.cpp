/*
 * Lays out a text command line by line in its box and draws it with cairo. paintText() expects a
 * matrix that puts the box's lower left corner at the origin with y up. It splits the text into
 * valid UTF-8 lines, places the block vertically, then aligns each line and narrows it if it is
 * too wide.
 */
#include "engine/render/software/CairoText.h"

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/TextMetrics.h"

namespace engine {
namespace {

// Writes one to four bytes, six bits in each following byte: 0xe9 becomes 0xc3 0xa9. The caller
// must keep out surrogates and values above 0x10ffff, as cleanLines() does.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// Valid UTF-8 lines: cairo refuses a malformed string and would stop drawing altogether.
std::vector<std::string> cleanLines(const std::string& text) {
    // Starting with one line means empty text still counts as a line, and a closing newline adds
    // an empty one.
    std::vector<std::string> lines(1);
    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != 0 && (c < 0xd800 || c > 0xdfff) && c <= 0x10ffff) {
            appendUtf8(lines.back(), c);
        } else {
            // A zero would end the C string early, and surrogates have no valid UTF-8 form, so
            // each becomes the replacement character.
            appendUtf8(lines.back(), 0xfffd);
        }
    }
    return lines;
}

cairo_font_face_t* standInFace() {
    // Lives for the process, like cairo's own font caches.
    static cairo_font_face_t* face =
        cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    return face;
}

void useStandInFont(cairo_t* cr, float size) {
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* o = cairo_font_options_create();
        // Unhinted outlines: the same shapes at every scale and rotation.
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        return o;
    }();
    cairo_set_font_face(cr, standInFace());
    cairo_set_font_size(cr, size);
    cairo_set_font_options(cr, options);
}

float startOf(TextAlignment alignment, float room) {
    switch (alignment) {
        case TextAlignment::Left: return 0;
        case TextAlignment::Center: return room / 2;
        case TextAlignment::Right: return room;
    }
    return 0;
}

// Room is negative when the lines are taller than the box: two lines of 20 in a box of 30 leave
// -10, so centred text starts 5 above the top.
float topOf(VerticalTextAlignment alignment, float room) {
    switch (alignment) {
        case VerticalTextAlignment::Top: return 0;
        case VerticalTextAlignment::Center: return room / 2;
        case VerticalTextAlignment::Bottom: return room;
    }
    return 0;
}

}  // namespace

void paintText(cairo_t* cr, const DrawText& text) {
    const std::vector<std::string> lines = cleanLines(text.text);
    const float lineHeight = LabelTTF::kLineHeight * text.fontSize;
    cairo_save(cr);
    // The box with y down from its top, as text is laid out.
    cairo_translate(cr, 0, text.box.height);
    // Without this flip the glyphs would stand upside down, since the target's y points up.
    cairo_scale(cr, 1, -1);
    useStandInFont(cr, text.fontSize);
    cairo_set_source_rgba(cr, text.color.r / 255.0, text.color.g / 255.0, text.color.b / 255.0, text.opacity);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // Distance from a line's top to its baseline, with the font centred in the line: height 24,
    // ascent 18 and descent 4 give 1 + 18 = 19.
    const double inLine = (lineHeight - (font.ascent + font.descent)) / 2 + font.ascent;
    double top = topOf(text.verticalAlignment, text.box.height - lineHeight * static_cast<float>(lines.size()));
    for (const std::string& line : lines) {
        if (!line.empty()) {
            cairo_text_extents_t extents;
            cairo_text_extents(cr, line.c_str(), &extents);
            double width = extents.x_advance;
            const double squeeze = text.box.width > 0 && width > text.box.width ? text.box.width / width : 1;
            width *= squeeze;
            cairo_save(cr);
            cairo_translate(cr, startOf(text.alignment, text.box.width - static_cast<float>(width)), top + inLine);
            cairo_scale(cr, squeeze, 1);
            cairo_move_to(cr, 0, 0);
            cairo_show_text(cr, line.c_str());
            cairo_restore(cr);
        }
        // Empty lines draw nothing but still take up their height.
        top += lineHeight;
    }
    cairo_restore(cr);
}

}  // namespace engine
