/*
 * Scores a swap one cascade deep: scoreWithCascade starts from scoreSwap, has afterFall swap,
 * empty the lines and drop the pieces on a copy of the board, then pays for the lines linesOn
 * finds there. The caller's board is only read.
 */
#include "Lookahead.h"

#include <set>

#include "kpx_GridData.h"

namespace kpxbot {
namespace {

// Same values as in Heuristic.cpp, so a cascade piece weighs as much as one the swap removes; keep
// the two in step.
constexpr int kPerPiece = 10;
constexpr int kPerGoal = 60;

bool isHole(const CellKeys& cell) {
    return !cell.tileKey.empty() && kpx_GridData::SharedGridData()->GetGridByKey(cell.tileKey).NullGrid == "Y";
}

void clear(BoardKeys& board, Cell cell) {
    CellKeys keys = board.at(cell);
    keys.hasPiece = false;
    keys.piece = PieceKeys();
    board.set(cell, keys);
}

// Every column from the bottom, in stretches that an unmovable piece ends: the movable pieces
// of a stretch drop to its lowest cells (holes skipped), in their order.
void fall(BoardKeys& board) {
    for (int c = 0; c < board.cols(); ++c) {
        // Both loops share r: the inner one stops on an unmovable piece and this one steps past
        // it. With five rows and such a piece at row 2, the stretches are rows 4-3 and 1-0.
        for (int r = board.rows() - 1; r >= 0; --r) {
            std::vector<Cell> cells;
            std::vector<PieceKeys> pieces;
            for (; r >= 0; --r) {
                const CellKeys& cell = board.at({r, c});
                if (isHole(cell)) continue;
                if (cell.hasPiece && !cell.piece.movable) break;
                cells.push_back({r, c});
                if (cell.hasPiece) pieces.push_back(cell.piece);
            }
            // The stretch was read in full before this writes to it. Cells at rows 4, 3, 2 with
            // pieces at 3 and 2 end with those pieces at 4 and 3, and row 2 empty.
            for (size_t i = 0; i < cells.size(); ++i) {
                CellKeys keys = board.at(cells[i]);
                keys.hasPiece = i < pieces.size();
                keys.piece = keys.hasPiece ? pieces[i] : PieceKeys();
                board.set(cells[i], keys);
            }
        }
    }
}

}  // namespace

BoardKeys afterFall(const BoardKeys& board, const SwapOutcome& swap) {
    BoardKeys after = board;
    after.swapPieces(swap.from, swap.to);
    for (const CellRun& run : swap.runs)
        if (run.size() >= 3)
            for (Cell cell : run) clear(after, cell);
    fall(after);
    return after;
}

std::vector<Cell> linesOn(const BoardKeys& board) {
    std::set<Cell> cells;
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            for (bool across : {true, false}) {
                // A line is met from several of its cells, and crossing lines share one; the set
                // keeps each cell once.
                const CellRun run = board.run({r, c}, across);
                if (run.size() >= 3) cells.insert(run.begin(), run.end());
            }
        }
    }
    return std::vector<Cell>(cells.begin(), cells.end());
}

int scoreWithCascade(const BoardKeys& board, const SwapOutcome& swap, const Goals& goals) {
    int score = scoreSwap(board, swap, goals);
    if (swap.combination || !swap.makesLine()) return score;  // a blast's reach is beyond this view
    const BoardKeys after = afterFall(board, swap);
    // Three pieces in a line, one of them an open goal, add 3 * 10 + 60 = 90. Specials and
    // neighbour hits add nothing here, unlike in scoreSwap.
    for (Cell cell : linesOn(after)) {
        const CellKeys& keys = after.at(cell);
        score += kPerPiece;
        if (goals.wantsPiece(keys.piece.key)) score += kPerGoal;
        if (removalDamagesTile(keys) && goals.wantsTile(keys.tileKey)) score += kPerGoal;
    }
    return score;
}

}  // namespace kpxbot
