#pragma once
// The engine clock: every "wall-clock" reading of the game (sound throttle, millisecond stamps)
// comes from here. Under the headless host it is virtual and advances by the frame step only, so a
// fast headless run behaves as a real-time one; the window host switches it to real time.

#include <cstdint>

namespace engine {

class Clock {
public:
    // Milliseconds since the clock started (virtual or real, see above).
    static int64_t milliseconds();
    static double seconds();

    // Virtual mode (the default): time moves only through advance().
    static void useVirtualTime();
    static void useRealTime();
    static bool isVirtual();
    static void advance(double seconds);
    // Back to zero, virtual mode (tests and fresh hosts).
    static void reset();
};

}  // namespace engine
