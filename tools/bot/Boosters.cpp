/*
 * Decides whether a booster is due and, in a single pass over the board, finds the piece to aim it
 * at. The pass tracks two candidates, the first plain piece a goal wants and the plain piece
 * nearest the middle, and the second is used only when there is no first.
 */
#include "Boosters.h"

#include <cstdlib>
#include <limits>

namespace kpxbot {
namespace {

constexpr int kLastMoves = 2;

bool isPlain(const PieceKeys* piece) { return piece && piece->matches && piece->skill == SKILL_NONE; }

}  // namespace

std::optional<BoosterPlan> planBooster(const BoardKeys& board, const Goals& goals, bool swapLegal, int movesLeft,
                                       int boostersUsed) {
    const bool lastMoves = movesLeft >= 0 && movesLeft <= kLastMoves;
    if (swapLegal && !lastMoves) return std::nullopt;
    std::optional<Cell> wanted, middle;
    int nearest = std::numeric_limits<int>::max();
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            const Cell cell{r, c};
            const PieceKeys* piece = board.piece(cell);
            if (!isPlain(piece)) continue;
            if (!wanted && (goals.wantsPiece(piece->key) || goals.wantsTile(board.at(cell).tileKey))) wanted = cell;
            // Doubled distances keep the middle in whole numbers: with 8 rows, rows 3 and 4 both
            // give 1. On a tie the earlier cell stays.
            const int distance = std::abs(2 * r - board.rows() + 1) + std::abs(2 * c - board.cols() + 1);
            if (distance < nearest) {
                nearest = distance;
                middle = cell;
            }
        }
    }
    const std::optional<Cell> target = wanted ? wanted : middle;
    if (!target) return std::nullopt;
    // 0 used gives kind 1, 3 gives kind 4, 4 gives kind 1 again.
    return BoosterPlan{1 + boostersUsed % 4, *target};
}

const char* boosterName(int kind) {
    switch (kind) {
        case 1: return "hammer";
        case 2: return "shovel";
        case 3: return "missile";
        case 4: return "bottle";
        default: break;
    }
    return "?";
}

}  // namespace kpxbot
