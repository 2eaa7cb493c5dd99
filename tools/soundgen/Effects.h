#pragma once
// What each sound effect of the game sounds like, by sound name (the names of the sound table).
// A name without a recipe of its own (say, a sound named by a data table) gets a short blip whose
// pitch follows the name, so every name in the table is audible. Not levelled (Mastering.h does that).

#include <string>

#include "Synth.h"

namespace soundgen {

bool hasEffectRecipe(const std::string& name);
Samples effectFor(const std::string& name);

}  // namespace soundgen
