#pragma once
// Menu items: the touchable entries of a Menu.
//
// A MenuItem has an enabled flag, a selected flag (the finger is on it) and a callback run by
// activate(). The callback receives the item as sender; it may remove the item or its whole menu
// from the scene: activate() keeps the item alive until it returns (callers that use themselves
// after activate() must keep themselves alive too, as Menu does). Anchor (0.5, 0.5).
// MenuItemSprite shows one of three nodes, which it owns as children (anchor (0, 0), placed at
// (0, 0) when given; callers may move them afterwards): the selected image while selected, the
// disabled image while disabled, the normal image otherwise (the normal image stands in for a
// missing one). Its content size is the normal image's. MenuItemImage makes those nodes from
// pictures.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = {});
    using Node::init;  // the plain init() stays callable beside this one
    bool init(Callback callback);

    // Runs the callback when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    // True when the world point lies on the item's content rectangle (edges included).
    bool containsWorldPoint(Vec2 worldPoint) const;

private:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    Node* adopt(Node* image);
    void showCurrentImage();

    // Children, owned through the tree.
    Node* m_normal = nullptr;
    Node* m_selectedImage = nullptr;
    Node* m_disabled = nullptr;
};

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalPicture, const std::string& selectedPicture,
                                 Callback callback);
    // An empty path gives no image of that kind.
    static MenuItemImage* create(const std::string& normalPicture, const std::string& selectedPicture,
                                 const std::string& disabledPicture, Callback callback);
    bool init(const std::string& normalPicture, const std::string& selectedPicture,
              const std::string& disabledPicture, Callback callback);
};

}  // namespace engine
