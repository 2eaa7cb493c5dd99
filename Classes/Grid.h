#pragma once
// A cell tile kind: one row of the tile table (kpx_GridData). Every field is the cell's text as
// it stands; flags are "Y" / "N". Plain value, copied freely.

#include <string>

struct Grid {
    std::string Key;
    std::string AnimName;
    std::string NullGrid;
    std::string TileCanFall;
    std::string HitByRemove;
    std::string NextKey;
    std::string AnimFile;
    std::string HitKey;
    std::string RemoveSound;
    std::string ArmatureName;
};
