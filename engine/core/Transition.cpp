/*
 * Runs the change between two scenes as a scene of its own, holding a reference to both until it
 * is destroyed. Entering it turns touch dispatch off and starts the incoming scene. finish() asks
 * the Director to replace it, and onExit() then closes the outgoing scene and tells the incoming
 * one that the transition is over.
 */
#include "engine/core/Transition.h"

#include "engine/core/Actions.h"
#include "engine/core/Director.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (m_in) m_in->release();
    if (m_out) m_out->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* in) {
    if (!in || !Scene::init()) return false;
    m_duration = duration;
    m_in = in;
    m_in->retain();
    m_out = Director::instance().getRunningScene();
    if (m_out) m_out->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::instance().getTouchDispatcher().setDispatchEvents(false);
    if (m_out) m_out->onExitTransitionDidStart();
    m_in->onEnter();
}

void TransitionScene::finish() {
    if (m_finished) return;
    m_finished = true;
    // The fade hides each scene for part of its run, so both get their visibility back before the
    // handover.
    m_in->setVisible(true);
    if (m_out) m_out->setVisible(true);
    Director::instance().getTouchDispatcher().setDispatchEvents(true);
    Director::instance().replaceScene(m_in);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::instance().getTouchDispatcher().setDispatchEvents(true);
    // An outgoing scene that has already stopped must not get its exit and cleanup here again.
    if (m_out && m_out->isRunning()) {
        m_out->onExit();
        m_out->cleanup();
    }
    m_in->onEnterTransitionDidFinish();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->m_color = color;
    t->autorelease();
    return t;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    m_in->setVisible(false);
    m_fade = LayerColor::create({m_color.r, m_color.g, m_color.b, 0});
    addChild(m_fade, 2);
    float half = m_duration / 2;
    // The scenes swap while the colour is opaque: a 1.2 s fade swaps them at 0.6 s and finishes at
    // 1.2 s.
    m_fade->runAction(Sequence::create({
        FadeIn::create(half),
        CallFunc::create([this] {
            if (m_out) m_out->setVisible(false);
            m_in->setVisible(true);
        }),
        FadeOut::create(half),
        CallFunc::create([this] { finish(); }),
    }));
}

}  // namespace engine
