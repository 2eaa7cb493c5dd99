#pragma once
// The headless host: owns the frame loop with a fixed time step and injects input as a player's
// finger would, through the same queues a window host fills.
//
// Frames run Director::mainLoop(step); the engine clock is virtual, so game time runs as fast as
// the machine allows and a run behaves exactly as in real time. Touches are given in design points
// (origin bottom left) and are dispatched at the start of the next frame.
// With a data directory the host opens the settings store there for its lifetime, and at the end
// of every frame a store left dirty is flushed (a crash loses at most the current frame's changes).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

struct HeadlessOptions {
    double step = 1.0 / 60;  // seconds per frame
    long seed = 1;           // seeds lrand48 (srand48) and rand (srand)
    std::string dataDir;     // settings store directory; empty: the store is left as it is
    Size frameSize{720, 1280};
};

class HeadlessHost {
public:
    explicit HeadlessHost(const HeadlessOptions& options = {});
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    static void seed(long seed);

    void step();
    void runFrames(int frames);
    void runSeconds(double seconds);
    // Runs until `done` holds (checked after each frame); false if maxFrames ran out first.
    bool runUntil(const std::function<bool()>& done, int maxFrames);

    // ---- input (design points) ----
    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);
    void touchCancel(Vec2 point, int id = 0);
    // Down at `from`, moves in `steps` frames to `to`, up at `to`; runs the frames it takes.
    void drag(Vec2 from, Vec2 to, int steps = 6, int id = 0);
    // Down and up at one point, one frame apart.
    void tap(Vec2 point, int id = 0);
    void pressBack();
    void pressMenu();

    const HeadlessOptions& options() const { return m_options; }
    uint64_t frames() const { return m_frames; }

private:
    HeadlessOptions m_options;
    bool m_openedStore = false;
    uint64_t m_frames = 0;
};

}  // namespace engine
