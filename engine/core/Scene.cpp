/*
 * Sets up scenes and layers at window size and ties a layer's touch and keypad registration to its
 * time on stage. The setters store the wish and touch the dispatchers only while the layer runs.
 * Entering registers whatever the stored flags ask for, and leaving undoes it. A colour layer adds
 * its own size, colour and opacity on top.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    // The origin sits at the position, yet the centre anchor still serves as pivot: a 960 by 640
    // scene turns about (480, 320).
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

void Layer::registerWithTouchDispatcher() {
    Director::instance().getTouchDispatcher().addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

void Layer::unregisterTouches() { Director::instance().getTouchDispatcher().removeDelegate(this); }

void Layer::setTouchEnabled(bool enabled) {
    // Repeating the current value must stop here, or a running layer would be registered a second
    // time.
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterTouches();
    }
}

void Layer::setTouchPriority(int priority) {
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    // The dispatcher receives the priority only at registration, so a running layer is taken out
    // and added again. Otherwise the stored value waits for onEnter.
    if (m_touchEnabled && isRunning()) {
        unregisterTouches();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    if (m_touchEnabled && isRunning()) {
        unregisterTouches();
        registerWithTouchDispatcher();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    auto& keypad = Director::instance().getKeypadDispatcher();
    if (enabled) {
        keypad.addDelegate(this);
    } else {
        keypad.removeDelegate(this);
    }
}

void Layer::onEnter() {
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) Director::instance().getKeypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) unregisterTouches();
    if (m_keypadEnabled) Director::instance().getKeypadDispatcher().removeDelegate(this);
    Node::onExit();
}

LayerColor* LayerColor::create(Color4B color) {
    Size win = Director::instance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->init(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init(Color4B color, float width, float height) {
    // Must come first, because it sets the window size that the next line replaces.
    Layer::init();
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // Alpha becomes the node's opacity: {255, 0, 0, 128} gives pure red at opacity 128.
    setOpacity(color.a);
    return true;
}

}  // namespace engine
