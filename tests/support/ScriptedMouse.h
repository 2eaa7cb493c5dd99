#pragma once
// Mouse events pushed by a test into a window host's SDL queue carry kScriptedMouse as their
// mouse id; with onlyScriptedMouse as SDL's event filter, the real pointer's events (Xvfb's
// pointer rests inside the window) are dropped, so that only the script reaches the host.

#include <SDL.h>

namespace kpxtest {

constexpr Uint32 kScriptedMouse = 77;

inline int onlyScriptedMouse(void*, SDL_Event* event) {
    switch (event->type) {
        case SDL_MOUSEMOTION: return event->motion.which == kScriptedMouse;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event->button.which == kScriptedMouse;
        default: return 1;
    }
}

}  // namespace kpxtest
