#pragma once
// The lookahead bot's view of a swap: what falls after its lines are removed and what lines that
// fall makes, worked out on a copy of the piece keys (the game and its random numbers are never
// touched). Pieces that can move fall straight down into the cells emptied below them (holes
// let them through, anything that cannot move stops them); the cells they leave stay empty,
// since what drops in from above is not known yet.

#include "BoardKeys.h"
#include "Heuristic.h"
#include "Swaps.h"

namespace kpxbot {

// The swap's own score (scoreSwap) plus what one cascade after it is worth: 10 per piece in a
// line the fall makes, 60 more per open goal piece or damaged goal tile among them.
int scoreWithCascade(const BoardKeys& board, const SwapOutcome& swap, const Goals& goals);

// The board after `swap` is made and its lines removed, and the pieces above have fallen.
BoardKeys afterFall(const BoardKeys& board, const SwapOutcome& swap);

// The cells of every line of three or more on `board`, each once.
std::vector<Cell> linesOn(const BoardKeys& board);

}  // namespace kpxbot
