// Drawers of the engine's display nodes: colour layer, sprite, nine-slice sprite, the three
// labels and armature bones.

#include <algorithm>

#include "engine/armature/Armature.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/NodeKinds.h"

namespace engine {
namespace {

Rect boxOf(Size size) { return Rect(Vec2(), size); }

// Edges of three spans along one axis: the caps keep their length (both shrunk in proportion when
// they do not fit) and the middle takes what is left.
struct Edges {
    float at[4];
};

// Length 100 with caps 20 and 30 gives edges 0, 20, 70, 100. Length 25 halves the caps to 10 and
// 15: edges 0, 10, 10, 25, an empty middle. The test for caps above 0 keeps the division from
// meeting a zero.
Edges stretchedEdges(float length, float lead, float trail) {
    const float caps = lead + trail;
    if (caps > length && caps > 0) {
        const float k = length / caps;
        return {{0, lead * k, lead * k, length}};
    }
    return {{0, lead, length - trail, length}};
}

// The middle span is cut to the picture: length 50, start 40 and span 20 give 0, 40, 50, 50, with
// no trailing cap. Using a as the lower bound turns a negative span into an empty middle. The
// length must not be negative, as std::clamp needs ordered bounds.
Edges pictureEdges(float length, float start, float span) {
    const float a = std::clamp(start, 0.0f, length);
    const float b = std::clamp(start + span, a, length);
    return {{0, a, b, length}};
}

// A piece needs extent in both the picture and the box. This must hold before scaleOf() is called,
// which divides by the picture's extent.
bool shown(const Edges& picture, const Edges& box, int i) {
    return picture.at[i + 1] > picture.at[i] && box.at[i + 1] > box.at[i];
}
float scaleOf(const Edges& picture, const Edges& box, int i) {
    return (box.at[i + 1] - box.at[i]) / (picture.at[i + 1] - picture.at[i]);
}

// Scaled on a screen, two pieces of a nine-slice meet inside a pixel that each covers only in
// part, and the background shows through there as a seam. So at each meeting the less stretched
// piece reaches one picture pixel (at its own scale) across it, under or over its neighbour: a
// stretched piece never samples beyond its own part, which would smear the neighbour into it.
struct Reach {
    float before[3] = {0, 0, 0};
    float after[3] = {0, 0, 0};
};

// Picture edges 0, 10, 20, 30 over box edges 0, 10, 90, 100 have scales 1, 8, 1, so both caps
// reach one pixel into the middle: after[0] and before[2] become 1. On equal scales the earlier
// piece reaches.
Reach reachOf(const Edges& picture, const Edges& box) {
    Reach reach;
    int previous = -1;
    for (int i = 0; i < 3; ++i) {
        if (!shown(picture, box, i)) continue;
        if (previous >= 0) {
            if (scaleOf(picture, box, previous) <= scaleOf(picture, box, i)) {
                reach.after[previous] = 1;
            } else {
                reach.before[i] = 1;
            }
        }
        // Only shown pieces count as neighbours, so when the middle is empty the two caps meet
        // each other and are joined directly.
        previous = i;
    }
    return reach;
}

// A line wider than its box has negative room: centred it sticks out on both sides, right aligned
// only on the left.
float lineOffset(TextAlignment alignment, float room) {
    switch (alignment) {
        case TextAlignment::Left: return 0;
        case TextAlignment::Center: return room / 2;
        case TextAlignment::Right: return room;
    }
    return 0;
}

// Calls `line(first, last)` for each '\n'-separated line of the code points.
template <class F>
void forEachLine(const std::vector<char32_t>& text, F&& line) {
    auto start = text.begin();
    for (auto it = text.begin();; ++it) {
        // The end is tested before the iterator is read, and it also delivers the last line. Empty
        // text therefore gives one empty line and "a\n" gives two, the same count as
        // measureLines().
        if (it == text.end() || *it == U'\n') {
            line(start, it);
            if (it == text.end()) return;
            start = it + 1;
        }
    }
}

}  // namespace

void drawColorLayer(const Node& node, DrawContext& context) {
    // The opacity of 1 is only a factor; rect() multiplies it by the node's displayed opacity.
    context.rect(boxOf(node.getContentSize()), context.state().color, 1);
}

void drawSprite(const Node& node, DrawContext& context) {
    // The cast is unchecked, here and in the other drawers: each must be given only nodes of its
    // own kind.
    const auto& sprite = static_cast<const Sprite&>(node);
    // Passing the null texture on would draw the placeholder instead of nothing.
    if (!sprite.getTexture()) return;  // an empty sprite
    const Rect source = sprite.getTextureRect();
    // The box takes the texture rectangle's size, so a content size set separately does not
    // stretch the picture.
    context.quad(sprite.getTexture(), source, boxOf(source.size), sprite.getBlendFunc(), sprite.isFlipX(),
                 sprite.isFlipY());
}

void drawScale9Sprite(const Node& node, DrawContext& context) {
    const auto& sprite = static_cast<const Scale9Sprite&>(node);
    const Size picture = sprite.getOriginalSize();
    const Size size = sprite.getContentSize();
    const Rect centre = sprite.getCenterRect();
    const Edges sx = pictureEdges(picture.width, centre.minX(), centre.size.width);
    const Edges sy = pictureEdges(picture.height, centre.minY(), centre.size.height);  // from the top
    // The caps are measured on the picture, then laid along the sprite's own size, so they keep
    // their size while the middle stretches.
    const Edges dx = stretchedEdges(size.width, sx.at[1], picture.width - sx.at[2]);
    const Edges dy = stretchedEdges(size.height, sy.at[1], picture.height - sy.at[2]);  // from the top
    // A flip mirrors each piece inside its own box, which would carry the borrowed pixel to the
    // opposite side, so flipped sprites are drawn without overlap.
    const bool overlap = !sprite.isFlipX() && !sprite.isFlipY();
    const Reach rx = overlap ? reachOf(sx, dx) : Reach{};
    const Reach ry = overlap ? reachOf(sy, dy) : Reach{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!shown(sx, dx, column) || !shown(sy, dy, row)) continue;
            const float left = rx.before[column], right = rx.after[column];
            const float up = ry.before[row], down = ry.after[row];  // picture pixels, from the top
            const float kx = scaleOf(sx, dx, column), ky = scaleOf(sy, dy, row);
            // The source grows by whole picture pixels and the box below by the same pixels times
            // the scale, so the piece's own part stays exactly where it was.
            const Rect source(sx.at[column] - left, sy.at[row] - up, sx.at[column + 1] - sx.at[column] + left + right,
                              sy.at[row + 1] - sy.at[row] + up + down);
            // Rows count from the top but boxes from the bottom, so the lower edge is the height
            // minus the row's end. For height 100 and a top row from 0 to 10 at scale 1, reaching
            // down one pixel gives y = 89 and height 11 instead of 90 and 10.
            const Rect box(dx.at[column] - left * kx, size.height - dy.at[row + 1] - down * ky,
                           dx.at[column + 1] - dx.at[column] + (left + right) * kx,
                           dy.at[row + 1] - dy.at[row] + (up + down) * ky);
            context.quad(sprite.getTexture(), source, box, blend::normal, sprite.isFlipX(), sprite.isFlipY());
        }
    }
}

void drawLabelAtlas(const Node& node, DrawContext& context) {
    const auto& label = static_cast<const LabelAtlas&>(node);
    const auto width = static_cast<float>(label.getItemWidth());
    const auto height = static_cast<float>(label.getItemHeight());
    const std::string& text = label.getString();
    for (size_t i = 0; i < text.size(); ++i) {
        const Rect glyph = label.glyphRect(text[i]);
        // A character without a glyph still takes up its cell, because the position comes from its
        // index: at item width 10 the third character starts at 20 either way.
        if (glyph.size.width <= 0) continue;
        context.quad(label.getTexture(), glyph, Rect(width * static_cast<float>(i), 0, width, height));
    }
}

void drawLabelBMFont(const Node& node, DrawContext& context) {
    const auto& label = static_cast<const LabelBMFont&>(node);
    const BMFont* font = label.getFont();
    const float lineHeight = font ? font->lineHeight : LabelBMFont::kFallbackGlyph.height;
    // The page is looked up once per label and shared by all its glyphs.
    Texture2D* page = font ? context.findPicture(font->picturePath) : nullptr;
    const Size size = label.getContentSize();
    // Layout starts at the top edge of the content and moves down one line height per line.
    float top = size.height;
    forEachLine(decodeUtf8(label.getString()), [&](auto first, auto last) {
        auto glyphOf = [&](char32_t c) -> const BMFontGlyph* {
            if (!font) return nullptr;
            auto found = font->glyphs.find(c);
            return found == font->glyphs.end() ? nullptr : &found->second;
        };
        // The line is measured before it is drawn because its start depends on its width. Both
        // passes must advance alike, so a character missing from the font adds nothing in either.
        float width = 0;
        for (auto it = first; it != last; ++it) {
            const BMFontGlyph* glyph = glyphOf(*it);
            width += font ? (glyph ? glyph->advance : 0) : LabelBMFont::kFallbackGlyph.width;
        }
        float pen = lineOffset(label.getAlignment(), size.width - width);
        for (auto it = first; it != last; ++it) {
            if (!font) {  // no font: every character shows as a placeholder box
                const Size box = LabelBMFont::kFallbackGlyph;
                context.quad(nullptr, boxOf(box), Rect(pen, top - box.height, box.width, box.height));
                pen += box.width;
                continue;
            }
            const BMFontGlyph* glyph = glyphOf(*it);
            if (!glyph) continue;
            const Size box = glyph->rect.size;
            // Glyph offsets run down from the line's top: top 40, offset 5 and height 20 put the
            // box between 15 and 35. A glyph with no area, such as a space, draws nothing but
            // still advances the pen.
            if (box.width > 0 && box.height > 0)
                context.quad(page, glyph->rect,
                             Rect(pen + glyph->offset.x, top - glyph->offset.y - box.height, box.width, box.height));
            pen += glyph->advance;
        }
        top -= lineHeight;
    });
}

void drawLabelTTF(const Node& node, DrawContext& context) {
    const auto& label = static_cast<const LabelTTF&>(node);
    // Lines are not split or placed here: the command carries the label's box and alignments, and
    // the backend lays the text out.
    context.text(label.getString(), label.getFontName(), label.getFontSize(), boxOf(label.getContentSize()),
                 label.getHorizontalAlignment(), label.getVerticalAlignment(), context.state().color);
}

void drawArmatureBone(const Node& node, DrawContext& context) {
    const auto& bone = static_cast<const ArmatureBone&>(node);
    Texture2D* picture = context.findPicture(bone.getPicture());
    // A bone with an empty picture path draws nothing.
    if (!picture) return;
    const Size size = picture->getContentSize();
    const Vec2 centre = bone.getAnchorPointInPoints();
    // The picture is centred on the anchor point and keeps its own size, whatever the bone's
    // content size: anchor (30, 20) and a 40 x 10 picture give a box at (10, 15).
    context.quad(picture, boxOf(size), Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height),
                 blend::normal, bone.isFlipX(), bone.isFlipY());
}

}  // namespace engine
