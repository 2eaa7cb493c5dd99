#pragma once
// A cell overlay kind: one row of the overlay table (kpx_SubjoinData). Every field is the cell's
// text as it stands; flags are "Y" / "N". Plain value, copied freely.

#include <string>

struct Subjoin {
    std::string Key;
    std::string AnimName;
    std::string OverSwappable;
    std::string OverCanFall;
    std::string OverCanReceive;
    std::string OverHitByRemove;
    std::string Reserved;  // loaded, not read
    std::string OverPassHit;
    std::string NextKey;
    std::string AnimFile;
    std::string RemoveSound;
    std::string ArmatureName;
};
