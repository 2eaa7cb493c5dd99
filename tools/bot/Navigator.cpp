/*
 * Judges from successive ready() calls whether a control has settled, and sends taps and scroll
 * strokes through the finger. newScreen(), tap() and scrollToward() all zero the still count, so a
 * control must be seen settled again before the next touch.
 */
#include "Navigator.h"

#include <algorithm>
#include <cmath>

#include "engine/host/HeadlessHost.h"
#include "engine/nodes/ScrollView.h"
#include "kpx_MenuEx.h"

namespace kpxbot {

void Navigator::newScreen() {
    m_screenSince = m_host.frames();
    m_tapped = false;
    m_control = nullptr;
    m_stillFrames = 0;
}

bool Navigator::ready(const ScreenView& view, const engine::Node* control) {
    const uint64_t now = m_host.frames();
    if (!control) {
        m_control = nullptr;
        m_stillFrames = 0;
        return false;
    }
    // A repeat call for the same control in one frame skips the count. The first sighting leaves
    // it at 0, so three still frames need four sightings.
    if (m_control != control || m_seenAt != now) {
        const engine::Rect rect = screenRect(*control);
        const bool still = control == m_control && rect == m_rect && rect.size.width > 0 && rect.size.height > 0;
        m_stillFrames = still ? m_stillFrames + 1 : 0;
        m_control = control;
        m_rect = rect;
        m_seenAt = now;
    }
    if (m_stillFrames < kSteadyFrames || now - m_screenSince < kLookFrames || isBusy(view)) return false;
    return !m_tapped || now - m_lastTap >= kPatienceFrames;
}

void Navigator::tap(const engine::Node& control) {
    m_finger.tap(centreOf(screenRect(control)));
    m_tapped = true;
    // Read after the finger has run its frames, so the patience period starts once the tap is
    // over.
    m_lastTap = m_host.frames();
    m_stillFrames = 0;
}

bool Navigator::scrollToward(const engine::ScrollView& scroll, const engine::Rect& target) {
    const engine::Rect view = scroll.getViewRect();
    const float offset = scroll.getContentOffset().y;
    const float resting = std::clamp(offset + view.midY() - target.midY(), scroll.minContainerOffset().y,
                                     scroll.maxContainerOffset().y);
    // The longest stroke that starts and ends inside both margins; a target farther off needs
    // further calls.
    const float reach = view.size.height - 2 * kStrokeMargin;
    const float distance = std::clamp(resting - offset, -reach, reach);
    if (std::fabs(distance) < kpx_MenuEx::kTapSlop) return false;
    const float x = view.minX() + kStrokeMargin;
    const float fromY = distance > 0 ? view.minY() + kStrokeMargin : view.maxY() - kStrokeMargin;
    // A distance of 400 takes 10 steps of 40 points; anything up to 240 keeps the minimum of 6.
    const int steps = std::max(Finger::kDragSteps, static_cast<int>(std::ceil(std::fabs(distance) / kStrokeStep)));
    m_finger.dragAndHold({x, fromY}, {x, fromY + distance}, steps);
    m_stillFrames = 0;
    return true;
}

}  // namespace kpxbot
