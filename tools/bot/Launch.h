#pragma once
// Starting the game as a device does: the application delegate's launch handler (analytics,
// design resolution, first-run defaults, sound table, and the welcome screen, which loads the
// data tables). launchIntoLevel then puts the game scene of `level` (CurrentLevel = level) in the
// welcome screen's place. The new scene takes over at the next frame's scene switch.
//
// Needs a host (the Director's view) and the game's search paths. The returned delegate owns the
// game's singletons: destroy it after the Director has been reset (the scene let go).

#include <memory>

#include "AppDelegate.h"

namespace kpxbot {

std::unique_ptr<AppDelegate> launch();
std::unique_ptr<AppDelegate> launchIntoLevel(int level);

}  // namespace kpxbot
