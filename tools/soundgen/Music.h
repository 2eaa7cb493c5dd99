#pragma once
// The two background tunes: "bgm1" (menus, calm) and "bgm2" (in game, brisk), a minute or more
// each, in sections that vary the melody, the accompaniment and the drums. Each is a whole
// number of bars whose last note has faded out before the end, so a player looping the file
// sample by sample hears no seam. Not levelled (Mastering.h does that).

#include <string>

#include "Synth.h"

namespace soundgen {

bool isMusic(const std::string& name);
Samples musicFor(const std::string& name);

}  // namespace soundgen
