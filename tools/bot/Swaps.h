#pragma once
// The swaps a player could make on a board at rest: two orthogonal neighbours, both movable, whose
// exchange makes a line of three or more or combines two specials (or a colour clearer with a
// plain matching piece), as the swap mode accepts them. The board is only read.

#include <array>
#include <vector>

#include "BoardKeys.h"

namespace kpxbot {

struct SwapOutcome {
    Cell from;                 // the dragged piece's cell
    Cell to;                   // the neighbour it is dragged onto
    bool combination = false;  // the pair combines, with or without a line
    // After the exchange: the runs through the dragged piece (now at `to`) across and down, then
    // through the other piece (now at `from`) across and down. Runs of one or two make no line.
    std::array<CellRun, 4> runs;

    bool makesLine() const;
};

// The outcome of dragging `from` onto its neighbour `to`; `legal` is false when the swap mode
// would refuse it (a piece missing or not movable, or neither a line nor a combination). The
// board is left as it is.
SwapOutcome trySwap(const BoardKeys& board, Cell from, Cell to, bool& legal);

// Every legal swap, each pair once (dragged rightwards or downwards), in cell order.
std::vector<SwapOutcome> legalSwaps(const BoardKeys& board);
// The same into `swaps` (emptied first), reusing its storage.
void legalSwaps(const BoardKeys& board, std::vector<SwapOutcome>& swaps);

}  // namespace kpxbot
