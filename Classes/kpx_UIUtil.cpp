/*
 * Builds buttons, labels, sprites and outlines, and works out scales and positions for placing
 * them. The menu item makers all end in pressedItem(), which gives the selected image its pressed
 * look; the level button makers first draw the number, and in one case stars, on both images. The
 * add helpers check the parent before they create anything, so a missing parent leaves no unused
 * node behind. Apart from the visible size read at creation the object keeps no state, so calls do
 * not depend on each other.
 */
#include "kpx_UIUtil.h"

#include <cmath>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"

kpx_UIUtil* kpx_UIUtil::m_uiUtil = nullptr;

namespace {

constexpr unsigned char kSelectedOpacity = 200;
constexpr float kSelectedShift = 0.05f;  // of the selected image's size
constexpr int kUILayerPriority = -1300;

const char* const kStarEarned = "kpx_LevelPhoto/level_star1.png";
const char* const kStarNotEarned = "kpx_LevelPhoto/level_star2.png";
// The star row across the lower part of a level button, as fractions of its size.
constexpr float kStarX[3] = {0.25f, 0.5f, 0.75f};
constexpr float kStarY = 0.15f;

// The child's size as it shows in its parent.
engine::Size shownSize(const engine::Node* child) {
    // The content size leaves the node's own scale out, so the position helpers would misplace a
    // scaled child without this product.
    const engine::Size size = child->getContentSize();
    return {size.width * child->getScaleX(), size.height * child->getScaleY()};
}

// Star i is earned while i < starType: 2 gives earned, earned, not earned; 0 or less gives none
// and 3 or more gives all three. On a face of 100 x 80 the stars sit at x 25, 50 and 75, y 12.
// They are children of the face and so shrink with it.
void addStars(engine::Node* face, int starType, float scale) {
    const engine::Size size = face->getContentSize();
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* star = engine::Sprite::create(i < starType ? kStarEarned : kStarNotEarned);
        star->setScale(scale);
        star->setPosition(size.width * kStarX[i], size.height * kStarY);
        face->addChild(star);
    }
}

void addNumber(engine::Node* face, int number, const char* font, int glyphWidth, int glyphHeight, float scale,
               float heightFraction) {
    const engine::Size size = face->getContentSize();
    // The last argument is the character of the picture's first cell, so digit 7 comes from the
    // eighth cell. The number should not be negative, as a minus sign comes before '0'.
    engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(number), font, glyphWidth, glyphHeight, '0');
    // Anchored at its middle, the number stays centred whether it has one digit or three.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(scale);
    label->setPosition(size.width / 2, size.height * heightFraction);
    face->addChild(label);
}

}  // namespace

kpx_UIUtil* kpx_UIUtil::sharedUIUtil() {
    // Kept for the process: releasing it at the end of a frame would leave this pointer dangling.
    if (!m_uiUtil) m_uiUtil = new kpx_UIUtil();
    return m_uiUtil;
}

// The size is read just once, so the first sharedUIUtil() call has to come after the director
// knows its visible size; GetScale() does not follow later changes.
kpx_UIUtil::kpx_UIUtil() : m_visibleSize(engine::Director::instance().getVisibleSize()) {}

// The mask keeps the value non-negative and within a 32-bit long. It wraps to 0 after 2^31 ms,
// about 24.8 days, so a difference taken across the wrap is negative.
long kpx_UIUtil::millisecondNow() const { return static_cast<long>(engine::Clock::milliseconds() & 0x7FFFFFFF); }

std::string kpx_UIUtil::convertstring(int value) const {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Leading white space is skipped and reading stops at the first character that does not fit: "
// 12ab" gives 12, "ab" gives 0. A number too large for int gives the nearest int limit.
int kpx_UIUtil::convertint(const std::string& text) const {
    std::istringstream in(text);
    // Empty text fails before anything is stored, so this starting value is what gets returned.
    int value = 0;
    in >> value;
    return value;
}

float kpx_UIUtil::GetScale() const {
    const float w = m_visibleSize.width;
    const float h = m_visibleSize.height;
    // The test is h / w >= 800 / 480 in another form, so the larger of h / 800 and w / 480 is
    // returned and the layout covers the screen, possibly reaching past it on one axis. 480 x 960
    // gives 960 / 800 = 1.2; 600 x 800 gives 600 / 480 = 1.25. The w > 0 check guards the
    // division.
    if (w > 0 && (h * 480 - w * 800) / (w * 480) >= 0) return h / 800;
    return w / 480;
}

// The pressed look is set on the selected node itself, so it must not be the same node as normal.
// A null selected image just skips these changes.
engine::MenuItemSprite* kpx_UIUtil::pressedItem(engine::Node* normal, engine::Node* selected, Callback callback,
                                                float selectedScale) const {
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, selected, std::move(callback));
    // The item puts its images at its origin by their corner: the shrunk selected image moves in
    // by 5 % of its size.
    if (selected) {
        const engine::Size size = selected->getContentSize();
        selected->setScale(selectedScale);
        selected->setOpacity(kSelectedOpacity);
        // Set after create(), which places the images itself. A selected image 100 wide covers 5
        // to 95 at scale 0.9, and 5 to 97 at 0.92.
        selected->setPosition(size.width * kSelectedShift, size.height * kSelectedShift);
    }
    return item;
}

engine::MenuItemSprite* kpx_UIUtil::createMenuItemSprite(engine::Node* normal, engine::Node* selected,
                                                         Callback callback) {
    return pressedItem(normal, selected, std::move(callback), 0.92f);
}

engine::MenuItemSprite* kpx_UIUtil::createMenuItemSprite(const std::string& frameName, Callback callback) {
    // Two sprites of one picture are needed, since only the selected one is shrunk and made
    // translucent.
    return pressedItem(engine::Sprite::create(frameName), engine::Sprite::create(frameName), std::move(callback), 0.9f);
}

engine::MenuItemSprite* kpx_UIUtil::createMenuItemSpriteBySprite(engine::Node* normal, engine::Node* selected,
                                                                 Callback callback) {
    return pressedItem(normal, selected, std::move(callback), 0.9f);
}

engine::MenuItemSprite* kpx_UIUtil::createMenuItemSprite(engine::Node* normal, engine::Node* selected,
                                                         Callback callback, int starType, int number) {
    KPX_ASSERT(normal != nullptr && selected != nullptr, "level button needs both images");
    // Still needed where the assert does not stop the program: addStars() uses the face unchecked.
    if (!normal || !selected) return nullptr;
    addStars(normal, starType, 0.8f);
    // The selected face is later scaled by 0.92, so its stars show at 0.9 * 0.92 = 0.828, close to
    // the 0.8 of the normal face. The number has 0.8 on both and visibly shrinks.
    addStars(selected, starType, 0.9f);
    for (engine::Node* face : {normal, selected}) addLevelNumber(face, number);
    return createMenuItemSprite(normal, selected, std::move(callback));
}

void kpx_UIUtil::addLevelNumber(engine::Node* face, int number) {
    // At 45 % of the height the number's centre stays above the star row, which is at 15 %.
    addNumber(face, number, "UI/kpxfont/font_game&level.png", 42, 60, 0.8f, 0.45f);
}

engine::MenuItemSprite* kpx_UIUtil::createMenuItemSprite1(engine::Node* normal, engine::Node* selected,
                                                          Callback callback, int number) {
    KPX_ASSERT(normal != nullptr && selected != nullptr, "level button needs both images");
    if (!normal || !selected) return nullptr;
    for (engine::Node* face : {normal, selected}) addNumber(face, number, "UI/LevelUI/map_level_num.png", 36, 50, 1.0f, 0.5f);
    return createMenuItemSprite(normal, selected, std::move(callback));
}

engine::LabelBMFont* kpx_UIUtil::createBMFontLabel(const std::string& text, engine::Vec2 position) {
    return createBMFontLabel(text, position, {0.5f, 0.5f}, "UI/game.fnt");
}

engine::LabelBMFont* kpx_UIUtil::createBMFontLabel(const std::string& text, engine::Vec2 position, engine::Vec2 anchor,
                                                   const std::string& font) {
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, font);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

engine::LabelBMFont* kpx_UIUtil::createBMFontLabel(const std::string& text, const std::string& font, float width) {
    return engine::LabelBMFont::create(text, font, width, engine::TextAlignment::Center);
}

// The caller's label is borrowed as a stamp and given back with its position, anchor and colour
// restored. The texture holds just the outline colour, so the label still has to be shown over it.
// Sizes come from the content size and so fit a label at scale 1.
engine::RenderTexture* kpx_UIUtil::createStroke(engine::LabelTTF* label, float size, engine::Color3B color) {
    KPX_ASSERT(label != nullptr, "label != NULL");
    if (!label) return nullptr;
    const engine::Size labelSize = label->getContentSize();
    const float width = labelSize.width + 2 * size;
    const float height = labelSize.height + 2 * size;
    // Rounded up so that a fractional size does not cut off the outline's edge.
    engine::RenderTexture* stroke =
        engine::RenderTexture::create(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));

    const engine::Vec2 position = label->getPosition();
    const engine::Vec2 anchor = label->getAnchorPoint();
    const engine::Color3B labelColor = label->getColor();
    // With the anchor in the middle, the positions below are those of the label's centre.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setColor(color);
    stroke->begin();
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees make a full circle. A 100 x 40 label with size 3 gets a 106 x
        // 46 texture centred at (53, 23); copy 0 is drawn at (56, 23) and copy 3 at (53, 26).
        const float radians = static_cast<float>(i * 30 * M_PI / 180);
        label->setPosition(width / 2 + size * std::cos(radians), height / 2 + size * std::sin(radians));
        stroke->visit(label);
    }
    stroke->end();
    label->setPosition(position);
    label->setAnchorPoint(anchor);
    label->setColor(labelColor);
    return stroke;
}

bool kpx_UIUtil::bothGiven(const engine::Node* child, const engine::Node* parent) const {
    KPX_ASSERT(child != nullptr, "child != NULL");
    KPX_ASSERT(parent != nullptr, "parent != NULL");
    // Where the asserts do not stop the program, false makes the callers return a zero position
    // instead of using a null node.
    return child && parent;
}

engine::Vec2 kpx_UIUtil::getLeftTopPosInParent(engine::Node* child, engine::Node* parent) const {
    if (!bothGiven(child, parent)) return {};
    const engine::Size s = shownSize(child);
    const engine::Vec2 a = child->getAnchorPoint();
    // The anchor lies a.x of the width from the left edge and 1 - a.y of the height below the top.
    // A 40 x 20 child at scale 2, anchored at its middle, in a 200 x 100 parent gets (40, 100 -
    // 20) = (40, 80).
    return {a.x * s.width, parent->getContentSize().height - (1 - a.y) * s.height};
}

engine::Vec2 kpx_UIUtil::getRightBottomPosInParent(engine::Node* child, engine::Node* parent) const {
    if (!bothGiven(child, parent)) return {};
    const engine::Size s = shownSize(child);
    const engine::Vec2 a = child->getAnchorPoint();
    // The same child gets (200 - 40, 20) = (160, 20) here.
    return {parent->getContentSize().width - (1 - a.x) * s.width, a.y * s.height};
}

engine::Vec2 kpx_UIUtil::getLeftBottomPosInParent(engine::Node* child, engine::Node* parent) const {
    if (!bothGiven(child, parent)) return {};
    const engine::Size s = shownSize(child);
    const engine::Vec2 a = child->getAnchorPoint();
    return {a.x * s.width, a.y * s.height};
}

engine::Vec2 kpx_UIUtil::getCenterPosInParent(engine::Node* child, engine::Node* parent) const {
    if (!bothGiven(child, parent)) return {};
    const engine::Size s = shownSize(child);
    const engine::Vec2 a = child->getAnchorPoint();
    const engine::Size p = parent->getContentSize();
    // The second term is zero for a middle anchor. With the anchor at (0, 0) the 80 x 40 shown
    // size gives (100 - 40, 50 - 20) = (60, 30), so the child spans 60 to 140 across.
    return {p.width / 2 - (0.5f - a.x) * s.width, p.height / 2 - (0.5f - a.y) * s.height};
}

engine::LabelTTF* kpx_UIUtil::addLabelToNode(const std::string& text, float fontSize, engine::Vec2 position,
                                             engine::Node* parent) {
    return addLabelToNode(text, fontSize, position, parent, 0, 1.0f);
}

engine::LabelTTF* kpx_UIUtil::addLabelToNode(const std::string& text, float fontSize, engine::Vec2 position,
                                             engine::Node* parent, int zOrder, float scale) {
    KPX_ASSERT(parent != nullptr, "parent == NULL!");
    if (!parent) return nullptr;
    engine::LabelTTF* label = engine::LabelTTF::create(text, "UI/cuheijian.ttf", fontSize);
    label->setPosition(position);
    label->setScale(scale);
    parent->addChild(label, zOrder);
    return label;
}

engine::Sprite* kpx_UIUtil::addSpriteToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent) {
    return addSpriteToNode(frameName, position, parent, 0, 1.0f);
}

engine::Sprite* kpx_UIUtil::addSpriteToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent,
                                            int zOrder) {
    return addSpriteToNode(frameName, position, parent, zOrder, 1.0f);
}

engine::Sprite* kpx_UIUtil::addSpriteToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent,
                                            int zOrder, float scale) {
    KPX_ASSERT(parent != nullptr, "parent == NULL!");
    if (!parent) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create(frameName);
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, zOrder);
    return sprite;
}

engine::Menu* kpx_UIUtil::addMenuToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent,
                                        Callback callback, int zOrder, float scale) {
    KPX_ASSERT(parent != nullptr, "parent == NULL!");
    if (!parent) return nullptr;
    engine::MenuItemSprite* item = createMenuItemSprite(frameName, std::move(callback));
    // This scale is on the item and multiplies with that of the selected image: 0.5 shows the
    // pressed picture at 0.45. The position goes on the menu, the item keeping its place within
    // it.
    item->setScale(scale);
    engine::Menu* menu = engine::Menu::create({item});
    menu->setPosition(position);
    parent->addChild(menu, zOrder);
    return menu;
}

// Walks the whole tree below the node, also through nodes that are not layers. Layers added
// afterwards are not reached, so call it once the tree is complete.
void kpx_UIUtil::setUILayerPriority(engine::Node* node) const {
    if (!node) return;
    if (auto* layer = dynamic_cast<engine::Layer*>(node)) layer->setTouchPriority(kUILayerPriority);
    for (engine::Node* child : node->getChildren()) setUILayerPriority(child);
}
