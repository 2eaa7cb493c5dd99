#pragma once
// The match engine's base: the state every play mode shares, the factory, the virtual interface
// the board drives (touches, per-frame update, runs of equal pieces) and the effect operations
// that pieces call when their removal starts.
//
// Ownership: the board owns the engine (it is the board's child); m_atlas, m_firstObj and
// m_secondObj are not owned. A piece's removal makes the engine forget it as a touched piece, so
// neither pointer ever names a removed piece.
// In this base every virtual operation does nothing and TouchBegan refuses the touch. The
// effect operations are the base's own: UseExplodeObj lets every removal go on, and the bomb
// flash and colour clearing do nothing, until the effect rules fill them in.

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

class kpx_Atlas;
class kpx_Obj;

// Play mode of a board.
enum RemoveType {
    REMOVE_LINE = 1,
    REMOVE_MOVE = 2,  // swap mode, the board's
};

class kpx_RemoveLogic : public engine::Node {
public:
    using ObjList = std::vector<kpx_Obj*>;

    // Swap mode for REMOVE_MOVE; null (with a log line) for any other type.
    static kpx_RemoveLogic* create(RemoveType type, kpx_Atlas* atlas);

    virtual void startTipsTimer() {}
    virtual void closeTipsTimer() {}
    virtual void TouchMoved(engine::Touch* touch) { (void)touch; }
    virtual void TouchEnded(engine::Touch* touch) { (void)touch; }
    virtual bool TouchBegan(engine::Touch* touch) {
        (void)touch;
        return false;
    }
    // Append the horizontal (same row) and the vertical (same column) run through `obj`,
    // `obj` first.
    virtual void getColChain(kpx_Obj* obj, ObjList& list) {
        (void)obj;
        (void)list;
    }
    virtual void getRowChain(kpx_Obj* obj, ObjList& list) {
        (void)obj;
        (void)list;
    }
    void update(float dt) override { (void)dt; }

    // The piece takes part in runs (its CanMatch is "Y").
    bool isCanRemove(const kpx_Obj* obj) const;
    bool isStalemateMoving() const { return m_isStalemateMoving; }
    RemoveType getRemoveType() const { return m_removeType; }
    kpx_Obj* getFirstObj() const { return m_firstObj; }
    kpx_Obj* getSecondObj() const { return m_secondObj; }
    // Forgets `obj` as the first or second touched piece.
    void forgetTouchedObj(const kpx_Obj* obj);

    // ---- effects of a removal ----
    // True: the removal of `obj` goes on; false: a hit was absorbed and the piece stays.
    bool UseExplodeObj(kpx_Obj* obj);
    void PlayZhadan(kpx_Obj* obj);
    void removeHomochromy(kpx_Obj* target, kpx_Obj* clearer);

protected:
    kpx_RemoveLogic() = default;

    int m_scoreBase = 0;
    int m_scoreStep = 0;
    kpx_Obj* m_firstObj = nullptr;
    kpx_Obj* m_secondObj = nullptr;
    bool m_isStalemateMoving = false;
    RemoveType m_removeType = REMOVE_MOVE;
    kpx_Atlas* m_atlas = nullptr;
    int m_cols = 0;
    int m_rows = 0;
};
