#pragma once
// Runs the actions of every node, one step per frame.
//
// The manager retains each action while it runs and releases it when it is done or removed; it
// does not own targets (a node removes its actions on clean-up and on destruction).
// Walk safety: actions added during a step start stepping in the same walk only if added to a
// target not yet visited; removed actions are skipped at once and released after the walk, so an
// action's own call-back may stop it, stop its siblings or destroy its target.
// A target left without actions gives its element and map entry back for the next target, so
// that starting an action on a quiet board allocates nothing once the game has warmed up.
// Render thread only.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts `action` on `target` at once (startWithTarget); a paused target's actions do not step.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAll();
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // null where an action was removed mid-walk
        bool paused = false;
    };
    Element* find(Node* target) const;
    void detach(Element& element, size_t index);
    // Drops the removed actions of one element, and the element once it is empty.
    void compact(Element* element);
    void purge();
    Element* acquire(Node* target, bool paused);
    void recycle(Element* element);

    using ByTarget = std::unordered_map<Node*, Element*>;
    std::vector<Element*> m_elements;  // in order of first action, for a deterministic walk
    ByTarget m_byTarget;
    std::vector<Element*> m_spareElements;  // empty, keeping their lists' room
    std::vector<ByTarget::node_type> m_spareEntries;
    bool m_walking = false;
    bool m_holes = false;  // an action detached during the walk left its slot empty
    // The action whose step is running, kept alive until it returns without a retain per step:
    // the references its removal gave back meanwhile are released then.
    Action* m_stepping = nullptr;
    unsigned m_releasesAfterStep = 0;
};

}  // namespace engine
