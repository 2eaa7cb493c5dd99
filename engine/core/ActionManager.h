#pragma once
// Runs the actions of every node, one step per frame.
//
// The manager retains each action while it runs and releases it when it is done or removed; it
// does not own targets (a node removes its actions on clean-up and on destruction).
// Walk safety: actions added during a step start stepping in the same walk only if added to a
// target not yet visited; removed actions are skipped at once and released after the walk, so an
// action's own call-back may stop it, stop its siblings or destroy its target.
// A target reaches its actions through its own pointer to their element (no look-up); so a node's
// actions live in the one manager the director owns. A target left without actions gives its
// element back for the next target, so that starting an action on a quiet board allocates nothing
// once the game has warmed up. Render thread only.

#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

class Action;
class Node;

// One target's actions in the order they were started; the target points to it while it has one.
struct ActionElement {
    Node* target;  // null once the target was destroyed during a walk
    std::vector<Action*> actions;  // null where an action was removed mid-walk
    bool paused = false;
};

class ActionManager {
public:
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target` at once (startWithTarget); a paused target's actions do not step.
    void addAction(Action* action, Node* target, bool paused);
    // Removes a running action from its target (a stopped or finished one has none).
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // The target is being destroyed: its actions go, and nothing refers to it any more.
    void forgetTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAll();
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    friend class Director;  // the only owner: targets point into its elements
    ActionManager() = default;

    using Element = ActionElement;
    static Element* find(const Node* target);
    void detach(Element& element, size_t index);
    // Drops the removed actions of one element, and the element once it is empty.
    void compact(Element* element);
    void purge();
    Element* acquire(Node* target, bool paused);
    void recycle(Element* element);

    std::vector<Element*> m_elements;  // in order of first action, for a deterministic walk
    std::deque<Element> m_storage;  // every element, side by side; a deque never moves them
    std::vector<Element*> m_spareElements;  // empty, keeping their lists' room
    bool m_walking = false;
    bool m_holes = false;  // an action detached during the walk left its slot empty
    // The action whose step is running, kept alive until it returns without a retain per step:
    // the references its removal gave back meanwhile are released then.
    Action* m_stepping = nullptr;
    unsigned m_releasesAfterStep = 0;
};

}  // namespace engine
