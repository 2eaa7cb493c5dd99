/*
 * Creates picture widgets, already autoreleased, through the shared creation helper.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

}  // namespace engine::ui
