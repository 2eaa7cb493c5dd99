#include "kpx_MyArmaturePool.h"

#include <algorithm>
#include <string_view>

#include "kpx_Grid.h"
#include "kpx_Subjoin.h"

kpx_MyArmaturePool* kpx_MyArmaturePool::s_instance = nullptr;

namespace {

using List = std::vector<kpx_MyArmature*>;

// Moves `armature` from `from` to the end of `to`; false when it was not in `from`.
bool moveBetween(List& from, List& to, kpx_MyArmature* armature) {
    auto end = std::remove(from.begin(), from.end(), armature);
    if (end == from.end()) return false;
    from.erase(end, from.end());
    to.push_back(armature);
    return true;
}

kpx_MyArmature* findIdle(const List& list, const char* name, bool removal) {
    const std::string_view key = name ? name : "";
    for (kpx_MyArmature* armature : list)
        if (armature && !armature->getIsUse() && (!removal || armature->getIsRemove()) && armature->hasKey(key))
            return armature;
    return nullptr;
}

// Takes `node` out of its parent, and that parent out of its own parent (the board).
void detachWithHolder(engine::Node* node) {
    engine::RefPtr<engine::Node> holder(node->getParent());
    if (!holder) return;
    node->removeFromParentAndCleanup(true);
    holder->removeFromParentAndCleanup(true);
}

// A removal object leaves the board in its holder and stays in it, ready for the next removal.
void detachHolder(engine::Node* node) {
    if (engine::Node* holder = node->getParent()) holder->removeFromParentAndCleanup(true);
}

// Objects of `waiting` whose movement has stopped become idle in `idle`, taken off the stage by
// `detach`. `stopped` is scratch room kept between frames. `waiting` is settled before anything
// leaves the stage: an object handed back meanwhile joins it at the end.
void recycleStopped(List& waiting, List& idle, List& stopped, void (*detach)(engine::Node*)) {
    const auto toMove = [](kpx_MyArmature* armature) { return !armature || !armature->getAnimation()->isPlaying(); };
    auto firstToMove = std::find_if(waiting.begin(), waiting.end(), toMove);
    if (firstToMove == waiting.end()) return;  // most frames: all still play
    stopped.clear();
    auto kept = firstToMove;
    for (auto it = firstToMove; it != waiting.end(); ++it) {
        kpx_MyArmature* armature = *it;
        if (!armature) continue;
        if (armature->getAnimation()->isPlaying()) {
            *kept++ = armature;
        } else {
            stopped.push_back(armature);
        }
    }
    waiting.erase(kept, waiting.end());
    for (kpx_MyArmature* armature : stopped) {
        detach(armature);
        armature->setIsUse(false);
        armature->setVisible(false);
        idle.push_back(armature);
    }
}

// Drops the pool's reference of every object in use, taking its piece or holder off the stage
// first. Idle objects are off the stage already and stay, in their order, for the next level,
// unless nothing will ever hand them out again.
void releaseInUse(List& list) {
    List taken;
    taken.swap(list);
    for (kpx_MyArmature* armature : taken) {
        if (!armature) continue;
        if (!armature->getIsUse() && armature->isReusable()) {
            list.push_back(armature);
            continue;
        }
        detachWithHolder(armature);
        armature->removeFromParentAndCleanup(true);
        armature->dropHolder();
        armature->release();
    }
}

}  // namespace

kpx_MyArmaturePool* kpx_MyArmaturePool::SharedArmaturePool() {
    if (!s_instance) s_instance = new kpx_MyArmaturePool();
    return s_instance;
}

kpx_MyArmaturePool::~kpx_MyArmaturePool() {
    for (List* list : {&m_changeList, &m_pieceList, &m_removeList, &m_removedList}) {
        for (kpx_MyArmature* armature : *list) {
            if (!armature) continue;
            armature->dropHolder();
            armature->release();
        }
        list->clear();
    }
    if (s_instance == this) s_instance = nullptr;
}

kpx_MyArmature* kpx_MyArmaturePool::getMyArmatureByKey(const char* name) const {
    return findIdle(m_pieceList, name, false);
}

void kpx_MyArmaturePool::pushMyArmature(kpx_MyArmature* armature) {
    if (armature) m_pieceList.push_back(armature);
}

void kpx_MyArmaturePool::pushChange(kpx_MyArmature* armature) { moveBetween(m_pieceList, m_changeList, armature); }

kpx_MyArmature* kpx_MyArmaturePool::getNewMyArmatureByKey(const char* name) const {
    return findIdle(m_removeList, name, true);
}

void kpx_MyArmaturePool::pushRemoveChange(kpx_MyArmature* armature) {
    if (armature) m_removeList.push_back(armature);
}

void kpx_MyArmaturePool::pushRemoveedChange(kpx_MyArmature* armature) {
    moveBetween(m_removeList, m_removedList, armature);
}

void kpx_MyArmaturePool::pushSubjoin(engine::Armature* animation) {
    if (animation) m_subjoinList.emplace_back(animation);
}

void kpx_MyArmaturePool::pushGameGridRemove(kpx_Grid* grid) { m_gridRemoveList.emplace_back(grid); }

void kpx_MyArmaturePool::pushGameSubjoinRemove(kpx_Subjoin* subjoin) { m_subjoinRemoveList.emplace_back(subjoin); }

void kpx_MyArmaturePool::clearRemoveList() {
    m_gridRemoveList.clear();
    m_subjoinRemoveList.clear();
}

void kpx_MyArmaturePool::upstate() {
    recycleStopped(m_changeList, m_pieceList, m_stopped, detachWithHolder);
    recycleStopped(m_removedList, m_removeList, m_stopped, detachHolder);

    const auto toDetach = [](const engine::RefPtr<engine::Armature>& animation) {
        return !animation || !animation->getAnimation()->isPlaying();
    };
    if (std::none_of(m_subjoinList.begin(), m_subjoinList.end(), toDetach)) return;
    std::vector<engine::RefPtr<engine::Armature>> waiting;
    waiting.swap(m_subjoinList);
    for (auto& animation : waiting) {
        if (!animation) continue;
        if (animation->getAnimation()->isPlaying()) {
            m_subjoinList.push_back(animation);
            continue;
        }
        detachWithHolder(animation.get());
    }
}

void kpx_MyArmaturePool::deleteArmature() {
    releaseInUse(m_pieceList);

    std::vector<engine::WeakRef<kpx_Grid>> grids;
    grids.swap(m_gridRemoveList);
    for (auto& grid : grids)
        if (grid) grid->removeFromParentAndCleanup(true);
    std::vector<engine::WeakRef<kpx_Subjoin>> subjoins;
    subjoins.swap(m_subjoinRemoveList);
    for (auto& subjoin : subjoins)
        if (subjoin) subjoin->removeFromParentAndCleanup(true);

    m_subjoinList.clear();
    releaseInUse(m_removeList);
}
