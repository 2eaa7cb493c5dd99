#pragma once
// A piece kind: one row of the piece table (kpx_ObjData). Every field is the cell's text as it
// stands; flags are "Y" / "N". What each field means is documented with the table's columns in
// Resources/FORMATS.md. Plain value, copied freely.

#include <string>

struct OBJ {
    std::string Key;
    std::string MatchKey;
    std::string AnimName;
    std::string CanMatch;
    std::string CanMove;
    std::string CanFall;
    std::string RemoveTo;
    std::string Reserved;  // loaded, not read
    std::string HitMode;
    std::string HitsNeighbours;
    std::string HitsNeighboursOnKill;
    std::string HitsTile;
    std::string CanHostSpecial;
    std::string MakesSpecial;
    std::string CanBeBlasted;
    std::string CanCarryAction;
    std::string RemoveMode;
    std::string CompoundKey;
    std::string AnimFile;
    std::string RemoveSound;
    std::string ScoreColor;
    std::string ArmatureName;
};
