#pragma once
// Which cells of a level's board gravity can fill again once they are emptied, by the rules of
// kpx_flopLogic and with only what stays for good: tiles nothing falls through (honey) and
// overlays that hold their piece and that no hit takes away (baskets). Pieces, and overlays a hit
// breaks (locks, ice, nets), are left out: they go in play. A cell is refilled straight from
// above, through the cells that pass a piece down up to a filled cell or the top row (where new
// pieces enter), or by a diagonal slide from a cell above beside it that passes its piece down.
// Needs the tables loaded and the level loaded into `level`.

#include <vector>

#include "bot/BoardKeys.h"
#include "kpx_LevelData.h"

namespace kpxcheck {

// The playable cells (no holes) that nothing can fall or slide into, in cell order.
std::vector<kpxbot::Cell> cellsNeverRefilled(const kpx_LevelData& level);

}  // namespace kpxcheck
