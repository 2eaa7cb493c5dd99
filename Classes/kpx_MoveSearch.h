#pragma once
// The search for a possible move on a swap-mode board, shared by the dead-board check and the
// idle hint. Anchors are visited row by row, left to right; for each anchor piece the special
// swaps are tried, then (except for anchors in the last column) six line patterns, each a pair
// of equal pieces, a movable target cell beside it and candidates for the piece swapped in.
// Pattern cells off the board are not read: a pattern whose pair or target is off the board is
// skipped, and so is each such candidate. The search only reads the board.

#include <vector>

class kpx_Atlas;
class kpx_Obj;
class kpx_RemoveLogic;

class kpx_MoveSearch {
public:
    // Where the dead-board check and the hint differ.
    struct Rules {
        bool blastNeighboursDownFirst;  // a line blast tries right, left, down, up (else up before down)
        bool patternsNeedMatchingAnchor;  // patterns only for anchors whose CanMatch is "Y"
        bool middleIsPatternAnchor;  // the split patterns test CanMatch on the middle piece, not the pair's
    };
    static const Rules kStalemate;
    static const Rules kHint;

    // The pieces of the first move found (the ones a hint shows), empty when there is none.
    static std::vector<kpx_Obj*> firstMove(const kpx_RemoveLogic& logic, const kpx_Atlas& atlas, const Rules& rules);
    // The same into `move`, reusing its room.
    static void firstMove(const kpx_RemoveLogic& logic, const kpx_Atlas& atlas, const Rules& rules,
                          std::vector<kpx_Obj*>& move);
    // Whether firstMove finds one; allocates nothing.
    static bool hasMove(const kpx_RemoveLogic& logic, const kpx_Atlas& atlas, const Rules& rules);
};
