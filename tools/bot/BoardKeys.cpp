#include "BoardKeys.h"

#include <algorithm>
#include <array>
#include <utility>

#include "kpx_Atlas.h"
#include "kpx_Grid.h"
#include "kpx_Subjoin.h"

namespace kpxbot {
namespace {

// A one-letter flag of a table ("Y", "2"); compared without a call, as the planner reads every
// cell's flags before each move.
bool is(const std::string& flag, char value) { return flag.size() == 1 && flag[0] == value; }

// Copies a key into a cell read before: most cells hold the same kinds from one read to the
// next, and comparing keys of a letter or two costs less than copying them.
inline void copyKey(std::string& to, const std::string& from) {
    const size_t size = from.size();
    if (to.size() == size) {
        size_t i = 0;
        while (i < size && to[i] == from[i]) ++i;
        if (i == size) return;
    }
    to = from;
}

void readPiece(const kpx_Obj& obj, const kpx_RemoveLogic* logic, PieceKeys& keys) {
    const OBJ& record = obj.getRecord();
    copyKey(keys.key, record.Key);
    copyKey(keys.matchKey, record.MatchKey);
    keys.skill = obj.getObjSkillType();
    keys.matches = is(record.CanMatch, 'Y');
    keys.movable = logic && logic->isCanMove(&obj) && obj.getIsEnabeled();
    keys.canMove = is(record.CanMove, 'Y');
    keys.ignoreCheck = obj.getIgnoreCheck();
    keys.removing = obj.getIsRemoveing();
    keys.makesSpecial = is(record.MakesSpecial, 'Y');
    keys.hitsNeighbours = is(record.HitsNeighbours, 'Y');
    keys.hitByNeighbours = is(record.HitMode, '2');
}

// The MatchKey numbers of the piece table rows met in one read: pieces of a kind share their row,
// so most cells find their number by the row's address instead of comparing key strings.
class RowNumbers {
public:
    // -1 when the row has not been met (or too many kinds have).
    int find(const OBJ* row) const {
        for (size_t i = 0; i < m_count; ++i)
            if (m_rows[i].row == row) return m_rows[i].number;
        return -1;
    }
    void add(const OBJ* row, int number) {
        if (m_count < m_rows.size()) m_rows[m_count++] = {row, number};
    }

private:
    struct Entry {
        const OBJ* row;
        int number;
    };
    std::array<Entry, 16> m_rows{};
    size_t m_count = 0;
};

}  // namespace

void BoardKeys::resize(int rows, int cols) {
    m_rows = rows;
    m_cols = cols;
    m_cells.assign(static_cast<size_t>(rows * cols), CellKeys());
    m_facts.assign(static_cast<size_t>((rows + 2) * (cols + 2)), RunFacts());
    m_matchKeys.clear();
}

BoardKeys BoardKeys::read(const kpx_Atlas& board) {
    BoardKeys keys;
    keys.readFrom(board);
    return keys;
}

void BoardKeys::readFrom(const kpx_Atlas& board) {
    if (board.getRows() != m_rows || board.getCols() != m_cols) resize(board.getRows(), board.getCols());
    m_matchKeys.clear();
    RowNumbers numbers;
    const kpx_RemoveLogic* logic = board.getLogic();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            CellKeys& cell = m_cells[indexOf({r, c})];
            const kpx_Obj* obj = board.getObj(r, c);
            cell.hasPiece = obj != nullptr;
            if (obj) {
                readPiece(*obj, logic, cell.piece);
            } else {
                cell.piece = PieceKeys();
            }
            if (const kpx_Grid* tile = board.getGrid(r, c)) {
                copyKey(cell.tileKey, tile->getRecord().Key);
                cell.tileHitByRemoval = is(tile->getRecord().HitByRemove, 'Y');
                copyKey(cell.tileHitKey, tile->getRecord().HitKey);
            } else {
                cell.tileKey.clear();
                cell.tileHitByRemoval = false;
                cell.tileHitKey.clear();
            }
            const kpx_Subjoin* overlay = board.getSubjoin(r, c);
            cell.overlayAbsorbsHit = overlay && is(overlay->getRecord().OverHitByRemove, 'Y') &&
                                     !is(overlay->getRecord().OverPassHit, 'Y');
            if (!obj) {
                refreshFacts({r, c}, kNoPiece);
                continue;
            }
            int number = numbers.find(&obj->getRecord());
            if (number < 0) {
                number = matchKeyNumber(cell.piece.matchKey);
                numbers.add(&obj->getRecord(), number);
            }
            refreshFacts({r, c}, number);
        }
    }
}

void BoardKeys::set(Cell cell, const CellKeys& keys) {
    if (!contains(cell)) return;
    m_cells[indexOf(cell)] = keys;
    refreshFacts(cell);
}

int BoardKeys::matchKeyNumber(const std::string& matchKey) {
    const auto known = std::find(m_matchKeys.begin(), m_matchKeys.end(), matchKey);
    const int number = static_cast<int>(known - m_matchKeys.begin());
    if (known == m_matchKeys.end()) m_matchKeys.push_back(matchKey);
    return number;
}

void BoardKeys::refreshFacts(Cell cell) {
    const CellKeys& keys = m_cells[indexOf(cell)];
    refreshFacts(cell, keys.hasPiece ? matchKeyNumber(keys.piece.matchKey) : kNoPiece);
}

void BoardKeys::refreshFacts(Cell cell, int matchKey) {
    const CellKeys& keys = m_cells[indexOf(cell)];
    RunFacts& facts = m_facts[static_cast<size_t>(factsIndexOf(cell))];
    facts = RunFacts();
    if (!keys.hasPiece) return;
    facts.matchKey = matchKey;
    facts.removing = keys.piece.removing;
    facts.startsRun = keys.piece.matches && !keys.piece.ignoreCheck;
}

void BoardKeys::swapPieces(Cell a, Cell b) {
    if (!contains(a) || !contains(b)) return;
    CellKeys& first = m_cells[indexOf(a)];
    CellKeys& second = m_cells[indexOf(b)];
    std::swap(first.hasPiece, second.hasPiece);
    std::swap(first.piece, second.piece);
    std::swap(m_facts[static_cast<size_t>(factsIndexOf(a))], m_facts[static_cast<size_t>(factsIndexOf(b))]);
}

inline const BoardKeys::RunFacts& BoardKeys::factsAfter(int i, Exchange exchange) const {
    const int source = i == exchange.first ? exchange.second : i == exchange.second ? exchange.first : i;
    return m_facts[static_cast<size_t>(source)];
}

inline int BoardKeys::reach(int at, int stride, const RunFacts& piece, Exchange exchange) const {
    int cells = 0;
    for (int i = at + stride;; i += stride, ++cells) {
        const RunFacts& other = factsAfter(i, exchange);
        if (other.matchKey != piece.matchKey || other.removing) return cells;
    }
}

CellRun BoardKeys::runThrough(Cell origin, bool across, Exchange exchange) const {
    if (!contains(origin)) return {};
    const int at = factsIndexOf(origin);
    const RunFacts& start = factsAfter(at, exchange);
    if (start.matchKey == kNoPiece) return {};
    if (!start.startsRun) return {origin, across, 0, 0};
    const int stride = across ? 1 : m_cols + 2;
    return {origin, across, reach(at, -stride, start, exchange), reach(at, stride, start, exchange)};
}

CellRun BoardKeys::runAfterSwap(Cell origin, bool across, Cell a, Cell b) const {
    return runThrough(origin, across, exchangeOf(a, b));
}

bool BoardKeys::makesLineAfterSwap(Cell a, Cell b) const {
    if (!contains(a) || !contains(b)) return false;  // a piece swapped off the board leaves its cell empty
    const int first = factsIndexOf(a);
    const int second = factsIndexOf(b);
    return lineAt(second, first) || lineAt(first, second);
}

bool BoardKeys::lineAt(int at, int from) const {
    const RunFacts& piece = m_facts[static_cast<size_t>(from)];
    if (piece.matchKey == kNoPiece || !piece.startsRun) return false;
    // Whether the cell at facts index `i` carries the run on (`from` holds the piece of `at`; a
    // walk never comes back to `at`). Two cells beside `at` in a row or a column make a line.
    const auto joins = [&](int i) {
        const RunFacts& other = m_facts[static_cast<size_t>(i == from ? at : i)];
        return other.matchKey == piece.matchKey && !other.removing;
    };
    const auto lineAlong = [&](int stride) {
        return joins(at - stride) ? joins(at - 2 * stride) || joins(at + stride) : joins(at + stride) && joins(at + 2 * stride);
    };
    return lineAlong(1) || lineAlong(m_cols + 2);
}

}  // namespace kpxbot
