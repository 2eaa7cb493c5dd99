#pragma once
// Line mode: instead of swapping, the player draws a path through pieces of one MatchKey, from
// cell to neighbouring cell, diagonals included; a path of three or more is removed on release
// and costs one move, a shorter one is dropped for nothing. Each step of the path shows as a
// flowing segment (kpx_Line). Only drawn paths are removed: there is no scan for lines, no
// special is made, no reshuffle and no hint; gravity, refill and the effects of a removal (a
// special in a path goes off) are those of every board. A board at rest on which no path can be
// drawn is dead (isDeadBoard): the level cannot go on.
// Built by kpx_RemoveLogic::create(REMOVE_LINE, board).
//
// Ownership as the base (kpx_RemoveLogic): the board's child; the board is not owned. The path
// holds weak handles: a piece that leaves the board while it is in the path drops out of it.
// Segments are children of the board at kSegmentZOrder, tagged kSegmentTag + the cell index of
// the piece they start from.
// Path membership, not a piece's selected flag, decides what a path holds and what its release
// removes: specials show their resting look through that flag.
// Frame: update() is the board's per-frame call, after gravity. m_canTouch and m_isBusy are
// recomputed at its start and valid until the next frame's; touches are taken only while no
// piece moves, is marked or is being removed, so a path is drawn and grows on a board at rest.
// A board where nothing moves or is being removed ends the wave of removals: no piece is left
// out of checks and blasts any more (as swap mode's scan does), so the specials the level end
// sets off are blasts like any other, and a piece still marked then starts its removal.
// Joining: the touch joins the end piece's first neighbour (above, below, left, right, then the
// four diagonals) whose circle, of half the end piece's width less 2 points, it reaches.
//
// Index: creation; board interface; drawing the path; release; per-frame driver.

#include <vector>

#include "engine/core/Ref.h"
#include "kpx_RemoveLogic.h"

class kpx_LineMode final : public kpx_RemoveLogic {
public:
    static constexpr int kSegmentZOrder = 100;
    static constexpr int kSegmentTag = 1000;
    static constexpr int kMinPath = 3;  // pieces a path needs to be removed

    static kpx_LineMode* create(kpx_Atlas* atlas);
    // Stores the board and its size (there is no hint timer).
    virtual bool Init(kpx_Atlas* atlas);

    // ---- board interface ----
    void TouchMoved(engine::Touch* touch) override;
    void TouchEnded(engine::Touch* touch) override;
    bool TouchBegan(engine::Touch* touch) override;
    void update(float dt) override;
    bool getCanTouch() const override { return m_canTouch; }
    // At rest, with no path being drawn, and no path of kMinPath pieces anywhere on the board.
    bool isDeadBoard() const override;
    bool getIsBusy() const { return m_isBusy; }
    // A path of kMinPath pieces could be drawn: a piece a path may start on, a neighbour that
    // joins it and a neighbour of that one that joins too.
    bool hasPath() const;

    // The pieces of the path still on the board, in drawing order.
    ObjList getLineObjs() const;
    kpx_Obj* getLineEnd() const { return m_lineEnd.get(); }

    // ---- drawing the path ----
    // True when the piece of (row, col) may join the path; going back over the second-to-last
    // piece shortens the path instead (and answers false).
    bool checkAndConnect(int row, int col);
    // m_nextObj joins the path and becomes its end.
    void connectObj();
    void createLine(kpx_Obj* from, kpx_Obj* to);
    int segmentTagOf(const kpx_Obj* obj) const { return obj->getRow() * m_cols + obj->getCol() + kSegmentTag; }

    // ---- removal ----
    // Starts the removal of every marked piece that is not left out or already being removed.
    void CheckAndRemoveChain();

private:
    kpx_LineMode() = default;
    bool inPath(const kpx_Obj* obj) const;
    // `next` may follow `end` in a path (the rule of checkAndConnect, for a piece not in it).
    static bool joins(const kpx_Obj* end, const kpx_Obj* next);
    bool startsPath(const kpx_Obj* obj) const;
    // The piece takes its look again: a special its resting one, any other the unselected one.
    static void restLook(kpx_Obj* obj);
    void dropSegment(const kpx_Obj* obj);
    void endWave();
    // Unselects the path's pieces, takes their segments away and empties it.
    void dropPath();
    void removePath();

    engine::WeakRef<kpx_Obj> m_lineEnd;
    engine::WeakRef<kpx_Obj> m_nextObj;
    std::vector<engine::WeakRef<kpx_Obj>> m_lineObjs;
    bool m_canTouch = false;
    bool m_isBusy = true;
};
