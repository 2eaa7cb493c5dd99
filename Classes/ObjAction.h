#pragma once
// An action overlay kind (or an effect animation looked up by key): one row of the action table
// (kpx_ActionData). Plain value, copied freely.

#include <string>

struct ObjAction {
    std::string ActionKey;
    std::string ArmatureName;
    std::string Reserved;  // loaded, not read
    std::string AnimFile;
};
