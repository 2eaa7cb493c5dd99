#pragma once
// Swap mode: the player swaps two orthogonal neighbours; lines of three or more of one colour
// are removed. Built by kpx_RemoveLogic::create(REMOVE_MOVE, board), which owns the set-up.
// Ownership as the base (kpx_RemoveLogic): the board's child; the board is not owned.
// Runs: a direction stops at the first cell that is empty, holds another MatchKey or a piece
// being removed; a piece with IgnoreCheck, or one that does not match at all, is a run of one.

#include "kpx_RemoveLogic.h"

class kpx_MoveMode : public kpx_RemoveLogic {
public:
    static kpx_MoveMode* create(kpx_Atlas* atlas);
    // Stores the board and its size; starts the hint timer.
    virtual bool Init(kpx_Atlas* atlas);

    void getColChain(kpx_Obj* obj, ObjList& list) override;
    void getRowChain(kpx_Obj* obj, ObjList& list) override;

private:
    kpx_MoveMode() = default;
    // Appends the run through `obj` in the direction (dRow, dCol), `obj` itself not included.
    void appendRun(const kpx_Obj* obj, int dRow, int dCol, ObjList& list) const;
    void appendChain(kpx_Obj* obj, int dRow, int dCol, ObjList& list) const;
};
