#pragma once
// Allocations counted by the benchmark binary's own global operator new (AllocationCount.cpp):
// every allocation of the process since it started, on any thread.
#include <cstdint>

namespace kpxbench {

uint64_t allocations();

}  // namespace kpxbench
