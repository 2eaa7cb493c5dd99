/*
 * Sets a check box up and flips it on a tap. The new state is stored before the listener runs, so
 * isSelected called from inside it already agrees with the event type.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

CheckBox* CheckBox::create() { return createAutoreleased<CheckBox>(); }

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& cross) {
    m_background = background;
    m_cross = cross;
}

void CheckBox::releasedInside() {
    m_selected = !m_selected;
    EventListener listener = m_listener;  // may replace itself while it runs
    if (listener) listener(this, m_selected ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
}

}  // namespace engine::ui
