#pragma once
// A picture shown at the widget's content size.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();

    void loadTexture(const std::string& file) { m_texture = file; }
    const std::string& getTexture() const { return m_texture; }

private:
    std::string m_texture;
};

}  // namespace engine::ui
