#pragma once
// A panel (layout): a container widget with an optional flat background colour, an optional
// background picture and optional clipping. A clipping panel shows and takes touches for what it
// holds only inside its own rectangle. Anchored at its lower left corner by default.

#include <optional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Panel : public Widget {
public:
    static Panel* create();
    bool init() override;

    void setBackgroundColor(Color3B color) { m_backgroundColor = color; }
    void removeBackgroundColor() { m_backgroundColor.reset(); }
    bool hasBackgroundColor() const { return m_backgroundColor.has_value(); }
    Color3B getBackgroundColor() const { return m_backgroundColor.value_or(colors::white); }
    void setBackgroundOpacity(unsigned char opacity) { m_backgroundOpacity = opacity; }
    unsigned char getBackgroundOpacity() const { return m_backgroundOpacity; }
    void setBackgroundImage(const std::string& file) { m_backgroundImage = file; }
    const std::string& getBackgroundImage() const { return m_backgroundImage; }
    void setClippingEnabled(bool clipping) { m_clipping = clipping; }
    bool isClippingEnabled() const { return m_clipping; }

private:
    std::optional<Color3B> m_backgroundColor;
    unsigned char m_backgroundOpacity = 255;
    std::string m_backgroundImage;
    bool m_clipping = false;
};

}  // namespace engine::ui
