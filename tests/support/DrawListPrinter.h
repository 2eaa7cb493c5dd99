#pragma once
// Readable draw commands for test failures and for tests that compare a list's shape: one line per
// command ("quad render/quad.png 16x16 at (10,20) ...", "stencil 0.5 inverted", "clip end").
// GoogleTest finds the PrintTo overloads by argument-dependent lookup.

#include <ostream>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace kpxtest {

std::string describe(const engine::DrawCommand& command);
// One command a line.
std::string describe(const std::vector<engine::DrawCommand>& commands);
// The kind of each command only: "quad", "rect", "text", "stencil", "stencil end", "clip end",
// "canvas", "canvas end".
std::vector<std::string> kinds(const std::vector<engine::DrawCommand>& commands);

}  // namespace kpxtest

namespace engine {

inline void PrintTo(const DrawCommand& command, std::ostream* out) { *out << kpxtest::describe(command); }

}  // namespace engine
