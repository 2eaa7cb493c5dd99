/*
 * Creates panels, setting their anchor after Widget::init so the base setup cannot replace it.
 */
#include "engine/ui/Panel.h"

namespace engine::ui {

Panel* Panel::create() { return createAutoreleased<Panel>(); }

bool Panel::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    return true;
}

}  // namespace engine::ui
