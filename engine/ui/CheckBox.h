#pragma once
// A check box: a background picture with a cross shown while selected. A tap (a release over the
// box) flips the selection and tells the selection listener, before the touch listener hears
// ENDED; setSelected changes the state without telling anyone.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class CheckBoxEventType { SELECTED, UNSELECTED };

class CheckBox : public Widget {
public:
    using EventListener = std::function<void(CheckBox* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    bool init() override;

    void loadTextures(const std::string& background, const std::string& cross);
    const std::string& getBackgroundTexture() const { return m_background; }
    const std::string& getCrossTexture() const { return m_cross; }

    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    // Replaces the listener (an empty one removes it).
    void addEventListener(EventListener listener) { m_listener = std::move(listener); }

protected:
    void releasedInside() override;

private:
    std::string m_background, m_cross;
    bool m_selected = false;
    EventListener m_listener;
};

}  // namespace engine::ui
