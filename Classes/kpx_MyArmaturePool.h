#pragma once
// The animation pool: the animation objects of pieces and of removal effects, reused across
// pieces and levels, plus the tiles and overlays to take off the stage when a level is left.
//
// Lists: m_pieceList (piece objects, in use or idle), m_changeList (piece objects whose piece
// has finished, until their movement stops), m_removeList (removal objects, in use or idle),
// m_removedList (removal objects that have started, until their movement stops),
// m_subjoinList (overlay animations whose overlay goes once the movement stops), and the tile
// and overlay lists filled when a level is won, lost or paused.
// Ownership: every kpx_MyArmature in the four armature lists carries the one reference that
// kpx_MyArmature::create took for the pool; an object moves between lists but is never in two.
// The overlay animations are retained while they wait, so a level torn down meanwhile never
// leaves a freed node in the list. Tiles and overlays are held by weak handles: one that has
// left with its scene is skipped.
// Look-ups: an object becomes idle only here (at the end of its idle list), so the first idle
// object of a name in list order is the one that became idle first; each idle list keeps, per
// name, its objects in the order they became idle, and a look-up takes the first still idle.
// One instance per process from SharedArmaturePool(), deleted at application teardown (which
// drops every reference it holds); render thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/Ref.h"
#include "kpx_MyArmature.h"
#include "kpx_Property.h"

class kpx_Grid;
class kpx_Subjoin;

class kpx_MyArmaturePool {
public:
    static kpx_MyArmaturePool* SharedArmaturePool();
    ~kpx_MyArmaturePool();
    kpx_MyArmaturePool(const kpx_MyArmaturePool&) = delete;
    kpx_MyArmaturePool& operator=(const kpx_MyArmaturePool&) = delete;

    // The first idle piece object created for `name`, or null.
    kpx_MyArmature* getMyArmatureByKey(const char* name) const;
    void pushMyArmature(kpx_MyArmature* armature);
    // From the piece list to the change list; an object that is not in the piece list (handed
    // back twice, say) is left where it is.
    void pushChange(kpx_MyArmature* armature);

    // The first idle removal object created for `name`, or null.
    kpx_MyArmature* getNewMyArmatureByKey(const char* name) const;
    void pushRemoveChange(kpx_MyArmature* armature);
    // From the removal list to the started list; as pushChange, only when it is there.
    void pushRemoveedChange(kpx_MyArmature* armature);

    void pushSubjoin(engine::Armature* animation);
    void pushGameGridRemove(kpx_Grid* grid);
    void pushGameSubjoinRemove(kpx_Subjoin* subjoin);
    // Forgets the tiles and overlays (nothing leaves the stage).
    void clearRemoveList();

    // Per frame: objects whose movement has stopped go back to the idle lists, taking their
    // piece, removal holder or overlay off the board.
    void upstate();
    // Level teardown: takes every pooled piece and removal holder, and the listed tiles and
    // overlays, off the stage and drops the objects in use. Idle objects stay for the next level
    // (its first pieces need not build theirs), except those nothing hands out again.
    void deleteArmature();

    // Checks for whole runs: every look-up also searches its list from the start, and another
    // answer than the look-up's is a mismatch.
    static void setVerifyIdleLookups(bool on) {
        s_verifyIdleLookups = on;
        s_idleLookupChecks = kpx_SkipCheck{};
    }
    static const kpx_SkipCheck& idleLookupChecks() { return s_idleLookupChecks; }

    // The lists' objects, in their order.
    std::vector<kpx_MyArmature*> getPieceList() const { return m_pieceList.members(); }
    std::vector<kpx_MyArmature*> getChangeList() const { return m_changeList.members(); }
    std::vector<kpx_MyArmature*> getRemoveList() const { return m_removeList.members(); }
    std::vector<kpx_MyArmature*> getRemovedList() const { return m_removedList.members(); }
    size_t getSubjoinCount() const { return m_subjoinList.size(); }
    size_t getGridRemoveCount() const { return m_gridRemoveList.size(); }
    size_t getSubjoinRemoveCount() const { return m_subjoinRemoveList.size(); }

private:
    // Objects in the order they joined the list. Each knows its slot, so taking one out costs no
    // search: it leaves a gap, and the gaps are closed up once they are half the list.
    class List {
    public:
        void push(kpx_MyArmature* armature);
        // False when `armature` is not in this list.
        bool take(kpx_MyArmature* armature);
        // Takes out, in order, the objects `out` holds for: into `taken`, cleared first.
        template <class Out>
        void takeIf(Out out, std::vector<kpx_MyArmature*>& taken);
        std::vector<kpx_MyArmature*> members() const;
        void clear();

    private:
        void closeGaps();
        std::vector<kpx_MyArmature*> m_slots;  // null: a gap
        size_t m_gaps = 0;
    };

    // An idle list's objects per name, in the order they became idle. An entry whose object has
    // since been handed out (or became idle again later) is stale and skipped.
    class IdleIndex {
    public:
        void add(kpx_MyArmature* armature);
        // The first entry's object that is still idle in `list` under `name`, or null.
        kpx_MyArmature* first(std::string_view name, const List& list, bool removal);
        // Forgets every entry, then adds the idle objects of `members` in order.
        void rebuild(const std::vector<kpx_MyArmature*>& members);

    private:
        struct Entry {
            kpx_MyArmature* armature;
            unsigned long long idleSince;
        };
        struct Queue {
            const IdleIndex* index = nullptr;
            const std::string* name = nullptr;  // its key in m_byName
            std::vector<Entry> entries;
            size_t head = 0;
        };
        // Any strict order does: the length first settles most comparisons.
        struct ShortFirst {
            using is_transparent = void;
            bool operator()(std::string_view a, std::string_view b) const {
                return a.size() != b.size() ? a.size() < b.size() : a.compare(b) < 0;
            }
        };
        Queue& queueOf(const kpx_MyArmature* armature);
        // Queues are never erased, so an object keeps a pointer to the one it joined last.
        std::map<std::string, Queue, ShortFirst> m_byName;
        unsigned long long m_becameIdle = 0;
    };

    kpx_MyArmaturePool() = default;
    static kpx_MyArmaturePool* s_instance;
    static inline bool s_verifyIdleLookups = false;
    static inline kpx_SkipCheck s_idleLookupChecks;
    static kpx_MyArmature* findIdle(IdleIndex& index, const List& list, const char* name, bool removal);
    void becomeMember(kpx_MyArmature* armature, List& idle, IdleIndex& index);
    void recycleStopped(List& waiting, List& idle, IdleIndex& index, void (*detach)(engine::Node*));
    void releaseInUse(List& list, IdleIndex& index);

    List m_changeList;
    List m_pieceList;
    List m_removeList;
    mutable IdleIndex m_idlePieces;    // of m_pieceList
    mutable IdleIndex m_idleRemovals;  // of m_removeList
    std::vector<engine::RefPtr<engine::Armature>> m_subjoinList;
    std::vector<engine::WeakRef<kpx_Grid>> m_gridRemoveList;
    std::vector<engine::WeakRef<kpx_Subjoin>> m_subjoinRemoveList;
    List m_removedList;
    std::vector<kpx_MyArmature*> m_stopped;  // upstate's scratch list
};
