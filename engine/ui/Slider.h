#pragma once
// A horizontal slider: a bar, a ball on it and a progress picture filling the bar up to the ball.
// Percent is an integer from 0 (ball at the bar's left end) to 100 (right end). Pressing the bar or
// dragging the ball puts the ball under the finger (clamped to the bar) and tells the listener
// whenever the percent changes; setPercent changes it without telling anyone, so a listener may
// snap the slider from inside its call.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class SliderEventType { PERCENT_CHANGED };

class Slider : public Widget {
public:
    using EventListener = std::function<void(Slider* sender, SliderEventType type)>;

    static Slider* create();
    bool init() override;

    void loadTextures(const std::string& bar, const std::string& ball, const std::string& progress);
    const std::string& getBarTexture() const { return m_bar; }
    const std::string& getBallTexture() const { return m_ball; }
    const std::string& getProgressTexture() const { return m_progress; }

    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    // The ball's centre in the slider's own space, on the bar's middle line.
    Vec2 getBallPosition() const;
    // Replaces the listener (an empty one removes it).
    void addEventListener(EventListener listener) { m_listener = std::move(listener); }

protected:
    void pressedAt(Vec2 worldPoint) override { followFinger(worldPoint); }
    void draggedTo(Vec2 worldPoint) override { followFinger(worldPoint); }

private:
    void followFinger(Vec2 worldPoint);

    std::string m_bar, m_ball, m_progress;
    int m_percent = 0;
    EventListener m_listener;
};

}  // namespace engine::ui
