#pragma once
// A copy of what the bot needs to know about every cell of a board, read once: the piece's keys
// and flags, the tile's and the overlay's. The bot plans on this copy (a swap is tried by
// exchanging two entries), so planning never touches the board.
//
// Lifetime: a plain value, independent of the board it was read from. Cells outside the board
// read as empty.

#include <string>
#include <vector>

#include "kpx_Obj.h"

class kpx_Atlas;

namespace kpxbot {

struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell& other) const { return row == other.row && col == other.col; }
    bool operator!=(const Cell& other) const { return !(*this == other); }
    bool operator<(const Cell& other) const { return row != other.row ? row < other.row : col < other.col; }
};

struct PieceKeys {
    std::string key;
    std::string matchKey;
    SkillType skill = SKILL_NONE;
    bool matches = false;         // takes part in runs (CanMatch "Y")
    bool movable = false;         // can be swapped now: CanMove, no blocking overlay, enabled
    bool canMove = false;         // CanMove "Y": a path may take it in line mode, overlay or not
    bool ignoreCheck = false;     // a run of one, as the engine reads it
    bool removing = false;        // being removed: ends the runs beside it
    bool makesSpecial = false;    // a line starting here may make a special (MakesSpecial "Y")
    bool hitsNeighbours = false;  // its removal hits the pieces beside it (HitsNeighbours "Y")
    bool hitByNeighbours = false;  // a removal beside it hits it (HitMode "2")
};

struct CellKeys {
    bool hasPiece = false;
    PieceKeys piece;
    std::string tileKey;              // empty: no tile
    bool tileHitByRemoval = false;    // HitByRemove "Y"
    std::string tileHitKey;           // "ALL" or the one piece key that damages the tile
    bool overlayAbsorbsHit = false;   // an overlay takes a removal's hit without passing it on
};

class BoardKeys {
public:
    BoardKeys() = default;
    BoardKeys(int rows, int cols)
        : m_rows(rows), m_cols(cols), m_cells(static_cast<size_t>(rows * cols)), m_facts(m_cells.size()) {}
    // Reads every cell of `board`; needs the board's play-mode engine for movability.
    static BoardKeys read(const kpx_Atlas& board);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    bool contains(Cell cell) const { return cell.row >= 0 && cell.col >= 0 && cell.row < m_rows && cell.col < m_cols; }
    const CellKeys& at(Cell cell) const { return contains(cell) ? m_cells[indexOf(cell)] : m_outside; }
    // The piece of `cell`, or null when the cell is empty or outside the board.
    const PieceKeys* piece(Cell cell) const {
        const CellKeys& keys = at(cell);
        return keys.hasPiece ? &keys.piece : nullptr;
    }
    // Puts `keys` in `cell` (a board worked out from a level file rather than read); ignored
    // outside the board.
    void set(Cell cell, const CellKeys& keys);
    // Exchanges the pieces of two cells, as a swap does (TrialSwap undoes it again).
    void swapPieces(Cell a, Cell b);

    // The run through `origin` along a row (across) or a column (down), `origin` first, as the
    // engine collects it: a direction stops at an empty cell, another MatchKey or a piece being
    // removed; an origin that does not match, or is left out of checks, is a run of one. Empty
    // for an empty cell.
    std::vector<Cell> run(Cell origin, bool across) const;
    // That run as it would be with the pieces of `a` and `b` exchanged, without exchanging them.
    std::vector<Cell> runAfterSwap(Cell origin, bool across, Cell a, Cell b) const;
    // With the pieces of `a` and `b` exchanged, a run of three or more passes through either of
    // them, across or down (worked out without listing the runs: the planner asks for every pair).
    bool makesLineAfterSwap(Cell a, Cell b) const;

private:
    // What a run needs of a cell's piece, kept beside the cells so that the planner's many trial
    // runs compare small numbers instead of key strings.
    struct RunFacts {
        int matchKey = kNoPiece;  // the piece's MatchKey as a number of this board (kNoPiece: empty)
        bool removing = false;
        bool startsRun = false;   // matches, and is not left out of checks
    };
    static constexpr int kNoPiece = -1;

    size_t indexOf(Cell cell) const { return static_cast<size_t>(cell.row * m_cols + cell.col); }
    void refreshFacts(Cell cell);
    // Two cells whose pieces are taken as exchanged, by index (-1: outside the board).
    struct Exchange {
        int first;
        int second;
    };
    Exchange exchangeOf(Cell a, Cell b) const;
    // Visits the run through `origin` as `run` lists it, on the board as it would be with the
    // pieces of the exchange's cells exchanged (the same cell twice: as it is).
    template <class Visit>
    void forEachInRun(Cell origin, bool across, Exchange exchange, Visit visit) const;

    int m_rows = 0;
    int m_cols = 0;
    std::vector<CellKeys> m_cells;
    std::vector<RunFacts> m_facts;          // by cell index
    std::vector<std::string> m_matchKeys;   // the MatchKeys met so far, numbered in order
    CellKeys m_outside;
};

// Exchanges the pieces of two cells of a board for its own lifetime: a swap tried and taken back.
class TrialSwap {
public:
    TrialSwap(BoardKeys& board, Cell a, Cell b) : m_board(board), m_a(a), m_b(b) { m_board.swapPieces(a, b); }
    ~TrialSwap() { m_board.swapPieces(m_a, m_b); }
    TrialSwap(const TrialSwap&) = delete;
    TrialSwap& operator=(const TrialSwap&) = delete;

private:
    BoardKeys& m_board;
    Cell m_a;
    Cell m_b;
};

}  // namespace kpxbot
