#pragma once
// Scenes, layers and colour layers.
//
// A Scene is the root of what the Director runs; it has the window's size and puts its origin at
// its position. A Layer is a full-window node that can take touches (a targeted delegate, swallowing
// by default, registered while it runs) and keys (back and menu). A LayerColor is a Layer that
// shows a flat colour; its colour's alpha is its opacity.

#include "engine/core/Keypad.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static Layer* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }
    // Registers this layer as a targeted delegate; override to register differently.
    virtual void registerWithTouchDispatcher();
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(Touch* touch) override {
        (void)touch;
        return false;
    }

private:
    void unregisterTouches();

    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
};

class LayerColor : public Layer {
public:
    // The window's size when no size is given.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);
    using Layer::init;  // the plain init() stays callable beside this one
    bool init(Color4B color, float width, float height);
};

}  // namespace engine
