#pragma once
// The bot's booster play: when it reaches for a booster, which one and where it lets go.
//
//   when   no swap is legal, or in the last two moves of a moves level (the caller plays a swap
//          between two boosters while one is legal)
//   which  the kinds in turn (hammer, shovel, missile, bottle, hammer, ...), by boosters used so far
//   where  a plain piece that an open goal wants (a goal piece, or a piece on a goal tile), in
//          cell order; else the plain piece nearest the middle of the board
//
// The bot plays a plan as a player does: a drag from the booster's button to the piece, or, with
// none of that booster left, a tap on the button and the purchase dialog (Autoplay.h).

#include <optional>

#include "BoardKeys.h"
#include "Heuristic.h"

namespace kpxbot {

struct BoosterPlan {
    int kind = 1;  // PropsSpriteType
    Cell target;
};

// `movesLeft` below 0: a time level.
std::optional<BoosterPlan> planBooster(const BoardKeys& board, const Goals& goals, bool swapLegal, int movesLeft,
                                       int boostersUsed);

// "hammer", "shovel", "missile", "bottle" for kinds 1 to 4.
const char* boosterName(int kind);

}  // namespace kpxbot
