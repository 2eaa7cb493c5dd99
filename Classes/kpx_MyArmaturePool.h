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
// One instance per process from SharedArmaturePool(), deleted at application teardown (which
// drops every reference it holds); render thread only.

#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/Ref.h"
#include "kpx_MyArmature.h"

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

    const std::vector<kpx_MyArmature*>& getPieceList() const { return m_pieceList; }
    const std::vector<kpx_MyArmature*>& getChangeList() const { return m_changeList; }
    const std::vector<kpx_MyArmature*>& getRemoveList() const { return m_removeList; }
    const std::vector<kpx_MyArmature*>& getRemovedList() const { return m_removedList; }
    size_t getSubjoinCount() const { return m_subjoinList.size(); }
    size_t getGridRemoveCount() const { return m_gridRemoveList.size(); }
    size_t getSubjoinRemoveCount() const { return m_subjoinRemoveList.size(); }

private:
    kpx_MyArmaturePool() = default;
    static kpx_MyArmaturePool* s_instance;

    std::vector<kpx_MyArmature*> m_changeList;
    std::vector<kpx_MyArmature*> m_pieceList;
    std::vector<kpx_MyArmature*> m_removeList;
    std::vector<engine::RefPtr<engine::Armature>> m_subjoinList;
    std::vector<engine::WeakRef<kpx_Grid>> m_gridRemoveList;
    std::vector<engine::WeakRef<kpx_Subjoin>> m_subjoinRemoveList;
    std::vector<kpx_MyArmature*> m_removedList;
    std::vector<kpx_MyArmature*> m_stopped;  // upstate's scratch list
};
