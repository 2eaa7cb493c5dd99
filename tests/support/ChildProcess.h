#pragma once
// Child-process entry points for tests that kill or crash a process on purpose.
//
// A test file declares KPX_CHILD_MAIN(name) { ... return code; } and starts it with
// spawnChild("name", {args}); the test executable re-runs itself as "<exe> --kpx-child=name args...",
// and the test main calls the entry instead of running the tests.

#include <string>
#include <sys/types.h>
#include <vector>

namespace kpxtest {

using ChildMain = int (*)(const std::vector<std::string>& args);

struct ChildRegistration {
    ChildRegistration(const char* name, ChildMain main);
};

// Starts the named entry in a new process; returns its pid (or -1).
pid_t spawnChild(const std::string& name, const std::vector<std::string>& args);

// Runs a registered entry if argv asks for one; returns true and sets `exitCode` when it did.
bool runChildIfAsked(int argc, char** argv, int& exitCode);

}  // namespace kpxtest

#define KPX_CHILD_MAIN(name)                                                        \
    static int kpxChildMain_##name(const std::vector<std::string>& args);          \
    static ::kpxtest::ChildRegistration kpxChildReg_##name(#name, &kpxChildMain_##name); \
    static int kpxChildMain_##name(const std::vector<std::string>& args)
