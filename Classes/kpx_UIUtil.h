#pragma once
// General UI helpers: menu items with a pressed look, the level button faces, labels, corner
// positions and touch priorities.
//
// One instance per process from sharedUIUtil(), kept for the process (it is not torn down); it
// keeps the visible size read when it was created. Everything it builds is handed out
// autoreleased, as create() functions do; the add helpers also add it to the given parent.
// Menu items call their callback with the item as sender; the callback carries its own target.
// Pictures named by "frame name" are picture paths.
// Programming errors (a missing child or parent) are asserted and give a zero position or null.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/MenuItem.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Menu;
class Node;
class RenderTexture;
class Sprite;
}  // namespace engine

class kpx_UIUtil : public engine::Ref {
public:
    using Callback = engine::MenuItem::Callback;

    static kpx_UIUtil* sharedUIUtil();

    // Engine-clock milliseconds, 31 bits.
    long millisecondNow() const;
    std::string convertstring(int value) const;
    // 0 when the text does not start with a number.
    int convertint(const std::string& text) const;
    // Scale of a 480 x 800 layout on the visible size (fit by height on tall screens).
    float GetScale() const;

    // Selected image at scale 0.92 and opacity 200, moved by 5 % of its size.
    engine::MenuItemSprite* createMenuItemSprite(engine::Node* normal, engine::Node* selected, Callback callback);
    // Both images from one picture; selected image at scale 0.9.
    engine::MenuItemSprite* createMenuItemSprite(const std::string& frameName, Callback callback);
    // Selected image at scale 0.9.
    engine::MenuItemSprite* createMenuItemSpriteBySprite(engine::Node* normal, engine::Node* selected,
                                                         Callback callback);
    // A level button: a row of three stars (the first `starType` earned) and the level number on
    // both images.
    engine::MenuItemSprite* createMenuItemSprite(engine::Node* normal, engine::Node* selected, Callback callback,
                                                 int starType, int number);
    // The level's number on a level button's face, in the map's number font.
    static void addLevelNumber(engine::Node* face, int number);
    // A map level button: the number centred on both images.
    engine::MenuItemSprite* createMenuItemSprite1(engine::Node* normal, engine::Node* selected, Callback callback,
                                                  int number);

    // In "UI/game.fnt".
    engine::LabelBMFont* createBMFontLabel(const std::string& text, engine::Vec2 position);
    engine::LabelBMFont* createBMFontLabel(const std::string& text, engine::Vec2 position, engine::Vec2 anchor,
                                           const std::string& font);
    engine::LabelBMFont* createBMFontLabel(const std::string& text, const std::string& font, float width);
    // An outline for `label`: the label drawn in `color` 12 times around its centre, `size` away,
    // into a render texture as large as the label plus `size` on each side.
    engine::RenderTexture* createStroke(engine::LabelTTF* label, float size, engine::Color3B color);

    // The position that puts the child's corner (or centre) on the parent's, in the parent's
    // space, by the child's anchor, content size and scale.
    engine::Vec2 getLeftTopPosInParent(engine::Node* child, engine::Node* parent) const;
    engine::Vec2 getRightBottomPosInParent(engine::Node* child, engine::Node* parent) const;
    engine::Vec2 getLeftBottomPosInParent(engine::Node* child, engine::Node* parent) const;
    engine::Vec2 getCenterPosInParent(engine::Node* child, engine::Node* parent) const;

    // A TTF label in "UI/cuheijian.ttf".
    engine::LabelTTF* addLabelToNode(const std::string& text, float fontSize, engine::Vec2 position,
                                     engine::Node* parent);
    engine::LabelTTF* addLabelToNode(const std::string& text, float fontSize, engine::Vec2 position,
                                     engine::Node* parent, int zOrder, float scale);
    engine::Sprite* addSpriteToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent);
    engine::Sprite* addSpriteToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent,
                                    int zOrder);
    engine::Sprite* addSpriteToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent,
                                    int zOrder, float scale);
    // A one-item menu at `position`, its item made by createMenuItemSprite(frameName, callback).
    engine::Menu* addMenuToNode(const std::string& frameName, engine::Vec2 position, engine::Node* parent,
                                Callback callback, int zOrder, float scale);

    // Touch priority -1300 for the node and every node below it that is a layer.
    void setUILayerPriority(engine::Node* node) const;

private:
    kpx_UIUtil();
    engine::MenuItemSprite* pressedItem(engine::Node* normal, engine::Node* selected, Callback callback,
                                        float selectedScale) const;
    bool bothGiven(const engine::Node* child, const engine::Node* parent) const;

    static kpx_UIUtil* m_uiUtil;
    engine::Size m_visibleSize;
};
