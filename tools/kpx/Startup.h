#pragma once
// Start-up shared by the verbs that run the game: where its files are found, whether a level is
// there to run, and whether the places a run is to write to take files, checked before it starts.
//
// Search path, in this order: the game's asset files (--resources, else the source tree's
// Resources/), then what the build generated (pictures and sounds), so a file in Resources/
// always wins over a generated one of the same name.

#include <string>

#include "Options.h"

namespace kpx {

void useGameSearchPaths(const Options& options);
// --level (default 1); false, with "kpx <verb>: ..." on stderr, when it is no level number or that
// level has no file.
bool levelOption(const char* verb, const Options& options, int& level);
// --levels A-B (or A): level numbers A <= B that all have a file; false, with "kpx <verb>: ..." on
// stderr, otherwise.
bool levelsOption(const char* verb, const Options& options, int& first, int& last);
// False, with "kpx <verb>: ..." on stderr, when level `level` has no file.
bool levelExists(const char* verb, long level, const std::string& asGiven);

// `dir` (given as --<option>) is a directory a file can be made in, made when missing; false, with
// "kpx <verb>: ..." on stderr, when not.
bool writableDirectory(const Options& options, const std::string& option, const std::string& dir);
// `path` (given as --<option>) can be written as a file; false, with "kpx <verb>: ..." on stderr,
// when not. A file there is left as it is, and none is left behind.
bool writableFile(const Options& options, const std::string& option, const std::string& path);

}  // namespace kpx
