#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAll();
}

ActionManager::Element* ActionManager::find(const Node* target) { return target ? target->m_actionElement : nullptr; }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) element = acquire(target, paused);
    action->retain();
    element->actions.push_back(action);
    ++target->m_actionCount;
    action->startWithTarget(target);
}

void ActionManager::detach(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    element.actions[index] = nullptr;
    m_holes = m_holes || m_walking;  // closed by the purge after the walk
    --element.target->m_actionCount;
    action->detachTarget();
    if (action == m_stepping) {
        ++m_releasesAfterStep;  // its own step is still running: released once it returns
    } else {
        action->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i] == action) {
            detach(*element, i);
            break;
        }
    compact(element);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;  // the common case when a node is destroyed: nothing to walk
    for (size_t i = 0; i < element->actions.size(); ++i) detach(*element, i);
    compact(element);
}

void ActionManager::forgetTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    removeAllActionsFromTarget(target);
    if (!m_walking) return;  // the element is back among the spares, the target's pointer cleared
    // The walk's purge drops the element later: it must not reach the freed target, and a new
    // node at the same address must not inherit it.
    element->target = nullptr;
    target->m_actionElement = nullptr;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            detach(*element, i);
            break;
        }
    compact(element);
}

void ActionManager::compact(Element* element) {
    if (m_walking) return;  // the walk purges everything once it is over
    auto& actions = element->actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    if (!actions.empty()) return;
    m_elements.erase(std::find(m_elements.begin(), m_elements.end(), element));
    recycle(element);
}

ActionManager::Element* ActionManager::acquire(Node* target, bool paused) {
    Element* element;
    if (m_spareElements.empty()) {
        element = &m_storage.emplace_back(Element{target, {}, paused});
    } else {
        element = m_spareElements.back();
        m_spareElements.pop_back();
        element->target = target;
        element->paused = paused;
    }
    m_elements.push_back(element);
    target->m_actionElement = element;
    return element;
}

// Keeps an element whose actions are all gone for the next target.
void ActionManager::recycle(Element* element) {
    if (element->target) element->target->m_actionElement = nullptr;
    element->target = nullptr;
    m_spareElements.push_back(element);
}

void ActionManager::removeAll() {
    for (Element* element : m_elements)
        for (size_t i = 0; i < element->actions.size(); ++i) detach(*element, i);
    if (!m_walking) purge();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    if (Element* element = find(target))
        for (Action* action : element->actions)
            if (action && action->getTag() == tag) return action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<unsigned>(std::count_if(element->actions.begin(), element->actions.end(),
                                               [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    m_walking = true;
    for (size_t e = 0; e < m_elements.size(); ++e) {
        Element* element = m_elements[e];
        if (element->paused) continue;
        for (size_t i = 0; i < element->actions.size(); ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            m_stepping = action;  // a call-back inside the step may remove it
            if (action->step(dt) && element->actions[i] == action) {
                action->stop();
                detach(*element, i);
            }
            m_stepping = nullptr;
            for (; m_releasesAfterStep > 0; --m_releasesAfterStep) action->release();
        }
    }
    m_walking = false;
    if (m_holes) purge();
}

// Closes the holes and drops the targets left without actions, keeping the walk's order; in
// place, so that a frame allocates nothing here.
void ActionManager::purge() {
    m_holes = false;
    size_t kept = 0;
    for (Element* element : m_elements) {
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (!actions.empty()) {
            m_elements[kept++] = element;
            continue;
        }
        recycle(element);
    }
    m_elements.resize(kept);
}

}  // namespace engine
