#pragma once
// Swap mode: the player drags a piece onto an orthogonal neighbour; the swap stands when it
// makes a line of three or more of one MatchKey or combines two specials, and the pieces slide
// back otherwise. Every quiet frame the board is scanned for lines, specials are made from lines
// of four or more and from crossing lines, and the pieces of the lines are removed; removals,
// gravity (kpx_flopLogic) and the next scan follow each other until nothing matches. A quiet
// board without a move is reshuffled; an idle player is shown a move every 5 seconds.
// Built by kpx_RemoveLogic::create(REMOVE_MOVE, board).
//
// Ownership as the base (kpx_RemoveLogic): the board's child; the board is not owned. The
// reshuffle and the combination delay are delayed call-backs: they hold weak handles to the
// pieces they move and skip a piece that has left the board meanwhile.
// Frame: update() is the board's per-frame call, after gravity. m_canTouch and m_isBusy are
// recomputed at its start and are valid until the next frame's.
// Runs: a direction stops at the first cell that is empty, holds another MatchKey or a piece
// being removed; a piece with IgnoreCheck, or one that does not match at all, is a run of one.
// Reshuffle: the dealing is bounded (kMaxDeals); a board that no deal gives a move keeps the
// last deal, is dead (isDeadBoard) and is not reshuffled again until it changes.
//
// Index: creation; board interface; swap; lines and specials; removal; hints; reshuffle.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "kpx_HintPulse.h"
#include "kpx_RemoveLogic.h"

struct OBJ;

class kpx_MoveMode final : public kpx_RemoveLogic {
public:
    static constexpr float kSwapTime = 0.2f;
    static constexpr float kTipsInterval = 5.0f;
    static constexpr int kMaxDeals = 1000;

    static kpx_MoveMode* create(kpx_Atlas* atlas);
    // Stores the board and its size; starts the hint timer.
    virtual bool Init(kpx_Atlas* atlas);
    // Starts the removal of every marked piece that is not yet being removed.
    virtual void removeObj();

    // ---- board interface ----
    void startTipsTimer() override;
    void closeTipsTimer() override;
    void TouchMoved(engine::Touch* touch) override;
    void TouchEnded(engine::Touch* touch) override;
    bool TouchBegan(engine::Touch* touch) override;
    void getColChain(kpx_Obj* obj, ObjList& list) override;
    void getRowChain(kpx_Obj* obj, ObjList& list) override;
    void update(float dt) override;

    bool getCanTouch() const override { return m_canTouch; }
    // The last bounded reshuffle found no move and the board has not changed since.
    bool isDeadBoard() const override;
    bool getIsBusy() const { return m_isBusy; }
    bool getIsTouching() const { return m_isTouching; }

    // ---- swap ----
    void swapObj();
    // The dragged piece `a` (now in the target cell) and `b` combine: two specials, or a colour
    // clearer with a plain matching piece. Starts the combination and the exchange.
    bool swapSkill(kpx_Obj* a, kpx_Obj* b);
    // The combination of two specials, centred on `a`'s cell.
    void swapSkillEnd(kpx_Obj* a, kpx_Obj* b);

    // ---- lines and specials ----
    // The vertical run through `obj` (three or more), plus the horizontal run of the first of its
    // pieces that has one of three or more, whose piece is then `cross`.
    void getColAndRowChain(kpx_Obj* obj, ObjList& list, kpx_Obj*& cross);
    // One scan of the board for lines.
    void CheckAndRemoveChain();
    // `hRun` and `vRun` are working lists: they end as the runs through the crossing piece.
    void CreateSkill(ObjList& chain, ObjList& hRun, ObjList& vRun);
    // The lines of pieces that merge (RemoveMode "2").
    void DisposeFunction(kpx_Obj* origin, ObjList& chain);
    void markRemove(kpx_Obj* obj, int index);

    // Work whose answer cannot have changed is skipped: while the state stamp (kpx_Property.h)
    // stands where it stood, a scan that found no line finds none again, the dead-board search of
    // a board at rest gives the same answer, a removal walk that started nothing starts nothing,
    // the frame's first walk finds nothing moving where it last found nothing, and the dead-board
    // check finds the board as busy as that walk found it (plus the marked pieces). With verifying
    // on (tests), each skipped step is also run read-only (the search in full, to its first move)
    // and one that would have come out differently counted.
    static void setVerifyQuietScans(bool on) {
        s_verifyQuietScans = on;
        s_quietScans = s_searches = s_removalWalks = s_restWalks = s_stillWalks = kpx_SkipCheck{};
    }
    static const kpx_SkipCheck& quietScanChecks() { return s_quietScans; }
    static const kpx_SkipCheck& searchChecks() { return s_searches; }
    static const kpx_SkipCheck& removalWalkChecks() { return s_removalWalks; }
    static const kpx_SkipCheck& restWalkChecks() { return s_restWalks; }
    static const kpx_SkipCheck& stillWalkChecks() { return s_stillWalks; }

    // ---- hints ----
    void tipsTimer(float dt);
    void autoTips();
    void playTipsAnim(const ObjList& objs);

    // ---- reshuffle ----
    // True when a move exists or the game is finished.
    bool CheckGameStalemate();
    void CheckStalemate();
    void UpStalemate(engine::Node* node);
    void StalemateMove();
    void StalemateMoveEnd();

private:
    kpx_MoveMode() = default;
    // Visits `obj`, then the run before it (towards column 0 or row 0), then the run after it;
    // pieceAt(row, col) reads the board.
    template <class PieceAt, class Visit>
    void forEachInChain(const PieceAt& pieceAt, kpx_Obj* obj, int dRow, int dCol, Visit visit) const;
    void appendChain(kpx_Obj* obj, int dRow, int dCol, ObjList& list) const;
    // Visits every cell, in index order (row x columns + col), while visit(row, col) returns true.
    template <class Visit>
    void forEachCell(Visit visit) const;
    template <class Pred>
    bool anyObj(Pred pred) const;
    // Every piece of a line (or L/T shape) is worth the shape's line score.
    void scoreLine(const ObjList& removal);
    void markLine(const ObjList& removal, const ObjList& hRun, const ObjList& vRun);
    // The piece shown pressed (at most one): the touched piece until its drag is decided.
    void press(kpx_Obj* obj);
    // The line itself, or the larger L/T shape through one of its pieces.
    ObjList largestShapeThrough(const ObjList& line);
    // getColAndRowChain into a list reused by every call: valid until the next call.
    const ObjList& shapeThrough(kpx_Obj* obj, kpx_Obj*& cross);
    // The length of the run through `obj` along a row (0, 1) or a column (1, 0).
    size_t runThrough(kpx_Obj* obj, int dRow, int dCol) const;
    // Movable pieces that match take part in a reshuffle.
    bool isShuffled(const kpx_Obj* obj) const;
    ObjList shuffledObjs() const;
    void dealOnce(ObjList pieces);
    bool isDeadBoardKept() const;

    // What a scan reads of a cell, for verifying a skipped scan.
    struct ScanInput {
        const kpx_Obj* obj = nullptr;
        const OBJ* record = nullptr;
        int row = 0;
        int col = 0;
        bool needRemove = false;
        bool removing = false;
        bool ignoreCheck = false;
        bool operator==(const ScanInput& o) const {
            return obj == o.obj && record == o.record && row == o.row && col == o.col && needRemove == o.needRemove &&
                   removing == o.removing && ignoreCheck == o.ignoreCheck;
        }
    };
    void readScanInputs(std::vector<ScanInput>& inputs) const;
    // Every piece starts a scan not left out.
    void resetIgnoreChecks();
    // The scan itself: marks the lines it finds and makes their specials; true when it found one.
    bool scanForLines();
    void verifySkippedScan();
    // `obj` is marked and waits for its removal to start.
    static bool waitsForRemoval(const kpx_Obj* obj) {
        return obj->getIsNeedRemove() && !obj->getIgnoreCheck() && !obj->getIsRemoveing();
    }
    static bool isBusyPiece(const kpx_Obj* obj) {
        return isMoving(obj) || obj->getIsRemoveing() || obj->getIsNeedRemove();
    }
    // What a scan reads of a cell's piece (none: all empty, and no run passes).
    struct ScanCell {
        // The run key of a cell no run passes through (empty, or its piece being removed): no
        // MatchKey has this number.
        static constexpr uint64_t kClosed = kpx_Obj::kLongMatchCode - 1;
        kpx_Obj* obj = nullptr;
        const std::string* matchKey = nullptr;
        uint64_t key = 0;           // the MatchKey as a number
        uint64_t runKey = kClosed;  // the key where a run passes through the cell, else kClosed
        int row = 0;                // the piece's own cell, where its runs are counted from
        int col = 0;
        bool starts = false;  // unmarked, not left out and matching: a line may start at it
        bool inLine = false;  // open, and in a row or column stretch of three or more open,
                              // equal-keyed cells
        bool open() const { return runKey != kClosed; }
    };
    void readScanCells();
    // Sets inLine: one pass along each row and each column.
    void markLongStretches();
    // A run passes from one cell to the other.
    static bool joins(const ScanCell& a, const ScanCell& b) {
        return a.runKey == b.runKey && a.open() &&
               (a.runKey != kpx_Obj::kLongMatchCode || *a.matchKey == *b.matchKey);
    }
    int runLength(const ScanCell& from, int dRow, int dCol) const;
    // The cell's piece has a run of three or more through it.
    bool startsLine(int cell) const;
    bool hasLine();

    static bool s_verifyQuietScans;
    static kpx_SkipCheck s_quietScans;
    static kpx_SkipCheck s_searches;
    static kpx_SkipCheck s_removalWalks;
    static kpx_SkipCheck s_restWalks;
    static kpx_SkipCheck s_stillWalks;
    // All the dead-board search reads of a cell: its piece's record, special kind and cell (the
    // piece's overlay is found by the piece's own cell), and whether the cell's overlay keeps its
    // piece from being swapped.
    struct SearchInput {
        const OBJ* record = nullptr;  // null: no piece
        SkillType skill = SKILL_NONE;
        int row = 0;
        int col = 0;
        bool overlayHolds = false;
        bool operator==(const SearchInput& o) const {
            return record == o.record && skill == o.skill && row == o.row && col == o.col &&
                   overlayHolds == o.overlayHolds;
        }
    };
    void readSearchInputs(std::vector<SearchInput>& inputs) const;
    // CheckGameStalemate on a board at rest, taking the last search's answer for an equal board.
    bool restingBoardHasMove();
    // State stamps (0: none yet) of the last scan that found no line, the last search and the last
    // removal walk that started nothing.
    uint64_t m_quietScanStamp = 0;
    uint64_t m_searchedStamp = 0;
    uint64_t m_idleRemovalStamp = 0;
    // The frame's first walk: the stamp (0: none) at which it last found nothing moving, and
    // whether it found a piece being removed then.
    uint64_t m_stillStamp = 0;
    bool m_stillRemoving = false;
    bool findsMoving(bool& removing) const;
    void walkForMoves(bool& removing);
    // The last walk's answer holds: nothing moves, and pieces are being removed as they were.
    bool stillBoardKept();
    std::vector<SearchInput> m_searchInputs;    // with verifying on: reused every search
    std::vector<SearchInput> m_searchedInputs;  // with verifying on: the board of the last search
    bool m_searchedHasMove = false;
    // With verifying on: the cells of the last search's first move.
    std::vector<int> searchedMoveCells() const;
    std::vector<int> m_searchedMove;
    std::vector<ScanInput> m_scanInputs;  // with verifying on: reused every check
    std::vector<ScanInput> m_quietScan;   // with verifying on: the board of the last quiet scan
    std::vector<ScanCell> m_scanCells;    // reused every scan
    ObjList m_hintMove;                   // the hinted pieces, reused
    // Working lists of the runs and shapes of lines, reused from line to line.
    ObjList m_hRun;
    ObjList m_vRun;
    ObjList m_shape;
    ObjList m_downRun;
    ObjList m_acrossRun;
    kpx_HintPulse m_hintPulse;
    bool m_canTouch = false;
    bool m_isBusy = true;
    bool m_isTouching = false;
    std::vector<engine::WeakRef<kpx_Obj>> m_shuffleObjs;
    engine::WeakRef<kpx_Obj> m_pressed;
    // The board as the last bounded deal left it, while no deal gives it a move.
    struct DeadCell {
        bool filled;
        engine::WeakRef<kpx_Obj> obj;
    };
    std::vector<DeadCell> m_deadBoard;
};
