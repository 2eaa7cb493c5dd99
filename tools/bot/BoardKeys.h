#pragma once
// A copy of what the bot needs to know about every cell of a board, read once: the piece's keys
// and flags, the tile's and the overlay's. The bot plans on this copy (a swap is tried by
// exchanging two entries), so planning never touches the board.
//
// Lifetime: a plain value, independent of the board it was read from. Cells outside the board
// read as empty.

#include <cstddef>
#include <iterator>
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

// A run as the engine collects it (BoardKeys::run): the origin first, then the cells before it
// along its row or column (nearest first), then those after it (nearest first). A run is one
// stretch of a row or a column, so it is held as its origin and two counts: the planner lists the
// runs of every swap it tries without allocating.
class CellRun {
public:
    CellRun() = default;  // empty: no piece at the origin
    CellRun(Cell origin, bool across, int before, int after)
        : m_origin(origin), m_across(across), m_before(before), m_size(1 + before + after) {}

    size_t size() const { return static_cast<size_t>(m_size); }
    bool empty() const { return m_size == 0; }
    Cell operator[](size_t i) const {
        const int n = static_cast<int>(i);
        const int step = n <= m_before ? -n : n - m_before;  // from the origin along the line
        return m_across ? Cell{m_origin.row, m_origin.col + step} : Cell{m_origin.row + step, m_origin.col};
    }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;  // cells are worked out, not stored
        using value_type = Cell;
        using difference_type = std::ptrdiff_t;
        using pointer = const Cell*;
        using reference = Cell;
        Iterator(const CellRun& run, size_t at) : m_run(&run), m_at(at) {}
        Cell operator*() const { return (*m_run)[m_at]; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        const CellRun* m_run;
        size_t m_at;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    Cell m_origin;
    bool m_across = true;
    int m_before = 0;
    int m_size = 0;
};

class BoardKeys {
public:
    BoardKeys() = default;
    BoardKeys(int rows, int cols) { resize(rows, cols); }
    // Reads every cell of `board`; needs the board's play-mode engine for movability.
    static BoardKeys read(const kpx_Atlas& board);
    // The same into this copy, reusing its storage (the bot reads the board before every move).
    void readFrom(const kpx_Atlas& board);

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
    // Exchanges the pieces of two cells, as a swap does.
    void swapPieces(Cell a, Cell b);

    // The run through `origin` along a row (across) or a column (down), `origin` first, as the
    // engine collects it: a direction stops at an empty cell, another MatchKey or a piece being
    // removed; an origin that does not match, or is left out of checks, is a run of one. Empty
    // for an empty cell.
    CellRun run(Cell origin, bool across) const { return runAfterSwap(origin, across, origin, origin); }
    // That run as it would be with the pieces of `a` and `b` exchanged, without exchanging them.
    CellRun runAfterSwap(Cell origin, bool across, Cell a, Cell b) const;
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

    void resize(int rows, int cols);
    size_t indexOf(Cell cell) const { return static_cast<size_t>(cell.row * m_cols + cell.col); }
    // The facts are laid out with a border of empty cells all round the board, so that a walk
    // along a row or a column stops at the edge as it stops at an empty cell. Slot 0, a corner of
    // the border, stands for any cell outside the board.
    int factsIndexOf(Cell cell) const { return contains(cell) ? (cell.row + 1) * (m_cols + 2) + cell.col + 1 : 0; }
    void refreshFacts(Cell cell);
    void refreshFacts(Cell cell, int matchKey);
    int matchKeyNumber(const std::string& matchKey);
    // Two cells whose pieces are taken as exchanged, by facts index.
    struct Exchange {
        int first;
        int second;
    };
    Exchange exchangeOf(Cell a, Cell b) const { return {factsIndexOf(a), factsIndexOf(b)}; }
    // The facts of the piece at facts index `i` once the pieces of the exchange's cells are
    // exchanged (slot 0, outside the board, is empty).
    const RunFacts& factsAfter(int i, Exchange exchange) const;
    // How many cells beyond facts index `at`, going by `stride` (negative: backwards), carry the
    // run of `piece` on, with the exchange made. A walk stops at another MatchKey, a piece being
    // removed, or the empty border.
    int reach(int at, int stride, const RunFacts& piece, Exchange exchange) const;
    // The run through `origin` as `run` lists it, on the board as it would be with the pieces of
    // the exchange's cells exchanged (the same cell twice: as it is).
    CellRun runThrough(Cell origin, bool across, Exchange exchange) const;
    // With the pieces at facts indices `at` and `from` exchanged, a run of three or more passes
    // through `at` (counting stops at a line: the planner asks for every pair).
    bool lineAt(int at, int from) const;

    int m_rows = 0;
    int m_cols = 0;
    std::vector<CellKeys> m_cells;
    std::vector<RunFacts> m_facts;          // by facts index
    std::vector<std::string> m_matchKeys;   // the MatchKeys met so far, numbered in order
    CellKeys m_outside;
};

}  // namespace kpxbot
