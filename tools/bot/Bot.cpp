/*
 * Plans a move from a copy of the board and plays it through a finger. Planning refreshes the
 * copy, then takes a path in line mode or a scored swap otherwise; performing goes back to the
 * live board only to turn cells into screen points. The rest checks are separate and planning does
 * not call them, so the caller has to make sure the board is still first.
 */
#include "Bot.h"

#include <algorithm>
#include <vector>

#include "Lookahead.h"
#include "kpx_Atlas.h"
#include "kpx_Grid.h"
#include "kpx_Subjoin.h"

namespace kpxbot {
namespace {

bool pieceAtRest(const kpx_Obj& obj) {
    // A move action still attached to the piece counts as motion too, even when the moving flag is
    // clear.
    return !obj.getIsNeedRemove() && !obj.getIsRemoveing() && !obj.getIsMoveing() &&
           !obj.getActionByTag(kpx_RemoveLogic::kMoveTag);
}

}  // namespace

bool Bot::engineTakesTouches(const kpx_Atlas& board) {
    const kpx_RemoveLogic* logic = board.getLogic();
    return logic && !logic->isStalemateMoving() && logic->getCanTouch();
}

bool Bot::cellsAtRest(const kpx_Atlas& board) {
    for (int r = 0; r < board.getRows(); ++r) {
        for (int c = 0; c < board.getCols(); ++c) {
            const kpx_Obj* obj = board.getObj(r, c);
            const kpx_Grid* tile = board.getGrid(r, c);
            const kpx_Subjoin* overlay = board.getSubjoin(r, c);
            if ((obj && !pieceAtRest(*obj)) || (tile && tile->getIsRemoveing()) ||
                (overlay && overlay->getIsRemoveing()))
                return false;
        }
    }
    return true;
}

engine::Vec2 Bot::screenPoint(const kpx_Atlas& board, Cell cell) {
    const kpx_Obj* obj = board.getObj(cell.row, cell.col);
    const engine::Node* parent = obj->getParent();
    // A node's position is relative to its parent, so the parent does the conversion; without a
    // parent the position is used as it is.
    return parent ? parent->convertToWorldSpace(obj->getPosition()) : obj->getPosition();
}

const char* strategyName(Strategy strategy) {
    switch (strategy) {
        case Strategy::Random: return "random";
        case Strategy::Lookahead: return "lookahead";
        case Strategy::Greedy: break;
    }
    return "greedy";
}

bool strategyNamed(const std::string& name, Strategy& strategy) {
    // Matching against strategyName keeps the spellings in one place. An unknown name leaves
    // `strategy` untouched.
    for (Strategy each : {Strategy::Random, Strategy::Greedy, Strategy::Lookahead}) {
        if (name != strategyName(each)) continue;
        strategy = each;
        return true;
    }
    return false;
}

std::optional<SwapOutcome> Bot::choose(const BoardKeys& board, const Goals& goals) {
    legalSwaps(board, m_swaps);
    if (m_swaps.empty()) return std::nullopt;
    m_scores.clear();
    for (const SwapOutcome& swap : m_swaps) {
        // Scores stay parallel to m_swaps, index for index. Random gives every swap 0, so all of
        // them tie and the draw below picks among the whole list.
        m_scores.push_back(m_strategy == Strategy::Random      ? 0
                           : m_strategy == Strategy::Lookahead ? scoreWithCascade(board, swap, goals)
                                                               : scoreSwap(board, swap, goals));
    }
    // The best score's swaps in cell order; the generator picks one of them.
    const int bestScore = *std::max_element(m_scores.begin(), m_scores.end());
    const auto ties = static_cast<uint64_t>(std::count(m_scores.begin(), m_scores.end(), bestScore));
    // The best score comes from the list itself, so `ties` is at least 1 and the remainder is
    // defined.
    uint64_t pick = next() % ties;
    // The loop needs no bound because `pick` is below the number of ties. With scores 5, 9, 9 and
    // pick 1, index 1 matches and lowers pick to 0, then index 2 matches and is returned.
    for (size_t i = 0;; ++i)
        if (m_scores[i] == bestScore && pick-- == 0) return m_swaps[i];
}

void Bot::perform(const kpx_Atlas& board, const SwapOutcome& swap, Finger& finger) {
    finger.drag(screenPoint(board, swap.from), screenPoint(board, swap.to));
}

void Bot::perform(const kpx_Atlas& board, const Path& path, Finger& finger) {
    std::vector<engine::Vec2> points;
    // All points are worked out before the touch goes down, since tracing steps frames and the
    // pieces may move meanwhile.
    for (Cell cell : path) points.push_back(screenPoint(board, cell));
    finger.trace(points);
}

Bot::Move Bot::plan(const kpx_Atlas& board, const Goals& goals) {
    const kpx_RemoveLogic* logic = board.getLogic();
    m_board.readFrom(board);
    // The path depends on the copy just read, so the read has to come first. A board without an
    // engine falls through to swaps.
    if (logic && logic->getRemoveType() == REMOVE_LINE) return {std::nullopt, bestPath(m_board, goals)};
    return {choose(m_board, goals), {}};
}

void Bot::perform(const kpx_Atlas& board, const Move& move, Finger& finger) {
    if (move.swap) return perform(board, *move.swap, finger);
    if (!move.path.empty()) perform(board, move.path, finger);
}

bool Bot::playMove(const kpx_Atlas& board, const Goals& goals, Finger& finger) {
    const Move move = plan(board, goals);
    perform(board, move, finger);
    return !move.empty();
}

// splitmix64: a small generator of its own, so that the bot's choices never draw on the game's.
uint64_t Bot::next() {
    // Only this addition changes the state; the mixing below works on a copy. The same seed
    // therefore repeats the same sequence, one number for each choice made.
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace kpxbot
