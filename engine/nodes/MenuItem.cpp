/*
 * Runs a menu entry's callback and keeps one of up to three child images visible to match the
 * entry's enabled and selected flags. The sprite variant overrides the virtual state changers:
 * each stores the flag in the base class first, then works out again which image to show.
 * Picture-based items only build sprites and pass them on, so they share that switching.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

namespace engine {

// ---- MenuItem ----

MenuItem* MenuItem::create(Callback callback) { return createAutoreleased<MenuItem>(std::move(callback)); }

bool MenuItem::init(Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    m_callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!m_enabled || !m_callback) return;
    // The callback may drop the last outside reference to this item; this one holds the item until
    // the call has returned.
    RefPtr<MenuItem> keepAlive(this);
    // Calling m_callback itself would let setCallback() destroy the function object, with its
    // captures, while it is still running.
    Callback callback = m_callback;  // the callback may replace itself
    callback(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

// The finger's position is brought into the item's own space, so the rectangle stays unscaled: a
// 100 x 40 item at scale 2 is hit over 200 x 80 in its parent's space.
bool MenuItem::containsWorldPoint(Vec2 worldPoint) const {
    Size size = getContentSize();
    return Rect(Vec2(), size).containsPoint(convertToNodeSpace(worldPoint));
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItem::init(std::move(callback));
    KPX_ASSERT(normal != nullptr, "MenuItemSprite needs a normal image");
    m_normal = adopt(normal);
    m_selectedImage = adopt(selected);
    m_disabled = adopt(disabled);
    // The size is taken once, here; it is also the rectangle that containsWorldPoint() tests.
    if (m_normal) setContentSize(m_normal->getContentSize());
    showCurrentImage();
    return true;
}

// Returns the image only if addChild() really made it a child of this item, so a stored raw
// pointer refers to a node the tree keeps alive. A null image stays null and counts as not given.
Node* MenuItemSprite::adopt(Node* image) {
    if (!image) return nullptr;
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
    return image->getParent() == this ? image : nullptr;
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showCurrentImage();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showCurrentImage();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showCurrentImage();
}

// The conditions exclude each other, since the selected image also requires the item to be
// enabled. Disabling a selected item keeps its selected flag, so enabling it again brings the
// selected image back. A disabled item without a disabled image shows the normal one.
void MenuItemSprite::showCurrentImage() {
    Node* shown = m_normal;
    if (!isEnabled() && m_disabled) shown = m_disabled;
    if (isEnabled() && isSelected() && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normal, m_selectedImage, m_disabled})
        if (image) image->setVisible(image == shown);
}

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::create(const std::string& normalPicture, const std::string& selectedPicture,
                                     Callback callback) {
    return create(normalPicture, selectedPicture, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalPicture, const std::string& selectedPicture,
                                     const std::string& disabledPicture, Callback callback) {
    return createAutoreleased<MenuItemImage>(normalPicture, selectedPicture, disabledPicture, std::move(callback));
}

bool MenuItemImage::init(const std::string& normalPicture, const std::string& selectedPicture,
                         const std::string& disabledPicture, Callback callback) {
    // An empty path becomes a null node; for the normal picture that trips the assertion in
    // MenuItemSprite::init.
    auto spriteOf = [](const std::string& path) -> Node* { return path.empty() ? nullptr : Sprite::create(path); };
    return MenuItemSprite::init(spriteOf(normalPicture), spriteOf(selectedPicture), spriteOf(disabledPicture),
                                std::move(callback));
}

}  // namespace engine
