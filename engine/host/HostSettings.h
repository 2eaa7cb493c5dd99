#pragma once
// What every host does with the player's settings store: open it in the host's data directory and
// flush it at the end of any frame that left it dirty, so a crash loses at most one frame's changes.

#include <string>

namespace engine {

// Opens the store in `dataDir` (nothing is opened when it is empty) and installs the end-of-frame
// flush on the Director. Returns whether the store was opened here (the host then closes it).
bool attachSettingsStore(const std::string& dataDir);

}  // namespace engine
