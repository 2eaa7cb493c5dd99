#pragma once
// The two background tunes: "bgm1" (menus, calm) and "bgm2" (in game, brisk). Each is a whole
// number of bars whose last note has faded out before the end, so a player looping the file
// sample by sample hears no seam. Not normalised.

#include <string>

#include "Synth.h"

namespace soundgen {

bool isMusic(const std::string& name);
Samples musicFor(const std::string& name);

}  // namespace soundgen
