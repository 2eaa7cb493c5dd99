#include "BoardKeys.h"

#include <utility>

#include "kpx_Atlas.h"
#include "kpx_Grid.h"
#include "kpx_Subjoin.h"

namespace kpxbot {
namespace {

PieceKeys pieceKeys(const kpx_Obj& obj, const kpx_RemoveLogic* logic) {
    const OBJ& record = obj.getRecord();
    PieceKeys keys;
    keys.key = record.Key;
    keys.matchKey = record.MatchKey;
    keys.skill = obj.getObjSkillType();
    keys.matches = record.CanMatch == "Y";
    keys.movable = logic && logic->isCanMove(&obj) && obj.getIsEnabeled();
    keys.canMove = record.CanMove == "Y";
    keys.ignoreCheck = obj.getIgnoreCheck();
    keys.removing = obj.getIsRemoveing();
    keys.makesSpecial = record.MakesSpecial == "Y";
    keys.hitsNeighbours = record.HitsNeighbours == "Y";
    keys.hitByNeighbours = record.HitMode == "2";
    return keys;
}

}  // namespace

BoardKeys BoardKeys::read(const kpx_Atlas& board) {
    BoardKeys keys(board.getRows(), board.getCols());
    const kpx_RemoveLogic* logic = board.getLogic();
    for (int r = 0; r < keys.m_rows; ++r) {
        for (int c = 0; c < keys.m_cols; ++c) {
            CellKeys& cell = keys.mutableAt({r, c});
            if (const kpx_Obj* obj = board.getObj(r, c)) {
                cell.hasPiece = true;
                cell.piece = pieceKeys(*obj, logic);
            }
            if (const kpx_Grid* tile = board.getGrid(r, c)) {
                cell.tileKey = tile->getRecord().Key;
                cell.tileHitByRemoval = tile->getRecord().HitByRemove == "Y";
                cell.tileHitKey = tile->getRecord().HitKey;
            }
            if (const kpx_Subjoin* overlay = board.getSubjoin(r, c)) {
                const Subjoin& record = overlay->getRecord();
                cell.overlayAbsorbsHit = record.OverHitByRemove == "Y" && record.OverPassHit != "Y";
            }
        }
    }
    return keys;
}

const CellKeys& BoardKeys::at(Cell cell) const {
    return contains(cell) ? m_cells[static_cast<size_t>(cell.row * m_cols + cell.col)] : m_outside;
}

CellKeys& BoardKeys::mutableAt(Cell cell) {
    if (!contains(cell)) {
        m_outside = CellKeys();
        return m_outside;
    }
    return m_cells[static_cast<size_t>(cell.row * m_cols + cell.col)];
}

const PieceKeys* BoardKeys::piece(Cell cell) const {
    const CellKeys& keys = at(cell);
    return keys.hasPiece ? &keys.piece : nullptr;
}

void BoardKeys::swapPieces(Cell a, Cell b) {
    CellKeys& first = mutableAt(a);
    CellKeys& second = mutableAt(b);
    std::swap(first.hasPiece, second.hasPiece);
    std::swap(first.piece, second.piece);
}

namespace {

// Match keys are mostly one letter: those compare without a call.
bool sameMatchKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.size() == 1 ? a[0] == b[0] : a == b);
}

}  // namespace

template <class PieceAt, class Visit>
void BoardKeys::forEachInRun(Cell origin, bool across, PieceAt pieceAt, Visit visit) const {
    const PieceKeys* start = pieceAt(origin);
    if (!start) return;
    visit(origin);
    if (start->ignoreCheck || !start->matches) return;
    const int dRow = across ? 0 : 1;
    const int dCol = across ? 1 : 0;
    for (int sign : {-1, 1}) {
        for (Cell next{origin.row + sign * dRow, origin.col + sign * dCol};; next = {next.row + sign * dRow, next.col + sign * dCol}) {
            const PieceKeys* other = pieceAt(next);
            if (!other || other->removing || !sameMatchKey(other->matchKey, start->matchKey)) break;
            visit(next);
        }
    }
}

std::vector<Cell> BoardKeys::run(Cell origin, bool across) const {
    std::vector<Cell> cells;
    forEachInRun(
        origin, across, [this](Cell cell) { return piece(cell); }, [&cells](Cell cell) { cells.push_back(cell); });
    return cells;
}

size_t BoardKeys::runLengthAfterSwap(Cell origin, bool across, Cell a, Cell b) const {
    const auto swapped = [this, a, b](Cell cell) { return piece(cell == a ? b : cell == b ? a : cell); };
    size_t length = 0;
    forEachInRun(origin, across, swapped, [&length](Cell) { ++length; });
    return length;
}

}  // namespace kpxbot
