#pragma once
// What every fuzz target shares: a scratch directory searched before the shipped Resources, so
// that a target puts the fuzzed bytes where the game looks for one of its files; the engine's log
// silenced (a target logs on almost every input); and a short headless run of a level that must
// keep getting on.
//
// A target is a file <name>.fuzz.cpp defining LLVMFuzzerTestOneInput. Built with libFuzzer
// (the fuzz preset) it is a fuzzer; built otherwise it is linked with ReplayMain.cpp and runs
// the files it is given once each (CTest runs the committed corpus that way).
// One target per process; render thread only, as the game.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kpxfuzz {

// Once per process: the scratch directory, the search paths (scratch, then Resources, then the
// generated pictures and sounds when the build has them) and the silent log.
void setUp();
const std::string& scratch();
// Writes the bytes to scratch()/name ("dir/file" makes "dir") and returns the absolute path.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);
std::string writeScratch(const std::string& name, const std::string& bytes);
// Removes scratch()/name, so that the game finds the shipped file again.
void removeScratch(const std::string& name);

// Reports a fault the sanitizers cannot see (a hang, a broken promise) and aborts, so that
// libFuzzer keeps the input as a crash.
[[noreturn]] void fail(const std::string& what);

// Plays `level` headless from its game scene (the level file as the search path finds it): the
// bot makes up to `moves` swaps. Between two swaps the game must get on within a game minute:
// take the next swap, or end the level (a level-end screen over the board); otherwise fail(). A
// level the loader refuses (no board) ends the run at once.
void shortRun(int level, int moves);

}  // namespace kpxfuzz
