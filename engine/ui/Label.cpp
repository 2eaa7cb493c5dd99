/*
 * Creates text widgets, already autoreleased, through the shared creation helper.
 */
#include "engine/ui/Label.h"

namespace engine::ui {

Label* Label::create() { return createAutoreleased<Label>(); }

}  // namespace engine::ui
