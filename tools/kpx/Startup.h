#pragma once
// Start-up shared by the verbs that run the game: where its files are found, and whether a level
// is there to run.
//
// Search path, in this order: the game's asset files (--resources, else the source tree's
// Resources/), then what the build generated (pictures and sounds), so a file in Resources/
// always wins over a generated one of the same name.

#include <string>

#include "Options.h"

namespace kpx {

void useGameSearchPaths(const Options& options);
// --level (default 1); false, with "kpx <verb>: ..." on stderr, when that level has no file.
bool levelOption(const char* verb, const Options& options, int& level);
// False, with "kpx <verb>: ..." on stderr, when level `level` has no file.
bool levelExists(const char* verb, long level, const std::string& asGiven);

}  // namespace kpx
