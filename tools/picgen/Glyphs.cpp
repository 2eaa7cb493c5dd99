// Glyph pictures: fixed-box strips for atlas labels, and the page and descriptor of the bitmap
// font "UI/game.fnt" (printable ASCII), laid out by one function so that the two always agree.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Painters.h"

namespace picgen {

// Glyph i fills the box from i * glyphWidth to (i + 1) * glyphWidth: with boxes 40 wide the third
// is centred on 100. The picture's own size is not consulted, so it has to be wide enough for all
// the boxes.
void glyphStrip(cairo_t* cr, int, int, int glyphWidth, int glyphHeight, const std::vector<std::string>& glyphs,
                const CaptionStyle& style) {
    // One size for the whole strip: the largest at which every glyph fits its box with its outline.
    const double pad = style.outlineWidth / 2 + 1.5;
    double size = glyphHeight;
    for (const std::string& g : glyphs)
        size = std::min(size, fitSize(cr, g, glyphWidth - 2 * pad, glyphHeight - 2 * pad - style.shadowOffset, glyphHeight));
    // The shadow takes room at the bottom only, so the text is centred in what is left: a box 40
    // high with a shadow of 2 gives 19.
    const double middle = (glyphHeight - style.shadowOffset) / 2.0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const std::string& g = glyphs[i];
        // Digits stand on one baseline (their height is a capital's); other signs sit in the middle.
        const bool digit = g.size() == 1 && std::isdigit(static_cast<unsigned char>(g[0]));
        // A cairo clip can only shrink, so it has to be undone after each glyph; otherwise the
        // next box would meet the old clip in an empty area and draw nothing.
        cairo_save(cr);
        cairo_rectangle(cr, i * glyphWidth, 0, glyphWidth, glyphHeight);
        cairo_clip(cr);
        caption(cr, g, size, (i + 0.5) * glyphWidth, middle, style, !digit);
        cairo_restore(cr);
    }
}

// ---- bitmap font ---------------------------------------------------------------------------------------

namespace {

constexpr double kFontSize = 32;
constexpr int kFirst = 32, kLast = 126, kGap = 2;

// Shared by layout and drawing, because the outline and shadow set here also enlarge the glyph
// boxes. A change needs both the page and the descriptor written again.
CaptionStyle gameFontStyle() {
    CaptionStyle style;
    style.top = rgb(0xffffff);
    style.bottom = rgb(0xe6eeff);
    style.outline = palette::kInk;
    style.outlineWidth = 4;
    style.shadowOffset = 2;
    return style;
}

// A width of 0 marks a character without ink, such as the space: it has no place in the page and
// only its xadvance counts.
struct Placed {
    int id;
    int x, y, width, height;  // in the page
    int xoffset, yoffset, xadvance;
    double penX, penY;        // where the glyph's pen (baseline) lies in the page
};

struct FontLayout {
    int lineHeight = 0, base = 0, usedHeight = 0;
    std::vector<Placed> glyphs;
};

// Packs the glyphs left to right in rows, each as high as its tallest glyph. The result depends on
// the page width, so gameFontPage and writeGameFontDescriptor must be given the same one.
FontLayout layoutFont(cairo_t* cr, int pageWidth) {
    const CaptionStyle style = gameFontStyle();
    cairo_save(cr);
    useFont(cr, kFontSize);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_restore(cr);
    FontLayout layout;
    const double ascent = font.ascent, pad = style.outlineWidth / 2 + 1;
    layout.base = static_cast<int>(std::ceil(ascent));
    layout.lineHeight = static_cast<int>(std::ceil(font.ascent + font.descent)) + 2;
    int x = kGap, y = kGap, rowHeight = 0;
    for (int id = kFirst; id <= kLast; ++id) {
        const std::string text(1, static_cast<char>(id));
        const InkBox box = measure(cr, text, kFontSize);
        Placed p{id, 0, 0, 0, 0, 0, 0, static_cast<int>(std::lround(box.advance)) + 1, 0, 0};
        if (box.width > 0) {
            // Offsets round down and sizes round up, so the box never cuts the outline. With pad
            // 3, ink at 1.4 and 15 wide gives offset -2 and width ceil(19.4 + 2) = 22.
            p.xoffset = static_cast<int>(std::floor(box.x - pad));
            // Ink is measured from the baseline, yoffset from the top of the line; adding the
            // ascent converts one to the other.
            p.yoffset = static_cast<int>(std::floor(ascent + box.y - pad));
            p.width = static_cast<int>(std::ceil(box.x + box.width + pad - p.xoffset));
            p.height = static_cast<int>(std::ceil(ascent + box.y + box.height + pad + style.shadowOffset - p.yoffset));
            // On a page 512 wide, a glyph of 22 at x = 490 would need 514 and so starts a new row.
            if (x + p.width + kGap > pageWidth) {
                x = kGap;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            p.x = x;
            p.y = y;
            // Taking the offset off again recovers the pen: a box at x = 2 with xoffset -2 has its
            // pen at 4.
            p.penX = x - p.xoffset;
            p.penY = y - p.yoffset + ascent;
            x += p.width + kGap;
            rowHeight = std::max(rowHeight, p.height);
        }
        layout.glyphs.push_back(p);
    }
    layout.usedHeight = y + rowHeight + kGap;
    return layout;
}

}  // namespace

void gameFontPage(cairo_t* cr, int w, int) {
    const CaptionStyle style = gameFontStyle();
    const FontLayout layout = layoutFont(cr, w);
    for (const Placed& p : layout.glyphs) {
        if (p.width == 0) continue;
        const std::string text(1, static_cast<char>(p.id));
        const InkBox box = measure(cr, text, kFontSize);
        cairo_save(cr);
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_clip(cr);
        // The caption is centred by its ink, so it is handed the centre of the measured ink; that
        // puts the pen back on penX, penY.
        caption(cr, text, kFontSize, p.penX + box.x + box.width / 2, p.penY + box.y + box.height / 2, style, true);
        cairo_restore(cr);
    }
}

// Returns false for a page that is too low before the file is opened, so an existing descriptor
// stays as it was.
bool writeGameFontDescriptor(const std::string& path, int pageWidth, int pageHeight, const std::string& pageFile) {
    // Measuring text needs a context but no pixels, so one pixel is enough.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    const FontLayout layout = layoutFont(cr, pageWidth);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    if (layout.usedHeight > pageHeight) {
        std::fprintf(stderr, "kpx_picgen: the font needs a page of %d × %d\n", pageWidth, layout.usedHeight);
        return false;
    }
    // Binary mode keeps the line ends as a bare \n on Windows too.
    std::ofstream out(path, std::ios::binary);
    out << "info face=\"DejaVu Sans Bold\" size=" << static_cast<int>(kFontSize) << " bold=1 padding=0,0,0,0\n";
    out << "common lineHeight=" << layout.lineHeight << " base=" << layout.base << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1\n";
    out << "page id=0 file=\"" << pageFile << "\"\n";
    out << "chars count=" << layout.glyphs.size() << "\n";
    for (const Placed& p : layout.glyphs)
        out << "char id=" << p.id << " x=" << p.x << " y=" << p.y << " width=" << p.width << " height=" << p.height
            << " xoffset=" << p.xoffset << " yoffset=" << p.yoffset << " xadvance=" << p.xadvance << " page=0\n";
    return static_cast<bool>(out);
}

}  // namespace picgen
