/*
 * Serves time from one lazily built state: either a counter moved by advance() or a steady-clock
 * reading added to a saved offset. Switching modes carries the reached time over, so readings
 * continue without a jump.
 */
#include "engine/core/Clock.h"

#include <chrono>

namespace engine {
namespace {

struct ClockState {
    bool isVirtual = true;
    double virtualSeconds = 0.0;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
    double realOffset = 0.0;  // virtual time reached before switching to real time
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

double Clock::seconds() {
    const ClockState& s = state();
    if (s.isVirtual) return s.virtualSeconds;
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - s.realStart;
    return s.realOffset + d.count();
}

int64_t Clock::milliseconds() { return static_cast<int64_t>(seconds() * 1000.0); }

void Clock::useVirtualTime() {
    ClockState& s = state();
    if (s.isVirtual) return;
    // Read before the flag changes, while seconds() still takes the real-time branch: with an
    // offset of 2.0 and 3.0 s elapsed, virtual time resumes at 5.0.
    s.virtualSeconds = seconds();
    s.isVirtual = true;
}

void Clock::useRealTime() {
    ClockState& s = state();
    if (!s.isVirtual) return;
    s.realOffset = s.virtualSeconds;
    s.realStart = std::chrono::steady_clock::now();
    s.isVirtual = false;
}

bool Clock::isVirtual() { return state().isVirtual; }

void Clock::advance(double dt) {
    ClockState& s = state();
    if (s.isVirtual && dt > 0) s.virtualSeconds += dt;
}

void Clock::reset() { state() = ClockState{}; }

}  // namespace engine
