#pragma once
// What a level brings into play, named as tutorial files name what they teach ("teaches"):
//   piece:<key>, tile:<key>, overlay:<key>  a row of the piece, tile or overlay table
//   action:B, action:T                      a bomb or a clock on a piece
//   goal:score, goal:pieces, goal:tiles     the goal kind
//   limit:moves, limit:time                 the limit kind
//   mode:swap, mode:line                    how the player removes fruit
//   special:striped, special:diagonal       specials made by lines (four in a row; crossing
//                                           lines); the colour clearer is piece:N
//   booster:bar                             the boosters
// Specials made by lines and the boosters can come on any level, so only a tutorial says where
// they are taught; the other kinds are read from the level file. Needs the tables loaded.

#include <set>
#include <string>
#include <vector>

#include "kpx_LevelData.h"

namespace kpxcheck {

// Piece kinds the level can bring: on the board (not on holes), dropping in, and what they turn
// into when removed or merged.
std::set<std::string> piecesBrought(const kpx_LevelData& level, const std::vector<bool>& holes);

// Every kind the loaded level brings into play. Holes and the plain tile (the tile table's last
// row, which cleared tiles turn into) are no kind to teach.
std::set<std::string> kindsOf(const kpx_LevelData& level);

// Whether a kind can be read from a level file (not a special made by lines, nor the boosters).
bool isReadFromLevels(const std::string& name);

// What is wrong with a name a tutorial teaches; empty when it names a kind.
std::string teachingNameProblem(const std::string& name);

}  // namespace kpxcheck
