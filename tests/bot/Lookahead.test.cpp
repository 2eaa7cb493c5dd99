// The lookahead bot's view: the fall after a swap's lines, and the cascade it adds to a swap's score.
#include <gtest/gtest.h>

#include "BotFixture.h"
#include "bot/Lookahead.h"

namespace {

using kpxbot::BoardKeys;
using kpxbot::Cell;

// The pieces of a board of keys as "ab/cd" text, '.' for an empty cell.
std::string piecesOf(const BoardKeys& keys) {
    std::string text;
    for (int r = 0; r < keys.rows(); ++r) {
        if (r) text += '/';
        for (int c = 0; c < keys.cols(); ++c) {
            const kpxbot::PieceKeys* piece = keys.piece({r, c});
            text += piece ? piece->key : ".";
        }
    }
    return text;
}

class Lookahead : public kpxtest::BotTest {
protected:
    kpxbot::SwapOutcome swapOf(const BoardKeys& keys, Cell from, Cell to) {
        for (const kpxbot::SwapOutcome& swap : kpxbot::legalSwaps(keys))
            if (swap.from == from && swap.to == to) return swap;
        ADD_FAILURE() << "no legal swap " << kpxtest::cellText(from) << ">" << kpxtest::cellText(to);
        return {};
    }
};

// Swapping (1,0) with (1,1) lines up the blue column; the red piece above it falls into the
// bottom row beside two reds.
TEST_F(Lookahead, TheFallAfterALineCanMakeTheNextLine) {
    BoardKeys keys = BoardKeys::read(*board("ACDE/FBEC/BECD/BAAF"));
    const kpxbot::SwapOutcome swap = swapOf(keys, {1, 0}, {1, 1});
    const BoardKeys after = kpxbot::afterFall(keys, swap);
    EXPECT_EQ(piecesOf(after), ".CDE/.FEC/.ECD/AAAF");
    EXPECT_EQ(kpxbot::linesOn(after), (std::vector<Cell>{{3, 0}, {3, 1}, {3, 2}}));
    const kpxbot::Goals none;
    EXPECT_EQ(kpxbot::scoreWithCascade(keys, swap, none), kpxbot::scoreSwap(keys, swap, none) + 30);
    EXPECT_EQ(piecesOf(keys), "ACDE/FBEC/BECD/BAAF");  // tried on a copy
}

// A crate stops the fall: the cell below it stays empty, the columns beside it drop.
TEST_F(Lookahead, WhatCannotMoveHoldsUpTheFallAboveIt) {
    BoardKeys keys = BoardKeys::read(*board("ACDE/CDEC/DWBD/BBEA"));
    const kpxbot::SwapOutcome swap = swapOf(keys, {2, 2}, {3, 2});  // three yellow in the bottom row
    EXPECT_EQ(piecesOf(kpxbot::afterFall(keys, swap)), ".C.E/ADDC/CWED/D.EA");
}

}  // namespace
