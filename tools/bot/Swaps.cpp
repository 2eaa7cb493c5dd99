/*
 * Judges swaps without changing the board: trySwap rates a single pair, and legalSwaps applies it
 * across the whole board. Both rest on the same tests: a movable piece in each cell, then a
 * combination or a line of three. legalSwaps makes these tests itself before it calls trySwap, so
 * a rule loosened in trySwap alone would leave swaps out of the list.
 */
#include "Swaps.h"

#include <algorithm>

namespace kpxbot {
namespace {

// Two specials, or a colour clearer with a plain piece that matches.
bool combines(const PieceKeys& a, const PieceKeys& b) {
    if (a.skill != SKILL_NONE && b.skill != SKILL_NONE) return true;
    // A colour clearer beside a plain piece whose `matches` is false combines in neither order;
    // such a pair needs a line to be legal.
    if (a.skill == SKILL_COLOR && b.skill == SKILL_NONE && b.matches) return true;
    return b.skill == SKILL_COLOR && a.skill == SKILL_NONE && a.matches;
}

// Both cells hold a piece that can be swapped now.
bool swappable(const BoardKeys& board, Cell from, Cell to) {
    const PieceKeys* dragged = board.piece(from);
    const PieceKeys* other = board.piece(to);
    return dragged && other && dragged->movable && other->movable;
}

}  // namespace

bool SwapOutcome::makesLine() const {
    return std::any_of(runs.begin(), runs.end(), [](const CellRun& run) { return run.size() >= 3; });
}

SwapOutcome trySwap(const BoardKeys& board, Cell from, Cell to, bool& legal) {
    SwapOutcome outcome;
    outcome.from = from;
    outcome.to = to;
    legal = false;
    // The dereferences below need both pieces present. A refused pair comes back with its cells
    // set, `combination` false and the runs as constructed.
    if (!swappable(board, from, to)) return outcome;
    outcome.combination = combines(*board.piece(from), *board.piece(to));
    outcome.runs = {board.runAfterSwap(to, true, from, to), board.runAfterSwap(to, false, from, to),
                    board.runAfterSwap(from, true, from, to), board.runAfterSwap(from, false, from, to)};
    legal = outcome.combination || outcome.makesLine();
    return outcome;
}

std::vector<SwapOutcome> legalSwaps(const BoardKeys& board) {
    std::vector<SwapOutcome> swaps;
    legalSwaps(board, swaps);
    return swaps;
}

void legalSwaps(const BoardKeys& board, std::vector<SwapOutcome>& swaps) {
    swaps.clear();
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            const PieceKeys* dragged = board.piece({r, c});
            if (!dragged || !dragged->movable) continue;
            // Looking right and down meets each pair once: (2,3) with (2,4) comes up at (2,3) and
            // not again at (2,4). In the last row or column `to` lies off the board, so the loop
            // relies on piece() giving null there.
            for (Cell to : {Cell{r, c + 1}, Cell{r + 1, c}}) {
                // trySwap's verdict first, without listing the runs: most pairs make nothing.
                const PieceKeys* other = board.piece(to);
                if (!other || !other->movable) continue;
                if (!combines(*dragged, *other) && !board.makesLineAfterSwap({r, c}, to)) continue;
                bool legal = false;
                SwapOutcome outcome = trySwap(board, {r, c}, to, legal);
                if (legal) swaps.push_back(outcome);
            }
        }
    }
}

}  // namespace kpxbot
