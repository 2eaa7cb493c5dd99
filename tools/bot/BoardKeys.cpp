#include "BoardKeys.h"

#include <algorithm>
#include <utility>

#include "kpx_Atlas.h"
#include "kpx_Grid.h"
#include "kpx_Subjoin.h"

namespace kpxbot {
namespace {

// A one-letter flag of a table ("Y", "2"); compared without a call, as the planner reads every
// cell's flags before each move.
bool is(const std::string& flag, char value) { return flag.size() == 1 && flag[0] == value; }

PieceKeys pieceKeys(const kpx_Obj& obj, const kpx_RemoveLogic* logic) {
    const OBJ& record = obj.getRecord();
    PieceKeys keys;
    keys.key = record.Key;
    keys.matchKey = record.MatchKey;
    keys.skill = obj.getObjSkillType();
    keys.matches = is(record.CanMatch, 'Y');
    keys.movable = logic && logic->isCanMove(&obj) && obj.getIsEnabeled();
    keys.canMove = is(record.CanMove, 'Y');
    keys.ignoreCheck = obj.getIgnoreCheck();
    keys.removing = obj.getIsRemoveing();
    keys.makesSpecial = is(record.MakesSpecial, 'Y');
    keys.hitsNeighbours = is(record.HitsNeighbours, 'Y');
    keys.hitByNeighbours = is(record.HitMode, '2');
    return keys;
}

}  // namespace

BoardKeys BoardKeys::read(const kpx_Atlas& board) {
    BoardKeys keys(board.getRows(), board.getCols());
    const kpx_RemoveLogic* logic = board.getLogic();
    for (int r = 0; r < keys.m_rows; ++r) {
        for (int c = 0; c < keys.m_cols; ++c) {
            CellKeys& cell = keys.m_cells[keys.indexOf({r, c})];
            if (const kpx_Obj* obj = board.getObj(r, c)) {
                cell.hasPiece = true;
                cell.piece = pieceKeys(*obj, logic);
            }
            if (const kpx_Grid* tile = board.getGrid(r, c)) {
                cell.tileKey = tile->getRecord().Key;
                cell.tileHitByRemoval = is(tile->getRecord().HitByRemove, 'Y');
                cell.tileHitKey = tile->getRecord().HitKey;
            }
            if (const kpx_Subjoin* overlay = board.getSubjoin(r, c)) {
                const Subjoin& record = overlay->getRecord();
                cell.overlayAbsorbsHit = is(record.OverHitByRemove, 'Y') && !is(record.OverPassHit, 'Y');
            }
            keys.refreshFacts({r, c});
        }
    }
    return keys;
}

void BoardKeys::set(Cell cell, const CellKeys& keys) {
    if (!contains(cell)) return;
    m_cells[indexOf(cell)] = keys;
    refreshFacts(cell);
}

void BoardKeys::refreshFacts(Cell cell) {
    const CellKeys& keys = m_cells[indexOf(cell)];
    RunFacts& facts = m_facts[indexOf(cell)];
    facts = RunFacts();
    if (!keys.hasPiece) return;
    const PieceKeys& piece = keys.piece;
    facts.removing = piece.removing;
    facts.startsRun = piece.matches && !piece.ignoreCheck;
    const auto known = std::find(m_matchKeys.begin(), m_matchKeys.end(), piece.matchKey);
    facts.matchKey = static_cast<int>(known - m_matchKeys.begin());
    if (known == m_matchKeys.end()) m_matchKeys.push_back(piece.matchKey);
}

void BoardKeys::swapPieces(Cell a, Cell b) {
    if (!contains(a) || !contains(b)) return;
    CellKeys& first = m_cells[indexOf(a)];
    CellKeys& second = m_cells[indexOf(b)];
    std::swap(first.hasPiece, second.hasPiece);
    std::swap(first.piece, second.piece);
    std::swap(m_facts[indexOf(a)], m_facts[indexOf(b)]);
}

BoardKeys::Exchange BoardKeys::exchangeOf(Cell a, Cell b) const {
    const auto indexOrNone = [this](Cell cell) { return contains(cell) ? static_cast<int>(indexOf(cell)) : -1; };
    return {indexOrNone(a), indexOrNone(b)};
}

template <class Visit>
void BoardKeys::forEachInRun(Cell origin, bool across, Exchange exchange, Visit visit) const {
    if (!contains(origin)) return;
    // The piece standing at index `i` once the pieces of the two cells are exchanged.
    const auto factsAt = [&](int i) -> const RunFacts& {
        static const RunFacts outside;
        const int source = i == exchange.first ? exchange.second : i == exchange.second ? exchange.first : i;
        return source < 0 ? outside : m_facts[static_cast<size_t>(source)];
    };
    const int at = static_cast<int>(indexOf(origin));
    const RunFacts& start = factsAt(at);
    if (start.matchKey == kNoPiece) return;
    visit(origin);
    if (!start.startsRun) return;
    const int stride = across ? 1 : m_cols;
    const int before = across ? origin.col : origin.row;  // cells on the board before the origin
    const int after = (across ? m_cols : m_rows) - 1 - before;
    const auto cellAt = [this](int i) { return Cell{i / m_cols, i % m_cols}; };
    for (int i = at - stride, n = 0; n < before; i -= stride, ++n) {
        const RunFacts& other = factsAt(i);
        if (other.matchKey != start.matchKey || other.removing) break;
        visit(cellAt(i));
    }
    for (int i = at + stride, n = 0; n < after; i += stride, ++n) {
        const RunFacts& other = factsAt(i);
        if (other.matchKey != start.matchKey || other.removing) break;
        visit(cellAt(i));
    }
}

std::vector<Cell> BoardKeys::run(Cell origin, bool across) const { return runAfterSwap(origin, across, origin, origin); }

std::vector<Cell> BoardKeys::runAfterSwap(Cell origin, bool across, Cell a, Cell b) const {
    std::vector<Cell> cells;
    cells.reserve(static_cast<size_t>(across ? m_cols : m_rows));  // the longest a run can be
    forEachInRun(origin, across, exchangeOf(a, b), [&cells](Cell cell) { cells.push_back(cell); });
    return cells;
}

bool BoardKeys::makesLineAfterSwap(Cell a, Cell b) const {
    const Exchange exchange = exchangeOf(a, b);
    for (Cell cell : {b, a}) {
        for (bool across : {true, false}) {
            int length = 0;
            forEachInRun(cell, across, exchange, [&length](Cell) { ++length; });
            if (length >= 3) return true;
        }
    }
    return false;
}

}  // namespace kpxbot
