#pragma once
// The bot through a level's tutorial, as a player goes through it: on a tap step (the dark
// overlay with a text panel) it reads each page for a moment and taps the panel, until the
// overlay has gone; on a board step it watches the finger for one whole stroke and makes the
// swap the finger shows, between the two cells the stroke joins; or, when asked to skip (or when
// the board refused the swap the finger showed), it taps the skip button instead. What it reads is what the screen shows: the overlay on the game
// scene (tag 999), its panel and the finger and skip button by their names, the pieces'
// places on the screen.
//
// Lifetime: refers to the host and the finger for its own lifetime; the nodes it looks at are
// read again every frame, and only weak handles are kept between frames.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BoardKeys.h"
#include "Finger.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class kpx_Atlas;
class kpx_Scene;

namespace engine {
class HeadlessHost;
class Node;
}  // namespace engine

namespace kpxbot {

// What a player sees of a tutorial step on the game scene; null for what is not shown.
struct TutorialView {
    engine::Node* overlay = nullptr;  // a tap step's overlay
    engine::Node* panel = nullptr;    // ... and its text panel
    engine::Node* finger = nullptr;   // a board step's finger
    engine::Node* skip = nullptr;     // a board step's skip button
};
TutorialView tutorialOn(const kpx_Scene& scene);

// The cell whose piece shows nearest to `point` (screen points); none on a board without pieces.
std::optional<Cell> cellNearest(const kpx_Atlas& board, engine::Vec2 point);

struct TutorialStep {
    std::string kind;  // "tap", "board" or "skip"
    int pages = 0;     // of a tap step: the taps it took
};

class TutorialPlayer {
public:
    static constexpr uint64_t kReadFrames = 30;   // a page shows this long before the tap
    static constexpr uint64_t kWatchFrames = 60;  // a whole stroke of the finger, and a little more

    enum class Act {
        None,     // no tutorial step shows
        Waiting,  // one shows; the bot reads or watches (run a frame)
        Tapped,   // a page was tapped or the skip button pressed (the frames were run)
        Swapped,  // the finger's swap was dragged (the frames were run)
    };

    TutorialPlayer(engine::HeadlessHost& host, Finger& finger) : m_host(host), m_finger(finger) {}

    // Acts on the step on show. `shoot(name)` is called before each action, with a picture name
    // for the step ("tutorial-01-board", "tutorial-02-tap-1", ...).
    Act act(const kpx_Scene& scene, bool skip, const std::function<void(const std::string&)>& shoot);
    // The steps passed since the last forget(), in order.
    const std::vector<TutorialStep>& passed() const { return m_passed; }
    // A new attempt: its tutorial starts again from its first step.
    void forget();

private:
    Act onOverlay(const TutorialView& view, const std::function<void(const std::string&)>& shoot);
    Act onBoardStep(const kpx_Scene& scene, const TutorialView& view, bool skip,
                    const std::function<void(const std::string&)>& shoot);
    std::string pictureName(const char* kind, int page = 0) const;

    engine::HeadlessHost& m_host;
    Finger& m_finger;
    std::vector<TutorialStep> m_passed;
    engine::WeakRef<engine::Node> m_overlay;  // the overlay being tapped through
    uint64_t m_pageSince = 0;                 // the frame its page came up
    engine::WeakRef<engine::Node> m_watched;  // the finger being watched
    std::vector<engine::Vec2> m_stroke;       // where it showed, frame by frame
    engine::WeakRef<engine::Node> m_swapped;  // the finger whose swap was last dragged
};

}  // namespace kpxbot
