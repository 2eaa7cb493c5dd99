#pragma once
// TEMPORARY, until the game scene exists: the scene that `kpx play` and `kpx shot` show. It is
// the board layer of one level in a plain scene, with a small layer that hands the board its
// touches as the game scene will (registered at priority 0, swallowing). The game scene replaces
// createLevelScene and this file goes.
//
// Loads the piece, tile, overlay and action tables and the sound table from the search path,
// and starts the in-game music. Needs a host (the Director's view) and a level that exists.

#include <functional>

#include "engine/core/Scene.h"

namespace kpx {

// An autoreleased scene; `onBack` (may be empty) runs when the back key is pressed.
engine::Scene* createLevelScene(int level, std::function<void()> onBack);

}  // namespace kpx
