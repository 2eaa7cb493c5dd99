#pragma once
// The paths a player could draw on a line-mode board at rest, and the one the bot draws: pieces
// of one MatchKey, each a neighbour of the one before (diagonals included), none twice; the first
// one matches (CanMatch "Y") and every one may be taken (CanMove "Y"). Released, a path of three
// or more is removed. Worked out on a copy of the board.
//
// The bot's path reaches the most open goals (goal pieces, goal tiles its removal damages, goal
// pieces beside it that neighbour hits break); among those, the longest, then the one that sets
// off the most specials; the first found in cell order on a tie. The search is exhaustive on
// small groups of one colour and bounded (kSearchBudget steps from each start) on large ones,
// so it always ends quickly.

#include <cstddef>
#include <vector>

#include "BoardKeys.h"
#include "Heuristic.h"

namespace kpxbot {

using Path = std::vector<Cell>;

constexpr size_t kMinPath = 3;
constexpr int kSearchBudget = 4000;

// True when `path` could be drawn on `board` as it stands.
bool isDrawable(const BoardKeys& board, const Path& path);
// The bot's path; empty when no path of kMinPath or more can be drawn.
Path bestPath(const BoardKeys& board, const Goals& goals);

}  // namespace kpxbot
