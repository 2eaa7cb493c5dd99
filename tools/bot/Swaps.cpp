#include "Swaps.h"

#include <algorithm>

namespace kpxbot {
namespace {

// Two specials, or a colour clearer with a plain piece that matches.
bool combines(const PieceKeys& a, const PieceKeys& b) {
    if (a.skill != SKILL_NONE && b.skill != SKILL_NONE) return true;
    if (a.skill == SKILL_COLOR && b.skill == SKILL_NONE && b.matches) return true;
    return b.skill == SKILL_COLOR && a.skill == SKILL_NONE && a.matches;
}

}  // namespace

bool SwapOutcome::makesLine() const {
    return std::any_of(runs.begin(), runs.end(), [](const std::vector<Cell>& run) { return run.size() >= 3; });
}

SwapOutcome trySwap(BoardKeys& board, Cell from, Cell to, bool& legal) {
    SwapOutcome outcome;
    outcome.from = from;
    outcome.to = to;
    legal = false;
    const PieceKeys* dragged = board.piece(from);
    const PieceKeys* other = board.piece(to);
    if (!dragged || !other || !dragged->movable || !other->movable) return outcome;
    outcome.combination = combines(*dragged, *other);
    TrialSwap trial(board, from, to);
    outcome.runs = {board.run(to, true), board.run(to, false), board.run(from, true), board.run(from, false)};
    legal = outcome.combination || outcome.makesLine();
    return outcome;
}

std::vector<SwapOutcome> legalSwaps(BoardKeys board) {
    std::vector<SwapOutcome> swaps;
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            for (Cell to : {Cell{r, c + 1}, Cell{r + 1, c}}) {
                bool legal = false;
                SwapOutcome outcome = trySwap(board, {r, c}, to, legal);
                if (legal) swaps.push_back(std::move(outcome));
            }
        }
    }
    return swaps;
}

}  // namespace kpxbot
