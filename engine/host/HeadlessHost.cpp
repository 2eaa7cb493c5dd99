/*
 * Drives the engine without a window by calling the Director's main loop with a fixed time step.
 * Input calls just queue events, so they take effect when a later step() runs a frame; drag() and
 * tap() do that stepping themselves.
 */
#include "engine/host/HeadlessHost.h"

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/host/HostSettings.h"
#include "engine/services/SettingsStore.h"

namespace engine {

HeadlessHost::HeadlessHost(const HeadlessOptions& options) : m_options(options) {
    Clock::reset();
    seed(options.seed);
    Director& director = Director::instance();
    director.setAnimationInterval(options.step);
    director.setFrameSize(options.frameSize);
    m_openedStore = attachSettingsStore(options.dataDir);
}

HeadlessHost::~HeadlessHost() {
    Director::instance().reset();
    // The store is closed just when this host opened it, and after the Director's reset.
    if (m_openedStore) SettingsStore::instance().close();
}

void HeadlessHost::seed(long value) {
    srand48(value);
    std::srand(static_cast<unsigned>(value));
}

void HeadlessHost::step() {
    Director::instance().mainLoop(static_cast<float>(m_options.step));
    ++m_frames;
}

void HeadlessHost::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void HeadlessHost::runSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s at 1/60 s per step is 6 frames, even if the
    // division falls a hair short.
    runFrames(static_cast<int>(seconds / m_options.step + 0.5));
}

// The condition is asked after each frame, so at least one runs before success; a limit of 0
// returns false without asking.
bool HeadlessHost::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (done()) return true;
    }
    return false;
}

namespace {
void queueTouch(TouchPhase phase, Vec2 point, int id) {
    Director::instance().getTouchDispatcher().queue({phase, id, point});
}
}  // namespace

void HeadlessHost::touchDown(Vec2 point, int id) { queueTouch(TouchPhase::Began, point, id); }
void HeadlessHost::touchMove(Vec2 point, int id) { queueTouch(TouchPhase::Moved, point, id); }
void HeadlessHost::touchUp(Vec2 point, int id) { queueTouch(TouchPhase::Ended, point, id); }
void HeadlessHost::touchCancel(Vec2 point, int id) { queueTouch(TouchPhase::Cancelled, point, id); }

// Takes steps + 2 frames. From x = 0 to 100 in 4 steps, the moves go to 25, 50, 75 and 100; with 0
// steps the loop and its division are skipped.
void HeadlessHost::drag(Vec2 from, Vec2 to, int steps, int id) {
    touchDown(from, id);
    step();
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from + (to - from) * t, id);
        step();
    }
    touchUp(to, id);
    step();
}

void HeadlessHost::tap(Vec2 point, int id) {
    touchDown(point, id);
    step();
    touchUp(point, id);
    step();
}

void HeadlessHost::pressBack() { Director::instance().getKeypadDispatcher().queue(Key::Back); }
void HeadlessHost::pressMenu() { Director::instance().getKeypadDispatcher().queue(Key::Menu); }

}  // namespace engine
