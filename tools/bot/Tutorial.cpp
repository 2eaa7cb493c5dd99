#include "Tutorial.h"

#include <cstdio>
#include <limits>
#include <string_view>

#include "Bot.h"
#include "Screens.h"
#include "engine/host/HeadlessHost.h"
#include "kpx_Atlas.h"
#include "kpx_OverlayLayer.h"
#include "kpx_Scene.h"
#include "kpx_TutorialManager.h"

namespace kpxbot {
namespace {

// The first node named `name` in the tree under `root`, depth first. Names are compared as views:
// most nodes' names differ in length, which settles the compare at once (the bot asks every frame
// the board takes a move).
engine::Node* findNamed(engine::Node* root, std::string_view name) {
    if (!root) return nullptr;
    if (std::string_view(root->getName()) == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

engine::Vec2 onScreen(const engine::Node& node) {
    const engine::Node* parent = node.getParent();
    return parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
}

float distanceSquared(engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// The point of `points` farthest from `from`.
engine::Vec2 farthest(const std::vector<engine::Vec2>& points, engine::Vec2 from) {
    engine::Vec2 best = from;
    for (engine::Vec2 p : points)
        if (distanceSquared(p, from) > distanceSquared(best, from)) best = p;
    return best;
}

}  // namespace

TutorialView tutorialOn(const kpx_Scene& scene) {
    TutorialView view;
    for (engine::Node* child : scene.getChildren()) {
        if (child->getTag() == kpx_Scene::kTutorialOverlayTag) {
            view.overlay = child;
            view.panel = findNamed(child, kpx_OverlayLayer::kPanelName);
        } else if (std::string_view(child->getName()) == kpx_TutorialManager::kFingerName) {
            view.finger = child;
        } else if (std::string_view(child->getName()) == kpx_TutorialManager::kMaskName && !view.skip) {
            view.skip = findNamed(child, kpx_TutorialManager::kSkipName);
        }
    }
    return view;
}

std::optional<Cell> cellNearest(const kpx_Atlas& board, engine::Vec2 point) {
    std::optional<Cell> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int row = 0; row < board.getRows(); ++row) {
        for (int col = 0; col < board.getCols(); ++col) {
            if (!board.getObj(row, col)) continue;
            const float d = distanceSquared(Bot::screenPoint(board, {row, col}), point);
            if (d < bestDistance) {
                bestDistance = d;
                best = Cell{row, col};
            }
        }
    }
    return best;
}

void TutorialPlayer::forget() {
    m_passed.clear();
    m_overlay.reset();
    m_watched.reset();
    m_swapped.reset();
    m_stroke.clear();
}

std::string TutorialPlayer::pictureName(const char* kind, int page) const {
    char name[48];
    // A tap step is among the passed ones from its first page on; the others are about to be.
    const int step = static_cast<int>(m_passed.size()) + (page > 0 ? 0 : 1);
    if (page > 0) {
        std::snprintf(name, sizeof name, "tutorial-%02d-%s-%d", step, kind, page);
    } else {
        std::snprintf(name, sizeof name, "tutorial-%02d-%s", step, kind);
    }
    return name;
}

TutorialPlayer::Act TutorialPlayer::act(const kpx_Scene& scene, bool skip,
                                        const std::function<void(const std::string&)>& shoot) {
    const TutorialView view = tutorialOn(scene);
    if (view.overlay) return onOverlay(view, shoot);
    if (view.finger || view.skip) return onBoardStep(scene, view, skip, shoot);
    return Act::None;
}

// One tap a page, each page read for kReadFrames first.
TutorialPlayer::Act TutorialPlayer::onOverlay(const TutorialView& view,
                                              const std::function<void(const std::string&)>& shoot) {
    if (m_overlay.get() != view.overlay) {
        m_overlay = view.overlay;
        m_pageSince = m_host.frames();
        m_passed.push_back({"tap", 0});
    }
    if (!view.panel || m_host.frames() - m_pageSince < kReadFrames) return Act::Waiting;
    TutorialStep& step = m_passed.back();
    ++step.pages;
    shoot(pictureName("tap", step.pages));
    m_finger.tap(centreOf(screenRect(*view.panel)));
    m_pageSince = m_host.frames();
    return Act::Tapped;
}

// The finger moves from one cell to the other and back: the two ends of its stroke are the swap.
TutorialPlayer::Act TutorialPlayer::onBoardStep(const kpx_Scene& scene, const TutorialView& view, bool skip,
                                                const std::function<void(const std::string&)>& shoot) {
    // A swap the board refused leaves the same finger showing: as a player would, the bot then
    // leaves the step by its skip button.
    const bool refused = view.finger && view.finger == m_swapped.get();
    if ((skip || refused) && view.skip) {
        shoot(pictureName("skip"));
        m_passed.push_back({"skip", 0});
        m_finger.tap(centreOf(screenRect(*view.skip)));
        return Act::Tapped;
    }
    if (!view.finger) return Act::None;
    if (m_watched.get() != view.finger) {
        m_watched = view.finger;
        m_stroke.clear();
    }
    m_stroke.push_back(onScreen(*view.finger));
    if (m_stroke.size() < kWatchFrames) return Act::Waiting;
    const engine::Vec2 end = farthest(m_stroke, m_stroke.front());
    const engine::Vec2 start = farthest(m_stroke, end);
    const kpx_Atlas* board = scene.getBoard();
    const std::optional<Cell> from = board ? cellNearest(*board, start) : std::nullopt;
    const std::optional<Cell> to = board ? cellNearest(*board, end) : std::nullopt;
    m_stroke.clear();
    if (!from || !to || *from == *to) return Act::Waiting;
    shoot(pictureName("board"));
    m_passed.push_back({"board", 0});
    // Held before the drag: its frames may take the finger off the board and free it.
    m_swapped = view.finger;
    m_finger.drag(Bot::screenPoint(*board, *from), Bot::screenPoint(*board, *to));
    m_watched.reset();
    return Act::Swapped;
}

}  // namespace kpxbot
