// Drawers of the UI widgets, from their state: pictures are stretched over the widget's content
// rectangle (a widget given no size shows its picture at the picture's size, placed by its anchor).

#include "engine/nodes/LabelAtlas.h"
#include "engine/render/NodeKinds.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelAtlas.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

// Gives the box in the widget's own space. A size with either side at zero counts as no size at
// all, and without a picture to measure the result is an empty box.
Rect contentBox(const Node& widget, const Texture2D* picture) {
    const Size size = widget.getContentSize();
    if (size.width > 0 && size.height > 0) return Rect(Vec2(), size);
    if (!picture) return Rect();
    const Size natural = picture->getContentSize();
    const Vec2 anchor = widget.getAnchorPoint();
    // Shifting by the anchor puts the anchor point on the local origin: an 80 by 40 picture with
    // anchor (0.5, 0.5) gets the box (-40, -20, 80, 40).
    return Rect(-anchor.x * natural.width, -anchor.y * natural.height, natural.width, natural.height);
}

// An empty path finds no picture, so the layer is left out without an error.
void stretched(const Node& widget, DrawContext& context, const std::string& path) {
    Texture2D* picture = context.findPicture(path);
    if (picture) context.picture(picture, contentBox(widget, picture));
}

}  // namespace

void drawPanel(const Node& node, DrawContext& context) {
    const auto& panel = static_cast<const ui::Panel&>(node);
    // Uses the content size as it is, without contentBox's fallback to the picture's size.
    const Rect box(Vec2(), panel.getContentSize());
    if (panel.hasBackgroundColor())
        context.rect(box, panel.getBackgroundColor(), static_cast<float>(panel.getBackgroundOpacity()) / 255.0f);
    // Comes after the colour so that the picture lies on top of it.
    if (Texture2D* picture = context.findPicture(panel.getBackgroundImage())) context.picture(picture, box);
}

void drawButton(const Node& node, DrawContext& context) {
    const auto& button = static_cast<const ui::Button&>(node);
    Texture2D* picture = context.findPicture(button.getCurrentTexture());
    // Computed even without a picture, because the title below is centred in the same box and is
    // drawn either way.
    const Rect box = contentBox(button, picture);
    if (picture) context.picture(picture, box);
    if (!button.getTitleText().empty())
        context.text(button.getTitleText(), button.getTitleFontName(), button.getTitleFontSize(), box,
                     TextAlignment::Center, VerticalTextAlignment::Center, button.getTitleColor());
}

void drawImageView(const Node& node, DrawContext& context) {
    stretched(node, context, static_cast<const ui::ImageView&>(node).getTexture());
}

void drawCheckBox(const Node& node, DrawContext& context) {
    const auto& box = static_cast<const ui::CheckBox&>(node);
    stretched(box, context, box.getBackgroundTexture());
    // The cross gets its own box: on a widget without a size each picture keeps its natural size,
    // and both are placed by the same anchor.
    if (box.isSelected()) stretched(box, context, box.getCrossTexture());
}

void drawSlider(const Node& node, DrawContext& context) {
    const auto& slider = static_cast<const ui::Slider&>(node);
    stretched(slider, context, slider.getBarTexture());
    const Size size = slider.getContentSize();
    const float filled = static_cast<float>(slider.getPercent()) / 100.0f;
    if (Texture2D* progress = context.findPicture(slider.getProgressTexture()); progress && filled > 0) {
        const Size picture = progress->getContentSize();
        // Source and target are cut by the same fraction, so the picture is revealed rather than
        // squeezed. At 25 percent, a 200 wide picture on a 120 wide slider shows its left 50 units
        // across 30.
        context.quad(progress, Rect(0, 0, picture.width * filled, picture.height),
                     Rect(0, 0, size.width * filled, size.height));
    }
    if (Texture2D* ball = context.findPicture(slider.getBallTexture())) {
        const Size picture = ball->getContentSize();
        // The ball keeps its picture's size and is centred on this point, whatever the size of the
        // bar.
        const Vec2 at = slider.getBallPosition();
        context.picture(ball, Rect(at.x - picture.width / 2, at.y - picture.height / 2, picture.width, picture.height));
    }
}

void drawLoadingBar(const Node& node, DrawContext& context) {
    const auto& bar = static_cast<const ui::LoadingBar&>(node);
    Texture2D* picture = context.findPicture(bar.getTexture());
    const Size size = bar.getContentSize();
    const Rect filled = bar.getFilledRect();
    // The width check also protects the division below.
    if (!picture || filled.size.width <= 0 || size.width <= 0) return;
    const Size natural = picture->getContentSize();
    // Converts widget units to picture units along x. For a 200 wide bar with a 100 wide picture
    // the factor is 0.5, so a filled part from 150 to 200 reads the picture from 75 to 100. A fill
    // that starts away from the left edge therefore shows the matching part of the picture.
    const float toPicture = natural.width / size.width;
    context.quad(picture, Rect(filled.minX() * toPicture, 0, filled.size.width * toPicture, natural.height), filled);
}

void drawUiLabelAtlas(const Node& node, DrawContext& context) {
    const auto& label = static_cast<const ui::LabelAtlas&>(node);
    Texture2D* strip = context.findPicture(label.getGlyphImage());
    if (!strip) return;
    const Size glyph(label.getGlyphWidth(), label.getGlyphHeight());
    const std::string& text = label.getText();
    for (size_t i = 0; i < text.size(); ++i) {
        const Rect source = atlasGlyphRect(strip->getContentSize(), glyph, label.getFirstChar(), text[i]);
        // A character without a glyph draws nothing but still takes up its cell, since positions
        // come from the index.
        if (source.size.width <= 0) continue;
        // With glyphs 12 wide, the character at index 3 starts at x = 36.
        context.quad(strip, source, Rect(glyph.width * static_cast<float>(i), 0, glyph.width, glyph.height));
    }
}

void drawUiLabel(const Node& node, DrawContext& context) {
    const auto& label = static_cast<const ui::Label&>(node);
    // The text takes the node's own colour from the state, where a button's title has a separate
    // one.
    context.text(label.getText(), label.getFontName(), label.getFontSize(), Rect(Vec2(), label.getContentSize()),
                 TextAlignment::Center, VerticalTextAlignment::Center, context.state().color);
}

}  // namespace engine
