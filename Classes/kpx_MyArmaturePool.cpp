/*
 * Lends animation objects by name and takes them back once their movement has stopped. Piece
 * objects and removal objects circulate separately, each between a main list and a waiting list:
 * an object is pushed into the main list first, handed to the waiting list when its last movement
 * runs, and returned by upstate(). Each object records its list and slot, which makes taking it
 * out cheap, and an index by name finds the longest idle one without walking the list.
 * deleteArmature() drops what is still in use in the main lists and keeps reusable idle objects.
 */
#include "kpx_MyArmaturePool.h"

#include <algorithm>
#include <string_view>

#include "kpx_Grid.h"
#include "kpx_Subjoin.h"

kpx_MyArmaturePool* kpx_MyArmaturePool::s_instance = nullptr;

namespace {

// Takes `node` out of its parent, and that parent out of its own parent (the board).
void detachWithHolder(engine::Node* node) {
    // Holds a reference to the parent so that it still exists for the second removal.
    engine::RefPtr<engine::Node> holder(node->getParent());
    if (!holder) return;
    node->removeFromParentAndCleanup(true);
    holder->removeFromParentAndCleanup(true);
}

// A removal object leaves the board in its holder and stays in it, ready for the next removal.
void detachHolder(engine::Node* node) {
    if (engine::Node* holder = node->getParent()) holder->removeFromParentAndCleanup(true);
}

}  // namespace

// ---- List ----

void kpx_MyArmaturePool::List::push(kpx_MyArmature* armature) {
    // The object must be in no list at this point: its place is overwritten, and a former list
    // would keep a slot pointing at it.
    armature->poolPlace().list = this;
    armature->poolPlace().slot = m_slots.size();
    m_slots.push_back(armature);
}

// Leaves a null in the slot instead of shifting the rest, so the slots recorded in the other
// objects stay right and the order is kept. An object of another list, or of none, is refused.
bool kpx_MyArmaturePool::List::take(kpx_MyArmature* armature) {
    kpx_MyArmature::PoolPlace& place = armature->poolPlace();
    if (place.list != this) return false;
    m_slots[place.slot] = nullptr;
    place.list = nullptr;
    // Compacts once more than half the slots are gaps. With 5 slots, the first two takes leave
    // them as they are; the third gives 6 > 5 and closes the list to 2.
    if (++m_gaps * 2 > m_slots.size()) closeGaps();
    return true;
}

// Moves the members that `out` accepts into `taken`, in list order, and compacts from the first of
// them onwards. For [A, null, B, C, D] with only B accepted, the result is [A, null, C, D]: the
// gap before B stays and is still counted. `out` is asked twice about the first hit, so it must
// not have side effects.
template <class Out>
void kpx_MyArmaturePool::List::takeIf(Out out, std::vector<kpx_MyArmature*>& taken) {
    taken.clear();
    auto first = std::find_if(m_slots.begin(), m_slots.end(), [out](kpx_MyArmature* a) { return a && out(a); });
    if (first == m_slots.end()) return;  // most frames: all still play
    auto kept = first;
    for (auto it = first; it != m_slots.end(); ++it) {
        kpx_MyArmature* armature = *it;
        if (!armature) {
            --m_gaps;
        } else if (out(armature)) {
            armature->poolPlace().list = nullptr;
            taken.push_back(armature);
        } else {
            armature->poolPlace().slot = static_cast<size_t>(kept - m_slots.begin());
            *kept++ = armature;
        }
    }
    m_slots.erase(kept, m_slots.end());
}

// A copy in list order without gaps, which callers can walk while the list itself changes.
std::vector<kpx_MyArmature*> kpx_MyArmaturePool::List::members() const {
    std::vector<kpx_MyArmature*> members;
    members.reserve(m_slots.size() - m_gaps);
    for (kpx_MyArmature* armature : m_slots)
        if (armature) members.push_back(armature);
    return members;
}

// Forgets the members without releasing them; the pool's references are then the caller's to drop.
void kpx_MyArmaturePool::List::clear() {
    for (kpx_MyArmature* armature : m_slots)
        if (armature) armature->poolPlace().list = nullptr;
    m_slots.clear();
    m_gaps = 0;
}

void kpx_MyArmaturePool::List::closeGaps() {
    size_t kept = 0;
    // Writing in place works because `kept` never runs ahead of the slot being read.
    for (kpx_MyArmature* armature : m_slots) {
        if (!armature) continue;
        armature->poolPlace().slot = kept;
        m_slots[kept++] = armature;
    }
    m_slots.resize(kept);
    m_gaps = 0;
}

// ---- IdleIndex ----

kpx_MyArmaturePool::IdleIndex::Queue& kpx_MyArmaturePool::IdleIndex::queueOf(const kpx_MyArmature* armature) {
    // Objects come back under the name they left with: their last queue is mostly the one.
    auto* last = static_cast<Queue*>(armature->poolPlace().idleQueue);
    // The last queue may belong to the other index, or the object's key may have changed since, so
    // both are compared before the map look-up is skipped.
    if (last && last->index == this && *last->name == armature->key()) return *last;
    auto it = m_byName.find(armature->key());
    if (it == m_byName.end()) {
        it = m_byName.emplace(armature->key(), Queue()).first;
        it->second.index = this;
        // Objects keep a pointer to their queue, and the queue one to its name, so map entries
        // must not be erased while objects refer to them; rebuild() only empties the queues.
        it->second.name = &it->first;
    }
    return it->second;
}

void kpx_MyArmaturePool::IdleIndex::add(kpx_MyArmature* armature) {
    Queue& queue = queueOf(armature);
    kpx_MyArmature::PoolPlace& place = armature->poolPlace();
    // Stamps start at 1, so the default 0 matches no entry, and a new stamp makes the object's
    // older entries stale.
    place.idleSince = ++m_becameIdle;
    place.idleQueue = &queue;
    queue.entries.push_back({armature, place.idleSince});
}

kpx_MyArmature* kpx_MyArmaturePool::IdleIndex::first(std::string_view name, const List& list, bool removal) {
    auto it = m_byName.find(name);
    if (it == m_byName.end()) return nullptr;
    Queue& queue = it->second;
    // `head` passes stale entries for good and stops at the one returned, so the next call resumes
    // there instead of at the front.
    for (; queue.head < queue.entries.size(); ++queue.head) {
        const Entry& entry = queue.entries[queue.head];
        const kpx_MyArmature* armature = entry.armature;
        // Stale entries never turn valid again: becoming idle again makes a new entry.
        if (armature->poolPlace().idleSince == entry.idleSince && armature->poolPlace().list == &list &&
            !armature->getIsUse() && (!removal || armature->getIsRemove()) && armature->hasKey(name))
            return entry.armature;
    }
    // Reached when no entry is left that counts; emptying the queue keeps passed entries from
    // piling up.
    queue.entries.clear();
    queue.head = 0;
    return nullptr;
}

// Idle members enter again in list order with new stamps, so first() offers them in that order.
void kpx_MyArmaturePool::IdleIndex::rebuild(const std::vector<kpx_MyArmature*>& members) {
    for (auto& [name, queue] : m_byName) queue.entries.clear(), queue.head = 0;
    for (kpx_MyArmature* armature : members)
        if (!armature->getIsUse()) add(armature);
}

// ---- the pool ----

kpx_MyArmaturePool* kpx_MyArmaturePool::SharedArmaturePool() {
    if (!s_instance) s_instance = new kpx_MyArmaturePool();
    return s_instance;
}

kpx_MyArmaturePool::~kpx_MyArmaturePool() {
    for (List* list : {&m_changeList, &m_pieceList, &m_removeList, &m_removedList}) {
        const std::vector<kpx_MyArmature*> members = list->members();
        list->clear();
        for (kpx_MyArmature* armature : members) {
            armature->poolPlace() = {};  // it may outlive the pool's queues
            armature->dropHolder();
            armature->release();
        }
    }
    // After the shared pool is gone, the next SharedArmaturePool() call builds a new one.
    if (s_instance == this) s_instance = nullptr;
}

kpx_MyArmature* kpx_MyArmaturePool::findIdle(IdleIndex& index, const List& list, const char* name, bool removal) {
    // A string_view cannot be made from a null pointer, so a null name is looked up as an empty
    // one.
    const std::string_view key = name ? name : "";
    kpx_MyArmature* found = index.first(key, list, removal);
    // With verifying on, the answer is also worked out by walking the list, and a difference is
    // counted. The caller gets the index's answer either way.
    if (s_verifyIdleLookups) {
        const std::vector<kpx_MyArmature*> members = list.members();
        auto first = std::find_if(members.begin(), members.end(), [&](const kpx_MyArmature* armature) {
            return !armature->getIsUse() && (!removal || armature->getIsRemove()) && armature->hasKey(key);
        });
        s_idleLookupChecks.count(found != (first == members.end() ? nullptr : *first));
    }
    return found;
}

// The object stays in its list with IsUse unchanged. The borrower has to set IsUse, or the next
// call for the name can return the same object.
kpx_MyArmature* kpx_MyArmaturePool::getMyArmatureByKey(const char* name) const {
    return findIdle(m_idlePieces, m_pieceList, name, false);
}

void kpx_MyArmaturePool::pushMyArmature(kpx_MyArmature* armature) {
    if (armature) becomeMember(armature, m_pieceList, m_idlePieces);
}

void kpx_MyArmaturePool::pushChange(kpx_MyArmature* armature) {
    // take() fails for an object that is already waiting, so handing it in twice has no further
    // effect.
    if (armature && m_pieceList.take(armature)) m_changeList.push(armature);
}

kpx_MyArmature* kpx_MyArmaturePool::getNewMyArmatureByKey(const char* name) const {
    return findIdle(m_idleRemovals, m_removeList, name, true);
}

void kpx_MyArmaturePool::pushRemoveChange(kpx_MyArmature* armature) {
    if (armature) becomeMember(armature, m_removeList, m_idleRemovals);
}

void kpx_MyArmaturePool::pushRemoveedChange(kpx_MyArmature* armature) {
    if (armature && m_removeList.take(armature)) m_removedList.push(armature);
}

// Joins an idle list at its end; an object handed in idle can be handed out at once.
void kpx_MyArmaturePool::becomeMember(kpx_MyArmature* armature, List& idle, IdleIndex& index) {
    idle.push(armature);
    // create() sets IsUse, so a new object pushed as it is gets no index entry until it has played
    // and come back.
    if (!armature->getIsUse()) index.add(armature);
}

// Objects of `waiting` whose movement has stopped become idle in `idle`, taken off the stage by
// `detach`. `waiting` is settled before anything leaves the stage: an object handed back
// meanwhile joins it at the end.
void kpx_MyArmaturePool::recycleStopped(List& waiting, List& idle, IdleIndex& index, void (*detach)(engine::Node*)) {
    // m_stopped is one buffer shared by both circuits, so nothing that `detach` sets off may lead
    // back into this method while the loop runs.
    waiting.takeIf([](kpx_MyArmature* armature) { return !armature->getAnimation()->isPlaying(); }, m_stopped);
    for (kpx_MyArmature* armature : m_stopped) {
        detach(armature);
        // Has to come before becomeMember(), which indexes only objects that are not in use.
        armature->setIsUse(false);
        armature->setVisible(false);
        becomeMember(armature, idle, index);
    }
}

// Drops the pool's reference of every object in use, taking its piece or holder off the stage
// first. Idle objects are off the stage already and stay, in their order, for the next level,
// unless nothing will ever hand them out again.
void kpx_MyArmaturePool::releaseInUse(List& list, IdleIndex& index) {
    const std::vector<kpx_MyArmature*> taken = list.members();
    list.clear();
    std::vector<kpx_MyArmature*> kept;
    for (kpx_MyArmature* armature : taken) {
        // Being idle is not enough to stay: an idle object that is not reusable is released along
        // with those in use.
        if (!armature->getIsUse() && armature->isReusable()) {
            list.push(armature);
            kept.push_back(armature);
            continue;
        }
        armature->poolPlace() = {};
        detachWithHolder(armature);
        armature->removeFromParentAndCleanup(true);
        armature->dropHolder();
        armature->release();
    }
    index.rebuild(kept);  // the released objects' entries would dangle
}

void kpx_MyArmaturePool::pushSubjoin(engine::Armature* animation) {
    if (animation) m_subjoinList.emplace_back(animation);
}

// Grids and subjoins are held weakly: one destroyed before deleteArmature() just leaves an empty
// handle.
void kpx_MyArmaturePool::pushGameGridRemove(kpx_Grid* grid) { m_gridRemoveList.emplace_back(grid); }

void kpx_MyArmaturePool::pushGameSubjoinRemove(kpx_Subjoin* subjoin) { m_subjoinRemoveList.emplace_back(subjoin); }

// Forgets the handles without taking anything out of its parent, so a later deleteArmature() no
// longer touches those nodes.
void kpx_MyArmaturePool::clearRemoveList() {
    m_gridRemoveList.clear();
    m_subjoinRemoveList.clear();
}

void kpx_MyArmaturePool::upstate() {
    recycleStopped(m_changeList, m_pieceList, m_idlePieces, detachWithHolder);
    recycleStopped(m_removedList, m_removeList, m_idleRemovals, detachHolder);

    // An empty handle counts as finished too, so it gets swept out with the stopped animations.
    const auto toDetach = [](const engine::RefPtr<engine::Armature>& animation) {
        return !animation || !animation->getAnimation()->isPlaying();
    };
    // Also returns for an empty list. Past this line at least one entry has to go.
    if (std::none_of(m_subjoinList.begin(), m_subjoinList.end(), toDetach)) return;
    std::vector<engine::RefPtr<engine::Armature>> waiting;
    // The list is swapped out before anything is detached, so an animation pushed meanwhile lands
    // in the member list and does not disturb this loop. `waiting` keeps the detached ones alive
    // until the method ends.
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

// Works on the two main lists; objects in m_changeList and m_removedList stay there until
// upstate() finds them stopped.
void kpx_MyArmaturePool::deleteArmature() {
    releaseInUse(m_pieceList, m_idlePieces);

    std::vector<engine::WeakRef<kpx_Grid>> grids;
    grids.swap(m_gridRemoveList);
    // Each handle is tested only when its turn comes, since removing one node may destroy another.
    for (auto& grid : grids)
        if (grid) grid->removeFromParentAndCleanup(true);
    std::vector<engine::WeakRef<kpx_Subjoin>> subjoins;
    subjoins.swap(m_subjoinRemoveList);
    for (auto& subjoin : subjoins)
        if (subjoin) subjoin->removeFromParentAndCleanup(true);

    m_subjoinList.clear();
    releaseInUse(m_removeList, m_idleRemovals);
}
