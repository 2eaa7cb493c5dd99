#pragma once
// A progress bar: a picture shown over `percent` (0..100) of the widget's width, growing from the
// left or from the right end.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class LoadingBarDirection { LEFT, RIGHT };

class LoadingBar : public Widget {
public:
    static LoadingBar* create();

    void loadTexture(const std::string& file) { m_texture = file; }
    const std::string& getTexture() const { return m_texture; }
    void setDirection(LoadingBarDirection direction) { m_direction = direction; }
    LoadingBarDirection getDirection() const { return m_direction; }
    // Clamped to 0..100.
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    // The part of the content rectangle that shows the picture, in the bar's own space.
    Rect getFilledRect() const;

private:
    std::string m_texture;
    LoadingBarDirection m_direction = LoadingBarDirection::LEFT;
    int m_percent = 100;
};

}  // namespace engine::ui
