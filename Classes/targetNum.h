#pragma once
// One goal of a level: collect `Count` pieces, or clear `Count` tiles, of the kind `Key`.
// The level loader builds these from the level file (kpx_LevelData); the HUD counts them.
// Plain value, copied freely.

#include <string>

struct targetNum {
    std::string Key;       // piece or tile key
    std::string AnimName;  // the kind's movement prefix, carried along for the goal icon
    int Count = 0;
};
